/*
 * Opens real message boxes through QtPrompt and checks what they show, what they answer and which
 * window they stand over. Since ask() blocks until the box closes, each test first queues a
 * zero-length timer; it fires inside the box's own event loop, reads the box and presses a button,
 * which lets ask() return. The findings travel back through local variables captured by reference.
 */
#include "desktop/QtPrompt.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

// Makes the enum usable as a test data column, since QTest stores the values by their metatype.
// The macro has to stand outside any namespace.
Q_DECLARE_METATYPE(Prompt::Buttons)
Q_DECLARE_METATYPE(Prompt::Answer)

// The real message box: the title, the text with its line breaks, the buttons, the default button,
// and the answer of the button pressed.
class TestQtPrompt : public QObject {
    Q_OBJECT
private slots:
    void showsAndAnswers_data();
    void showsAndAnswers();
    void overTheActiveWindow();
};

// Apart from the single-button row, the button pressed is not the default one, so an answer taken
// from the default would fail.
void TestQtPrompt::showsAndAnswers_data() {
    QTest::addColumn<Prompt::Buttons>("buttons");
    QTest::addColumn<Prompt::Answer>("defaultAnswer");
    QTest::addColumn<int>("buttonCount");
    QTest::addColumn<int>("press");
    QTest::addColumn<Prompt::Answer>("answer");
    QTest::newRow("OK") << Prompt::Buttons::Ok << Prompt::Answer::Ok << 1 << int(QMessageBox::Ok)
                        << Prompt::Answer::Ok;
    QTest::newRow("warning: Cancel is the default") << Prompt::Buttons::OkCancel << Prompt::Answer::Cancel
                                                    << 2 << int(QMessageBox::Ok) << Prompt::Answer::Ok;
    QTest::newRow("Yes/No") << Prompt::Buttons::YesNo << Prompt::Answer::Yes << 2 << int(QMessageBox::No)
                            << Prompt::Answer::No;
    QTest::newRow("Yes/No/Cancel") << Prompt::Buttons::YesNoCancel << Prompt::Answer::Yes << 3
                                   << int(QMessageBox::Cancel) << Prompt::Answer::Cancel;
}

void TestQtPrompt::showsAndAnswers() {
    QFETCH(Prompt::Buttons, buttons);
    QFETCH(Prompt::Answer, defaultAnswer);
    QFETCH(int, buttonCount);
    QFETCH(int, press);
    QFETCH(Prompt::Answer, answer);

    QString title, text;
    int count = 0;
    bool defaultOk = false;
    // Must be queued before ask(), which does not return until a button is pressed.
    QTimer::singleShot(0, this, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        QVERIFY(box);
        title = box->windowTitle();
        text = box->text();
        count = box->buttons().size();
        const QMessageBox::StandardButton expected = defaultAnswer == Prompt::Answer::Ok ? QMessageBox::Ok
                                                     : defaultAnswer == Prompt::Answer::Cancel
                                                         ? QMessageBox::Cancel
                                                     : defaultAnswer == Prompt::Answer::Yes ? QMessageBox::Yes
                                                                                            : QMessageBox::No;
        // Both sides are brought to QAbstractButton, because the box returns its default button as
        // a QPushButton and the looked-up one as the base class.
        defaultOk = static_cast<QAbstractButton *>(box->defaultButton()) == box->button(expected);
        // The click comes last: it closes the box, so title, text and buttons have to be read
        // before it.
        box->button(QMessageBox::StandardButton(press))->click();
    });
    QtPrompt prompt;
    // The carriage return in the question must reach the box as a newline.
    const Prompt::Answer got = prompt.ask("first line\rsecond line", buttons, defaultAnswer, "Scanproof");
    QCOMPARE(title, QString("Scanproof"));
    QCOMPARE(text, QString("first line\nsecond line"));
    QCOMPARE(count, buttonCount);
    QVERIFY(defaultOk);
    QCOMPARE(got, answer);
}

// Asked from the Statistics window, the question stands over it and not over the main window that
// owns the prompt, which would otherwise come up in front of the window the user works in.
void TestQtPrompt::overTheActiveWindow() {
    QWidget owner, other;
    owner.setWindowTitle("owner");
    other.setWindowTitle("other");
    owner.show();
    other.show();
    QVERIFY(QTest::qWaitForWindowExposed(&other));
    other.activateWindow();
    // Activation is granted by the window system some time after the request; asking earlier could
    // find another window active.
    QVERIFY(QTest::qWaitForWindowActive(&other));
    // Stays null if no box is found, which then fails the comparison.
    QWidget *over = nullptr;
    QTimer::singleShot(0, this, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box)
            return;
        over = box->parentWidget();
        box->button(QMessageBox::Ok)->click();
    });
    QtPrompt prompt(&owner);
    prompt.ask("Print?", Prompt::Buttons::Ok, Prompt::Answer::Ok, "Scanproof");
    QCOMPARE(over, &other);
    // With no window active, the owner.
    other.hide();
    // A single-shot timer fires once, so the second question needs its own.
    QTimer::singleShot(0, this, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box)
            return;
        over = box->parentWidget();
        box->button(QMessageBox::Ok)->click();
    });
    prompt.ask("Print?", Prompt::Buttons::Ok, Prompt::Answer::Ok, "Scanproof");
    QCOMPARE(over, &owner);
}

// Widgets need a full QApplication, which this macro creates.
QTEST_MAIN(TestQtPrompt)
#include "tst_qtprompt.moc"
