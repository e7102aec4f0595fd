/*
 * Exercises the three note slots and three comment slots of Notes, and the caption put together
 * from them. Each test builds its own Notes, so none depends on another having run. Changes go
 * through set(), which takes an action and a text, or through insertNote(); the results are then
 * read straight from the slot arrays, counted from 1, or from caption().
 */
#include "state/Notes.h"

#include <QtTest>

class TestNotes : public QObject {
    Q_OBJECT
private slots:
    void noteAddedOnceAndRemoved();
    void fourthCommentPointsToStatistics();
    void captionOrderAndBlankLastLine();
    void noteInsertedInFront_data();
    void noteInsertedInFront();
};

void TestNotes::noteAddedOnceAndRemoved() {
    Notes n;
    n.set(Notes::AddNote, "a");
    n.set(Notes::AddNote, "a");
    n.set(Notes::AddNote, "b");
    QCOMPARE(n.NoteLines[1], QString("a"));
    QCOMPARE(n.NoteLines[2], QString("b"));
    QVERIFY(n.NoteLines[3].isEmpty());
    n.set(Notes::RemoveNote, "zzz"); // not there: nothing changes
    QCOMPARE(n.NoteLines[2], QString("b"));
    n.set(Notes::RemoveNote, "a"); // later slots move up
    QCOMPARE(n.NoteLines[1], QString("b"));
    QVERIFY(n.NoteLines[2].isEmpty());
    // Only "b" is left by now, so "c" and "d" take slots 2 and 3.
    n.set(Notes::AddNote, "c");
    n.set(Notes::AddNote, "d");
    n.set(Notes::AddNote, "e"); // all full: dropped
    QCOMPARE(n.NoteLines[3], QString("d"));
}

void TestNotes::fourthCommentPointsToStatistics() {
    Notes n;
    for (const char *t : {"1", "2", "3", "4", "5"})
        n.set(Notes::AddComment, t);
    // Checked after five comments: the last slot has given up "3" for the pointer text, and the
    // fifth comment did not displace it.
    QCOMPARE(n.CommentLines[1], QString("1"));
    QCOMPARE(n.CommentLines[2], QString("2"));
    QCOMPARE(n.CommentLines[3], Notes::statisticsPointer());
}

void TestNotes::captionOrderAndBlankLastLine() {
    Notes n;
    QVERIFY(n.caption().isEmpty());
    n.set(Notes::AddComment, "comment");
    n.set(Notes::AddNote, "note");
    // The note leads although the comment was set first; the last line holds a single space.
    QCOMPARE(n.caption(), QString("note\rcomment\r "));
    n.set(Notes::Clear, "ignored");
    QVERIFY(n.caption().isEmpty());
}

void TestNotes::noteInsertedInFront_data() {
    QTest::addColumn<QStringList>("before"); // slots 1..3
    QTest::addColumn<int>("at");
    QTest::addColumn<QStringList>("after");
    QTest::newRow("into empty notes") << QStringList{"", "", ""} << 1 << QStringList{"f", "", ""};
    QTest::newRow("the others move down") << QStringList{"a", "b", ""} << 1 << QStringList{"f", "a", "b"};
    QTest::newRow("full: the last is lost") << QStringList{"a", "b", "c"} << 1 << QStringList{"f", "a", "b"};
    // "f" gives up slot 2 before the others shift, so "b" keeps slot 3; otherwise the result would
    // be f, a, f.
    QTest::newRow("already there: moved") << QStringList{"a", "f", "b"} << 1 << QStringList{"f", "a", "b"};
    QTest::newRow("already in place") << QStringList{"f", "a", ""} << 1 << QStringList{"f", "a", ""};
    QTest::newRow("second") << QStringList{"a", "b", ""} << 2 << QStringList{"a", "f", "b"};
}

void TestNotes::noteInsertedInFront() {
    QFETCH(QStringList, before);
    QFETCH(int, at);
    QFETCH(QStringList, after);
    Notes n;
    // Filled directly, so the rows do not rely on how AddNote picks a slot; before[0] goes to slot
    // 1.
    for (int k = 1; k <= 3; ++k)
        n.NoteLines[size_t(k)] = before[k - 1];
    n.set(Notes::AddComment, "comment");
    n.insertNote(at, "f");
    QCOMPARE((QStringList{n.NoteLines[1], n.NoteLines[2], n.NoteLines[3]}), after);
    QCOMPARE(n.CommentLines[1], QString("comment")); // the comments are not notes
}

QTEST_GUILESS_MAIN(TestNotes)
#include "tst_notes.moc"
