/*
 * Checks the slots that Notes::set edits and the caption built from them. Each test starts with a
 * fresh Notes, drives it through set(), then reads the line arrays from index 1 or calls
 * caption(). State builds up within a test, so the order of the calls matters.
 */
#include "state/Notes.h"

#include <QtTest>

class TestNotes : public QObject {
    Q_OBJECT
private slots:
    void noteAddedOnceAndRemoved();
    void fourthCommentPointsToStatistics();
    void captionOrderAndBlankLastLine();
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
    n.set(Notes::AddNote, "c");
    n.set(Notes::AddNote, "d");
    n.set(Notes::AddNote, "e"); // all full: dropped
    QCOMPARE(n.NoteLines[3], QString("d"));
}

void TestNotes::fourthCommentPointsToStatistics() {
    Notes n;
    // Five texts compete for three slots: "1" and "2" stay put, while "3" gives up slot 3 to the
    // pointer.
    for (const char *t : {"1", "2", "3", "4", "5"})
        n.set(Notes::AddComment, t);
    QCOMPARE(n.CommentLines[1], QString("1"));
    QCOMPARE(n.CommentLines[2], QString("2"));
    QCOMPARE(n.CommentLines[3], Notes::statisticsPointer());
}

void TestNotes::captionOrderAndBlankLastLine() {
    Notes n;
    QVERIFY(n.caption().isEmpty());
    n.set(Notes::AddComment, "comment");
    n.set(Notes::AddNote, "note");
    // The note comes first although the comment was set before it, and the last line holds a
    // single space.
    QCOMPARE(n.caption(), QString("note\rcomment\r "));
    n.set(Notes::Clear, "ignored");
    QVERIFY(n.caption().isEmpty());
}

QTEST_GUILESS_MAIN(TestNotes)
#include "tst_notes.moc"
