// Whether a column's first entries, as read where the lines found put them, say the column stands
// where its entries are printed: two at least agree in their forenames read surely, with no more
// than one other field differing (a typing slip), at most one differs, and a reading the reader
// gave up on or names not read at all say nothing.

#include "flow/LineUpFromPrint.h"

#include <QtTest>

namespace {

// An entry read: 'a' its names agree, 'd' its forenames differ, 's' only its surname differs,
// 'x' its surname and district differ, 'r' its forenames read run on into the district,
// 'o' only its surname read (agreeing), 'm' a letter of its forenames misread, 'M' the same and its
// district differs, 'u' its forenames read as typed but unsurely, 'U' the same and its district
// differs, '-' nothing read.
EntryRead entry(int line, char how) {
    EntryRead e;
    e.line = line;
    e.read = how != '-';
    auto field = [](PrintedFields::Field f, bool compared, bool agrees) {
        FieldRead r;
        r.field = f;
        r.compared = compared;
        r.agrees = agrees;
        r.typed = f == PrintedFields::Field::Surname ? QStringLiteral("SMITH") : QStringLiteral("Mary Ann");
        r.read = agrees ? r.typed : QStringLiteral("Martha");
        return r;
    };
    if (how == '-')
        return e;
    const auto runOn = [](FieldRead r) {
        r.read = r.typed + QStringLiteral(" Leeds");
        return r;
    };
    const auto misread = [](FieldRead r) {
        r.read = QStringLiteral("Mary Anm");
        return r;
    };
    const auto unread = [](FieldRead r) {
        r.read.clear();
        return r;
    };
    FieldRead forenames = field(PrintedFields::Field::Forenames, how != 'o' && how != 'u' && how != 'U',
                                how != 'd' && how != 'm' && how != 'M');
    if (how == 'r')
        forenames = runOn(field(PrintedFields::Field::Forenames, true, false));
    else if (how == 'm' || how == 'M')
        forenames = misread(forenames);
    else if (how == 'o')
        forenames = unread(forenames);
    e.fields << field(PrintedFields::Field::Surname, true, how != 's' && how != 'x') << forenames
             << field(PrintedFields::Field::District, true, how != 'x' && how != 'M' && how != 'U');
    return e;
}

} // namespace

class TestLineUpFromPrint : public QObject {
    Q_OBJECT
private slots:
    void headsAgree_data();
    void headsAgree();
};

void TestLineUpFromPrint::headsAgree_data() {
    QTest::addColumn<QString>("read"); // one letter per head, lines 10, 11, ...
    QTest::addColumn<bool>("status");  // the reading came back read
    QTest::addColumn<bool>("sure");
    QTest::newRow("all agree") << "aaaa" << true << true;
    QTest::newRow("one forename slip") << "adaa" << true << true;
    QTest::newRow("one surname slip") << "aasa" << true << true;
    QTest::newRow("one unread") << "aa-a" << true << true;
    QTest::newRow("two differ: off by an entry") << "adda" << true << false;
    QTest::newRow("one differs and one unread") << "ad-a" << true << true;
    QTest::newRow("three unread") << "a---" << true << false;
    QTest::newRow("four of six too faint") << "-a--a-" << true << true;
    QTest::newRow("two fields differ on two heads") << "axxa" << true << false;
    QTest::newRow("two fields differ on one head") << "axaa" << true << true;
    QTest::newRow("forenames run on into the district") << "rrrr" << true << true;
    QTest::newRow("surnames only") << "oooo" << true << false;
    QTest::newRow("a letter misread in two forenames, the rest as typed") << "amma" << true << true;
    QTest::newRow("a letter misread in every forename, the rest as typed") << "mmmm" << true << true;
    QTest::newRow("a letter apart where the districts differ: off by an entry") << "aMMa" << true << false;
    QTest::newRow("forenames as typed but unsure, the rest as typed") << "uuuu" << true << true;
    QTest::newRow("forenames as typed but unsure where the districts differ") << "UUUU" << true << false;
    QTest::newRow("one clear, the rest unsure where the districts differ") << "aUUU" << true << false;
    QTest::newRow("nothing read") << "----" << true << false;
    QTest::newRow("a short column, both agree") << "aa" << true << true;
    QTest::newRow("a short column, one differs") << "ad" << true << false;
    QTest::newRow("one entry, agreeing") << "a" << true << true;
    QTest::newRow("reading given up") << "aaaa" << false << false;
    QTest::newRow("no heads") << "" << true << false;
}

void TestLineUpFromPrint::headsAgree() {
    QFETCH(QString, read);
    QFETCH(bool, status);
    QFETCH(bool, sure);
    PageReadingResult r;
    r.status = status ? PageReadingResult::Status::Read : PageReadingResult::Status::Unreadable;
    QList<int> heads;
    for (int i = 0; i < read.size(); ++i) {
        heads << 10 + i;
        r.entries << entry(10 + i, read[i].toLatin1());
    }
    r.entries << entry(40, 'd'); // another column's head: not this column's business
    QCOMPARE(LineUpFromPrint::headsAgree(r, heads), sure);
}

QTEST_MAIN(TestLineUpFromPrint)
#include "tst_lineupfromprint.moc"
