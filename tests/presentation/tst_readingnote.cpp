// The box's note under a doubtful entry names every field it shows, a name as much as a district, so
// that "James" cannot be taken for a district or a surname.

#include "presentation/ReadingNote.h"
#include "state/Notes.h"
#include "state/PrintReading.h"

#include <QtTest>

class TestReadingNote : public QObject {
    Q_OBJECT
private slots:
    void fieldsNamed_data();
    void fieldsNamed();
    void replacesTheOlderNote();
};

void TestReadingNote::fieldsNamed_data() {
    QTest::addColumn<QStringList>("fields"); // name, read, name, read ...
    QTest::addColumn<QString>("note");
    QTest::newRow("forenames") << QStringList{"forenames", "James"} << "Print reads: forenames James";
    QTest::newRow("surname") << QStringList{"surname", "JONES"} << "Print reads: surname JONES";
    QTest::newRow("a name of one field")
        << QStringList{"name", "Smith John"} << "Print reads: name Smith John";
    QTest::newRow("district") << QStringList{"district", "Halifax"} << "Print reads: district Halifax";
    QTest::newRow("two fields") << QStringList{"forenames", "Frederick", "page", "673"}
                                << "Print reads: forenames Frederick, page 673";
    QTest::newRow("not doubtful") << QStringList{} << "";
}

void TestReadingNote::fieldsNamed() {
    QFETCH(QStringList, fields);
    PrintReading reading;
    // An empty list puts no doubt in the table at all, so the last row of data asks for a line
    // that has no entry there, not for a doubt without fields.
    if (!fields.isEmpty()) {
        PrintReading::Doubt d;
        d.line = 7;
        // The list is read in pairs: {"forenames", "Frederick", "page", "673"} gives one field at
        // i = 0 and another at i = 2. The bound on i + 1 keeps the second index inside the list.
        for (int i = 0; i + 1 < fields.size(); i += 2)
            d.fields.append({fields[i], QString(), fields[i + 1], 90});
        reading.doubts.insert(7, d);
    }
    QTEST(ReadingNote::text(reading, 7), "note");
    QVERIFY(ReadingNote::text(reading, 8).isEmpty());
}

void TestReadingNote::replacesTheOlderNote() {
    PrintReading reading;
    for (int line : {3, 4}) {
        PrintReading::Doubt d;
        d.line = line;
        d.fields.append({"forenames", QString(), line == 3 ? "Ann" : "Mary", 90});
        reading.doubts.insert(line, d);
    }
    Notes notes;
    // Both calls write to the same Notes. The whole of NoteLines is searched afterwards, because
    // Ann left standing in another slot would also mean that the note was added and not replaced.
    ReadingNote::show(reading, 3, notes);
    ReadingNote::show(reading, 4, notes);
    const auto &n = notes.NoteLines;
    QVERIFY(std::find(n.begin(), n.end(), QString("Print reads: forenames Mary")) != n.end());
    QVERIFY(std::find(n.begin(), n.end(), QString("Print reads: forenames Ann")) == n.end());
}

// No application object is made: the note is built from plain state, without events or fonts.
QTEST_APPLESS_MAIN(TestReadingNote)
#include "tst_readingnote.moc"
