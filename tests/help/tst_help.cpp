// The commands help pages and window and the About box, against their designed texts.

#include "commands/Diagnostics.h"
#include "help/AboutText.h"
#include "help/HelpPages.h"
#include "help/ManualFile.h"
#include "windows/AboutBox.h"
#include "windows/HelpWindow.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QtTest>

// Checks the help texts first as plain data, asking HelpPages for a page by number and settings
// file path, and then through the real windows, clicking their buttons and reading back what they
// show. The texts and titles come as rows from the paired data slots, while the other slots build
// what they need themselves, so no window or page position is carried from one test to the next.
// What the tests do share is the process environment, which one of them changes and puts back. The
// manual is checked both as a path worked out from a program folder and as a real file that must
// hold the section the first page names.
class TestHelp : public QObject {
    Q_OBJECT
private slots:
    void titles_data();
    void titles();
    void texts_data();
    void texts();
    void settingsFileFollowsXdg();
    void diagnosticsPageExplainsEveryLine();
    void buttonsOnEveryPage();
    void everyPageFitsItsBox();
    void hideKeepsThePage();
    void aboutBox();
    void manualInstalledBesideTheProgram();
};

// The place of a title in the array is its page number and its row name, so the order matters: "M
// key" stands eighth and is therefore expected on page 7. A page inserted in the middle moves all
// the titles after it.
void TestHelp::titles_data() {
    QTest::addColumn<int>("page");
    QTest::addColumn<QString>("title");
    const char *titles[] = {"Scanproof Commands Help",
                            "The Arrow Keys",
                            "ALT plus Left and Right Arrow keys",
                            "ENTER/RETURN key (or L key)",
                            "BACKSPACE key (or O key)",
                            "+ and - keys",
                            "PAGE UP, PAGE DOWN, HOME and END keys",
                            "M key",
                            "F key",
                            "C key",
                            "Zoom, in and out (F11/F12 keys, buttons or menu options)",
                            "Show Statistics (button or menu option)",
                            "ReCalibrate (menu option)",
                            "R key or Reload transcription file (menu option)",
                            "Show Repeated Surnames (menu option)",
                            "B Key (or Text Box Colour menu option)",
                            "Print button (on the Statistics Screen)",
                            "Flagged Records etc buttons (on the Statistics Screen)",
                            "Restore Defaults button (on the Start Screen)",
                            "N key or Next changed entry (menu option)",
                            "D and SHIFT+D keys or Next and Previous doubtful entry (menu options)",
                            "F5 to F10 keys, Auto levels and Adjust image (menu options)",
                            "F1 key or Commands help (menu option)",
                            "ALT+D keys (the Diagnostics box)",
                            "The Diagnostics box (ALT+D), continued",
                            "L and R buttons (Rotate)",
                            "Image Options (menu options)",
                            "A and S keys (or Adjust columns buttons)",
                            "Load new scan (menu option)",
                            "Image properties (menu option)"};
    for (int k = 0; k < int(std::size(titles)); ++k)
        QTest::newRow(qPrintable(QString::number(k))) << k << QString::fromLatin1(titles[k]);
}

// The count is compared again for each row, so a page added to the help fails here until both the
// number 30 and the list of titles are brought up to date.
void TestHelp::titles() {
    QFETCH(int, page);
    QFETCH(QString, title);
    QCOMPARE(HelpPages::count(), 30);
    QCOMPARE(HelpPages::page(page, QStringLiteral("/x/Scanproof.conf")).title, title);
}

void TestHelp::texts_data() {
    QTest::addColumn<int>("page");
    QTest::addColumn<QString>("text");
    QTest::newRow("3") << 3
                       << "This moves the box down one line against the index scan and also moves the "
                          "transcribed record shown in the box on to the next one.";
    QTest::newRow("10") << 10 << "These change the size of the scan, zooming in or out.";
    QTest::newRow("13 names no editor")
        << 13
        << "This reloads the transcription file you produced in your editor. You would use this option if "
           "you found a mistake, corrected it in your editor and saved the changes to disk. Scanproof may "
           "ask you to repeat the Calibration process.";
    QTest::newRow("15, its sentences apart")
        << 15
        << "This changes the background colour of the text box. Press B again to cycle through all the "
           "colours. Use this if the text box is hard to read with the standard colour (or if you prefer "
           "one of the other colours!).";
    // This text has letters outside ASCII (é and ö), so its bytes are decoded explicitly as UTF-8,
    // and this source has to be saved in that encoding.
    QTest::newRow("17 with its marks")
        << 17
        << QString::fromUtf8(
               "This changes the information shown beneath the buttons. Note that they only affect what is "
               "displayed - if you click on the PRINT button, all the information is printed. The Queries "
               "button displays any records where you have entered a \"*\", \"_\", \"?\" or \"[\" during "
               "transcription. The Warnings button displays any VRX records that appear to be out of "
               "sequence - however \"*\", \"_\", \"[\", \"]\" and \"foreign characters\" such as é and ö, "
               "may "
               "create false warnings.");
    // The path within this text is the one texts() passes to HelpPages::page, so the two must be
    // changed together.
    QTest::newRow("18 names the settings file")
        << 18
        << "Scanproof saves details of options you have selected and recent scans you have verified in its "
           "settings file /x/Scanproof.conf. Click on this button to clear all Scanproof details from the "
           "settings file. It asks first, and keeps a copy of the settings it clears beside that file, so "
           "that they can be brought back.";
}

void TestHelp::texts() {
    QFETCH(int, page);
    QFETCH(QString, text);
    QCOMPARE(HelpPages::page(page, QStringLiteral("/x/Scanproof.conf")).text, text);
}

void TestHelp::settingsFileFollowsXdg() {
    // The variable belongs to the whole process, so its value is kept before the test overwrites
    // it.
    const QByteArray saved = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", "/tmp/elsewhere");
    QCOMPARE(HelpPages::defaultSettingsFile(), QStringLiteral("/tmp/elsewhere/Scanproof/Scanproof.conf"));
    // With the variable unset, the path must fall back to .config in the home folder.
    qunsetenv("XDG_CONFIG_HOME");
    QCOMPARE(HelpPages::defaultSettingsFile(),
             QDir::homePath() + QStringLiteral("/.config/Scanproof/Scanproof.conf"));
    // The variable is unset by now, so only a value that was not empty has to be put back.
    if (!saved.isEmpty())
        qputenv("XDG_CONFIG_HOME", saved);
    // Page 0 points to the manual this copy has (run from the build tree: the source's), not to an
    // address, and to the section of it that says where to turn.
    QCOMPARE(HelpPages::page(0, QString()).text,
             QStringLiteral(
                 "Press the PREVIOUS and NEXT buttons to view the Help screens. If you have any problems "
                 "or queries, or if you have any comments or suggestions for the program, please see "
                 "\"Problems and suggestions\" in the manual that comes with Scanproof: ") +
                 QStringLiteral(SCANPROOF_SOURCE_DIR "/docs/MANUAL.md"));
    QFile manual(ManualFile::path());
    QVERIFY(manual.open(QIODevice::ReadOnly | QIODevice::Text));
    // The line breaks on both sides make this match a whole heading line, not a mention within a
    // sentence or a longer heading. Opening the file as text turns CR LF into LF first, so the
    // match holds for either line ending.
    QVERIFY(manual.readAll().contains("\n## Problems and suggestions\n"));
}

void TestHelp::diagnosticsPageExplainsEveryLine() {
    // The page of ALT+D and the one after it name every word of every label the panel shows (its
    // first and last lines are no figures).
    int page = 0;
    // The page is looked up by its key combination, not by number, so pages may be added before
    // it. If no page has exactly ALT+D, the loop ends with page equal to the count and the next
    // check fails.
    while (page < HelpPages::count() &&
           HelpPages::page(page, QString()).keys != std::vector<QKeyCombination>{Qt::ALT | Qt::Key_D})
        ++page;
    QVERIFY(page < HelpPages::count());
    QVERIFY(page + 1 < HelpPages::count());
    const QString text = HelpPages::page(page, QString()).text + HelpPages::page(page + 1, QString()).text;
    // Default figures are enough, because only the labels are compared. The panel's lines are
    // separated by a carriage return.
    const QStringList lines = Diagnostics::DiagBoxText(Diagnostics::Figures{}).split(QLatin1Char('\r'));
    QCOMPARE(lines.size(), 18);
    // Of 18 lines this visits numbers 1 to 16. The first 25 characters of each are taken as its
    // label, which keeps the figures after them out of the comparison.
    for (int n = 1; n < lines.size() - 1; ++n)
        for (QString word : lines[n].left(25).split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            // Brackets, colons and hyphens are dropped wherever they stand, so "(word):" is looked
            // for as "word". What then has no letter in it, such as a number or a lone hyphen, is
            // passed over.
            word.remove(QRegularExpression(QStringLiteral("[():-]")));
            if (word.contains(QRegularExpression(QStringLiteral("[A-Za-z]"))))
                QVERIFY2(text.contains(word), qPrintable(lines[n] + QStringLiteral(": ") + word));
        }
}

void TestHelp::buttonsOnEveryPage() {
    HelpWindow w(QStringLiteral("/x/Scanproof.conf"));
    QCOMPARE(w.windowTitle(), QStringLiteral("Scanproof Help"));
    QCOMPARE(w.pageShown(), 0);
    const int last = HelpPages::count() - 1;
    // Each turn checks one page and then clicks on to the next, so the window has to be at the
    // page of the loop counter when a turn begins. The last turn does not click, which leaves the
    // window on the last page for the checks below.
    for (int page = 0; page <= last; ++page) {
        QCOMPARE(w.pageShown(), page);
        QCOMPARE(w.titleLabel()->text(), HelpPages::page(page, QStringLiteral("/x/Scanproof.conf")).title);
        QCOMPARE(w.textBox()->toPlainText(), HelpPages::page(page, QStringLiteral("/x/Scanproof.conf")).text);
        QCOMPARE(w.previousButton()->isEnabled(), page > 0);
        QCOMPARE(w.nextButton()->isEnabled(), page < last);
        if (page < last)
            QTest::mouseClick(w.nextButton(), Qt::LeftButton);
    }
    w.ShowHelpPage(+1); // beyond the last page it stays
    QCOMPARE(w.pageShown(), last);
    QTest::mouseClick(w.previousButton(), Qt::LeftButton);
    QCOMPARE(w.pageShown(), last - 1);
    // The window is on page 28 here, so 28 steps reach page 0 and the remaining two show that it
    // stays there.
    for (int k = 0; k < 30; ++k)
        w.ShowHelpPage(-1);
    QCOMPARE(w.pageShown(), 0);
    QVERIFY(!w.previousButton()->isEnabled());
}

void TestHelp::everyPageFitsItsBox() {
    // A page read whole, without scrolling its box.
    HelpWindow w(QStringLiteral("/x/Scanproof.conf"));
    // The box gets its real size only once the window is shown and laid out, so the scroll range
    // means nothing before this.
    w.show();
    for (int page = 0; page < HelpPages::count(); ++page) {
        // Lets pending layout work for the page just set finish before its scroll range is read.
        QCoreApplication::processEvents();
        // A maximum of 0 means there is nothing to scroll; the title is printed on failure to tell
        // which page is too long.
        QVERIFY2(w.textBox()->verticalScrollBar()->maximum() == 0, qPrintable(w.titleLabel()->text()));
        w.ShowHelpPage(+1);
    }
}

void TestHelp::hideKeepsThePage() {
    // The braces matter: with round brackets this line would declare a function instead of a
    // window.
    HelpWindow w{QString()};
    int hidden = 0;
    w.onHidden = [&] { ++hidden; };
    w.show();
    QTest::mouseClick(w.nextButton(), Qt::LeftButton);
    QTest::mouseClick(w.nextButton(), Qt::LeftButton);
    QTest::mouseClick(w.hideButton(), Qt::LeftButton);
    QVERIFY(!w.isVisible());
    QCOMPARE(hidden, 1);
    w.show();
    // Two clicks led from page 0 to page 2, and hiding and showing again must not go back to the
    // start.
    QCOMPARE(w.pageShown(), 2);
}

void TestHelp::aboutBox() {
    AboutBox about(QStringLiteral("Version 3.3.0 / 21-Jun-2022"));
    QCOMPARE(about.windowTitle(), QStringLiteral("Scanproof"));
    QCOMPARE(about.versionLabel()->text(), QStringLiteral("Version 3.3.0 / 21-Jun-2022"));
    QCOMPARE(about.findChild<QLabel *>(QStringLiteral("Label1"))->text(), QStringLiteral("Scanproof"));
    QVERIFY(about.moreLabel()->text().contains(ManualFile::path()));
    // The path has to appear twice over, as readable text and as a file URL for the link.
    QVERIFY(about.moreLabel()->text().contains(QUrl::fromLocalFile(ManualFile::path()).toString()));
    QVERIFY(about.moreLabel()->openExternalLinks());
    QVERIFY(QFile::exists(ManualFile::path()));
    // This rules out https as well, since it contains the same letters.
    QVERIFY(!about.moreLabel()->text().contains(QStringLiteral("http")));
    int ok = 0;
    about.onOk = [&] { ++ok; };
    about.show();
    QTest::mouseClick(about.okButton(), Qt::LeftButton);
    QCOMPARE(ok, 1);
    QVERIFY(!about.isVisible());
    QCOMPARE(about.result(), int(QDialog::Accepted));
}

// Installed, the manual is found from the program's own folder (PREFIX/bin -> PREFIX/share/doc), and
// an installed program never points into the tree it was built in; run from the build tree, the
// source's.
void TestHelp::manualInstalledBesideTheProgram() {
    QTemporaryDir prefix;
    QVERIFY(prefix.isValid());
    QVERIFY(QDir(prefix.path()).mkpath(QStringLiteral("bin")));
    QVERIFY(QDir(prefix.path()).mkpath(QStringLiteral("share/doc/scanproof")));
    const QString manual = prefix.filePath(QStringLiteral("share/doc/scanproof/MANUAL.md"));
    const QString source = QStringLiteral(SCANPROOF_SOURCE_DIR "/docs/MANUAL.md");
    // Its manual not there (a system that leaves documentation out): where it would be, not the source's.
    QCOMPARE(ManualFile::pathFor(prefix.filePath(QStringLiteral("bin"))), manual);
    QFile file(manual);
    // Opening for writing creates the file, and it stays empty because only its presence matters.
    // The answer must be the same as before it existed.
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    QCOMPARE(ManualFile::pathFor(prefix.filePath(QStringLiteral("bin"))), manual);
    // This test runs from its build tree.
    QCOMPARE(ManualFile::pathFor(QCoreApplication::applicationDirPath()), source);
    QCOMPARE(ManualFile::path(), source);
}

// The tests create widgets, which need a full QApplication, so the variant without a GUI would not
// do.
QTEST_MAIN(TestHelp)
#include "tst_help.moc"
