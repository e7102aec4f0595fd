// What a screen reader is told in the main window: the record box says the entry it shows and its
// notes, and the footer's one-letter buttons say what they do.

#include "AppRun.h"
#include "mainwindow/RecordBoxWidget.h"

#include <QAbstractButton>
#include <QtTest>

namespace {
// An absolute path into the source tree, so the test can be started from any directory.
QString sample(const QString &name) {
    return QStringLiteral(SCANPROOF_SOURCE_DIR "/samples/") + name;
}
} // namespace

class TestAccessible : public QObject {
    Q_OBJECT
private slots:
    // Sends the standard writable locations to test folders, away from the user's own settings.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void recordBoxSaysTheEntry();
    void buttonsSayWhatTheyDo_data();
    void buttonsSayWhatTheyDo();
};

void TestAccessible::recordBoxSaysTheEntry() {
    AppRun r;
    r.app->openFiles(sample(QStringLiteral("1866B3-0244.jpg")), sample(QStringLiteral("1866B3-0244.SCA")));
    // While calibrating the notes tell what to do.
    QTRY_VERIFY(r.window() && r.window()->isVisible());
    RecordBoxWidget *box = r.window()->recordBox();
    // simplified() turns line breaks and runs of spaces into single spaces, so the notes are read
    // as running text.
    QCOMPARE(box->accessibleDescription(), r.s().box.NotesBox.Caption.simplified());
    // Two empty strings would pass the comparison above, so there must be a note.
    QVERIFY(!box->accessibleDescription().isEmpty());
    r.calibrate();
    // Return moves on between rounds, so the spoken name has to follow the current entry and not
    // just be set once.
    for (int step = 0; step < 3; ++step) {
        const RunState &s = r.s();
        const QString surname = s.model.at(s.model.CurrentLine).Surname;
        // Every string contains the empty one, so without a surname the check on the name would
        // prove nothing.
        QVERIFY(!surname.isEmpty());
        QVERIFY2(box->accessibleName().startsWith(QStringLiteral("Current entry: ")),
                 qPrintable(box->accessibleName()));
        QVERIFY2(box->accessibleName().contains(surname),
                 qPrintable(box->accessibleName() + " / " + surname));
        // Hidden notes must not be spoken, even if their caption still holds text.
        QCOMPARE(box->accessibleDescription(),
                 s.box.NotesBox.Visible ? s.box.NotesBox.Caption.simplified() : QString());
        r.key(Qt::Key_Return);
    }
}

// Buttons are found by object name, since a caption such as "<" says neither which button it is
// nor what it does.
void TestAccessible::buttonsSayWhatTheyDo_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("name");
    QTest::newRow("<") << "AdjCol0"
                       << "Move the third column left";
    QTest::newRow(">") << "AdjCol1"
                       << "Move the third column right";
    QTest::newRow("< district") << "AdjCol2"
                                << "Move the district left";
    QTest::newRow("> district") << "AdjCol3"
                                << "Move the district right";
    QTest::newRow("L") << "RotateLeft"
                       << "Rotate left";
    QTest::newRow("R") << "RotateRight"
                       << "Rotate right";
    QTest::newRow("1") << "TopCol1"
                       << "Column 1";
}

void TestAccessible::buttonsSayWhatTheyDo() {
    QFETCH(QString, button);
    QFETCH(QString, name);
    AppRun r;
    r.app->openFiles(sample(QStringLiteral("1866B3-0244.jpg")), sample(QStringLiteral("1866B3-0244.SCA")));
    QTRY_VERIFY(r.window() && r.window()->isVisible());
    auto *b = r.window()->findChild<QAbstractButton *>(button);
    // The search gives null if the name is missing or belongs to something other than a button, so
    // this must come before b is used.
    QVERIFY(b);
    QCOMPARE(b->accessibleName(), name);
    // The name is fixed word for word, while the description need only be there.
    QVERIFY(!b->accessibleDescription().isEmpty());
}

QTEST_MAIN(TestAccessible)
#include "tst_accessible.moc"
