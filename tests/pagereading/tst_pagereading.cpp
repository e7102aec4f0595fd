// The page reader's parts: the comparison of typed with read text by field kind, the job (from an
// entry on, progress, cancelling) over a scripted reader, and pages that cannot be read (blank,
// black, a photograph, a page on its side) or a reader without its language file.

#include "ModelBuilder.h"
#include "PlaceReader.h"
#include "SamplePages.h"
#include "TruthCalibration.h"

#include "flow/CheckCommand.h"
#include "flow/PageReadingRun.h"
#include "flow/ScanReading.h"
#include "pagereading/FieldCompare.h"
#include "pagereading/LineImage.h"
#include "pagereading/PageReading.h"
#include "pagereading/ReadingReport.h"
#include "pagereading/TesseractReader.h"
#include "settings/Settings.h"
#include "settings/SettingsStore.h"
#include "transcription/PeriodLayouts.h"

#include <QImageReader>
#include <QPainter>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTextStream>
#include <QtMath>
#include <QtTest>

#include <QThread>

#include <atomic>
#include <cmath>
#include <mutex>

using namespace SamplePages;

namespace {

// Reads every field as the same text with full confidence, and counts the fields asked for.
class ScriptedReader : public FieldReader {
public:
    // The reader keeps a bare pointer and does not own the counter, so the counter must outlive
    // each reader the factory makes; jobFromEntryProgressAndCancel declares it ahead of the
    // factory and the jobs for that reason.
    explicit ScriptedReader(std::atomic<int> *asked) : asked_(asked) {}
    FieldText read(const QImage &, FieldKind) override {
        // The counter is atomic because the job is run on several threads, and readers made by the
        // same factory share this one count.
        ++*asked_;
        return {QStringLiteral("ZZZZ"), 99, {}, {}};
    }

private:
    std::atomic<int> *asked_;
};

// Reads each field as the page prints it, from the transcription the page was drawn from: the
// name without its surname where the print leaves it to the line above.
class PrintReader : public FieldReader {
public:
    explicit PrintReader(std::shared_ptr<const Transcription> printed,
                         std::function<QString(const QString &)> misread = {},
                         std::function<int(int line, PrintedFields::Field)> confidence = {})
        : printed_(std::move(printed)), misread_(std::move(misread)), confidence_(std::move(confidence)) {}
    FieldText read(const QImage &crop, FieldKind) override {
        const int line = crop.text(QStringLiteral("entry")).toInt();
        const auto field = PrintedFields::Field(crop.text(QStringLiteral("field")).toInt());
        const TransLine &t = printed_->at(line);
        QString text = PrintedFields::typed(t, *printed_, field);
        if (field == PrintedFields::Field::Name) {
            int above = line - 1;
            while (above >= 1 && printed_->at(above).EntryNo <= 0)
                --above;
            if (printed_->at(above).Surname == t.Surname)
                text = t.Forenames;
        }
        if (misread_)
            text = misread_(text);
        return text.isEmpty() ? FieldText{}
                              : FieldText{text, confidence_ ? confidence_(line, field) : 99, {}, {}};
    }

private:
    std::shared_ptr<const Transcription> printed_;
    std::function<QString(const QString &)> misread_;
    std::function<int(int, PrintedFields::Field)> confidence_;
};

// A small drawn page and its calibration from the truth.
struct DrawnPage {
    // QTemporaryDir deletes its directory when it is destroyed, so the paths in made hold good
    // only while the DrawnPage lives. It cannot be copied either, which is why draw fills a page
    // by reference and does not return one.
    QTemporaryDir dir;
    Result made;
    Calibrated calibrated;
    QImage scan;
};

void draw(DrawnPage &page, const QString &base, bool surnameOnce = false) {
    Sample s = sampleNamed(base);
    s.style.surnameOnce = surnameOnce;
    s.faultOutOfOrder = s.faultAge110 = false;
    s.faultQuery.clear();
    Options options;
    options.small = true;
    options.dpi = 200;
    QString error;
    QVERIFY2(makeSample(s, options, page.dir.path(), &page.made, &error), qPrintable(error));
    page.calibrated = calibrate(page.made, readTruth(page.made.truthPath), 0.5);
    QVERIFY(page.calibrated.ok);
    page.scan = QImageReader(page.made.scanPath).read();
    QVERIFY(!page.scan.isNull());
}

PageReadingInput inputOf(const DrawnPage &page, const QImage &scan) {
    return PageReadingInput{
        scan, page.calibrated.model, page.calibrated.layout, page.calibrated.calib, page.calibrated.view, {},
        {}};
}

// The entry lines of the district printed most often among those of at least minLength letters.
QList<int> linesOfCommonestDistrict(const Transcription &printed, int minLength = 0) {
    QHash<QString, QList<int>> districts;
    for (int k = 1; k <= printed.LineCount; ++k)
        if (printed.at(k).EntryNo > 0 && printed.at(k).District.size() >= minLength)
            districts[printed.at(k).District] << k;
    QList<int> commonest;
    for (const QList<int> &lines : std::as_const(districts))
        if (lines.size() > commonest.size())
            commonest = lines;
    return commonest;
}

} // namespace

class TestPageReading : public QObject {
    Q_OBJECT
private slots:
    void compare_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("read");
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("agree");
        QTest::newRow("case and spaces") << "O'Brien"
                                         << "OBRIEN" << int(FieldKind::Name) << true;
        QTest::newRow("accents folded") << "Zoë"
                                        << "Zoe" << int(FieldKind::Name) << true;
        QTest::newRow("name folded on two lines") << "Christopher James"
                                                  << "ChristopherJa mes" << int(FieldKind::Name) << true;
        QTest::newRow("zero read in a name") << "OLDHAM"
                                             << "0LDHAM" << int(FieldKind::Name) << true;
        QTest::newRow("letter changed") << "Walter"
                                        << "Waiter" << int(FieldKind::Name) << false;
        QTest::newRow("two swapped") << "William"
                                     << "Wliliam" << int(FieldKind::Name) << false;
        QTest::newRow("letter left out") << "ELLIS"
                                         << "ELLI" << int(FieldKind::Name) << false;
        QTest::newRow("O read in a page") << "405"
                                          << "4O5" << int(FieldKind::Digits) << true;
        QTest::newRow("l read in a page") << "11"
                                          << "l1" << int(FieldKind::Digits) << true;
        QTest::newRow("leading zero") << "0795"
                                      << "795" << int(FieldKind::Digits) << true;
        QTest::newRow("digit changed") << "447"
                                       << "247" << int(FieldKind::Digits) << false;
        QTest::newRow("rn read as m") << "Barnsley"
                                      << "Bamsley" << int(FieldKind::Name) << true;
        QTest::newRow("volume") << "8d"
                                << "8 d" << int(FieldKind::Volume) << true;
        QTest::newRow("volume digit") << "8d"
                                      << "9d" << int(FieldKind::Volume) << false;
        QTest::newRow("register number as digits") << "A9"
                                                   << "AQ" << int(FieldKind::Code) << true;
        QTest::newRow("register letter") << "A9"
                                         << "B9" << int(FieldKind::Code) << false;
        QTest::newRow("date of birth") << "16 Je 1948"
                                       << "16 Je 1948" << int(FieldKind::Date) << true;
        QTest::newRow("date's spaces lost") << "16 Je 1948"
                                            << "16Je1948" << int(FieldKind::Date) << true;
        QTest::newRow("date's day with a nought") << "6 Je 1948"
                                                  << "06 Je 1948" << int(FieldKind::Date) << true;
        QTest::newRow("date's month in three letters") << "16 Jun 1948"
                                                       << "16 Je 1948" << int(FieldKind::Date) << true;
        QTest::newRow("date's month written out") << "3 September 1921"
                                                  << "3 Se 1921" << int(FieldKind::Date) << true;
        QTest::newRow("date's month typed as its number") << "16.6.1948"
                                                          << "16 Je 1948" << int(FieldKind::Date) << true;
        QTest::newRow("date's O read as a nought") << "1 Oc 1930"
                                                   << "1 0c 1930" << int(FieldKind::Date) << true;
        QTest::newRow("date's one read as l") << "11 My 1908"
                                              << "1l My 19O8" << int(FieldKind::Date) << true;
        QTest::newRow("date's year changed") << "16 Je 1948"
                                             << "16 Je 1949" << int(FieldKind::Date) << false;
        QTest::newRow("date's day changed") << "16 Je 1948"
                                            << "18 Je 1948" << int(FieldKind::Date) << false;
        QTest::newRow("date's month changed") << "16 Je 1948"
                                              << "16 Jy 1948" << int(FieldKind::Date) << false;
        QTest::newRow("the year's end alone") << "16 Je 1948"
                                              << "948" << int(FieldKind::Date) << false;
    }
    void compare() {
        QFETCH(QString, typed);
        QFETCH(QString, read);
        QFETCH(int, kind);
        QFETCH(bool, agree);
        QCOMPARE(FieldCompare::agree(typed, read, FieldKind(kind)), agree);
    }

    // How sure a difference is, from the confidence of the characters read: a look-alike or a
    // character the reader also saw as the typed one says little unless the reader is certain.
    void doubtConfidence_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("read");
        QTest::addColumn<int>("confidence");   // of every character read
        QTest::addColumn<QString>("alsoSeen"); // at each character read, one other seen ("." none)
        QTest::addColumn<int>("share");        // how strongly, of the one read
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("doubtful"); // sure enough to mark (85)
        QTest::newRow("zero with a dot read as six")
            << "0895"
            << "6895" << 89 << "...." << 0 << int(FieldKind::Digits) << false;
        QTest::newRow("zero read as six, certain")
            << "0895"
            << "6895" << 96 << "...." << 0 << int(FieldKind::Digits) << true;
        QTest::newRow("digit changed") << "447"
                                       << "247" << 90 << "..." << 0 << int(FieldKind::Digits) << true;
        QTest::newRow("volume's number changed") << "7b"
                                                 << "5b" << 96 << ".." << 0 << int(FieldKind::Volume) << true;
        QTest::newRow("volume's five read as S")
            << "5b"
            << "Sb" << 96 << ".." << 0 << int(FieldKind::Volume) << false;
        QTest::newRow("volume's one read as I") << "3c"
                                                << "Ic" << 96 << ".." << 0 << int(FieldKind::Volume) << true;
        QTest::newRow("volume's figure read as a letter")
            << "4a"
            << "da" << 96 << ".." << 0 << int(FieldKind::Volume) << false;
        QTest::newRow("volume read without its letter")
            << "9b"
            << "4" << 96 << "." << 0 << int(FieldKind::Volume) << false;
        QTest::newRow("page read in part") << "602"
                                           << "2" << 96 << "." << 0 << int(FieldKind::Digits) << false;
        QTest::newRow("page's first figure left out")
            << "373"
            << "73" << 96 << ".." << 0 << int(FieldKind::Digits) << true;
        QTest::newRow("name read in part") << "Bradford"
                                           << "ord" << 96 << "..." << 0 << int(FieldKind::Name) << false;
        QTest::newRow("volume of a number only changed")
            << "10"
            << "19" << 96 << ".." << 0 << int(FieldKind::Volume) << true;
        QTest::newRow("register's letter read as zero")
            << "D39"
            << "039" << 96 << "..." << 0 << int(FieldKind::Code) << false;
        QTest::newRow("f read as t, reader unsure")
            << "Alfred"
            << "Altred" << 90 << "......" << 0 << int(FieldKind::Name) << false;
        QTest::newRow("f read as t, reader certain")
            << "Alfred"
            << "Altred" << 96 << "......" << 0 << int(FieldKind::Name) << true;
        QTest::newRow("typed letter also seen")
            << "Dewsbury"
            << "Dewsbary" << 92 << ".....u.." << 70 << int(FieldKind::Name) << false;
        QTest::newRow("typed letter not seen")
            << "Dewsbury"
            << "Dewsbary" << 92 << "........" << 0 << int(FieldKind::Name) << true;
        QTest::newRow("typed letter seen faintly")
            << "Dewsbury"
            << "Dewsbary" << 92 << ".....u.." << 5 << int(FieldKind::Name) << true;
        QTest::newRow("date's year's figure changed")
            << "19 Ja 1970"
            << "19 Ja 1976" << 96 << ".........." << 0 << int(FieldKind::Date) << true;
        QTest::newRow("date's month's letter changed")
            << "19 Ja 1970"
            << "19 Je 1970" << 96 << ".........." << 0 << int(FieldKind::Date) << true;
        QTest::newRow("date's month's letter read as a figure")
            << "19 Ja 1970"
            << "19 J4 1970" << 96 << ".........." << 0 << int(FieldKind::Date) << false;
    }
    void doubtConfidence() {
        QFETCH(QString, typed);
        QFETCH(QString, read);
        QFETCH(int, confidence);
        QFETCH(QString, alsoSeen);
        QFETCH(int, share);
        QFETCH(int, kind);
        QFETCH(bool, doubtful);
        QVector<QVector<CharChoice>> choices(read.size());
        for (int i = 0; i < read.size(); ++i)
            if (alsoSeen[i] != QLatin1Char('.'))
                choices[i] << CharChoice{alsoSeen[i], share};
        const int sure = FieldCompare::doubtConfidence(typed, read, QVector<int>(read.size(), confidence),
                                                       confidence, FieldKind(kind), choices);
        QVERIFY2((sure >= 85) == doubtful, qPrintable(QString::number(sure)));
    }

    // A fixed-pitch column whose fields the layout's shares put a letter or two off the print (or,
    // on another maker's page, several letters): each field starts in the white that runs down
    // the column before it, in order, never in a gap inside a field or past the next field's.
    void fieldStartsInGaps_data() {
        QTest::addColumn<QList<double>>("starts"); // the table's, in pixels; pitch 30
        QTest::addColumn<PrintedFields::Gaps>("gaps");
        QTest::addColumn<QList<double>>("expected"); // within 3 pixels; -1 none
        using G = PrintedFields::Gaps;
        QTest::newRow("a letter or two inside the next field")
            << QList<double>{340, 520} << G{{250, 320}, {450, 480}} << QList<double>{312.5, 472.5};
        QTest::newRow("in the gap already") << QList<double>{300} << G{{250, 320}} << QList<double>{312.5};
        QTest::newRow("narrow gap: its middle") << QList<double>{300} << G{{290, 300}} << QList<double>{295};
        QTest::newRow("several letters off, the order kept")
            << QList<double>{449, 610, 811, 885, 932}
            << G{{297, 327}, {529, 559}, {704, 791}, {848, 879}, {906, 951}}
            << QList<double>{319.5, 551.5, 783.5, 871.5, 943.5};
        QTest::newRow("far off, moved into its gap rather than left") // a date set well left of its place
            << QList<double>{481, 575, 812, 859} << G{{295, 372}, {528, 557}, {727, 809}, {839, 872}}
            << QList<double>{364.5, 549.5, 801.5, 864.5};
        QTest::newRow("no gap within reach")
            << QList<double>{300, 900} << G{{280, 320}} << QList<double>{312.5, -1};
        QTest::newRow("no gaps at all") << QList<double>{300} << G{} << QList<double>{-1};
    }
    void fieldStartsInGaps() {
        QFETCH(QList<double>, starts);
        QFETCH(PrintedFields::Gaps, gaps);
        QFETCH(QList<double>, expected);
        const QList<double> got = PrintedFields::startsInGaps(starts, gaps, 30);
        QCOMPARE(got.size(), expected.size());
        for (int i = 0; i < got.size(); ++i)
            QVERIFY2(std::abs(got[i] - expected[i]) <= 3,
                     qPrintable(QStringLiteral("start %1: %2, not %3").arg(i).arg(got[i]).arg(expected[i])));
    }

    // The white down a column, from which lines have ink where: a long name running into the gap
    // on one line in forty, or a speck, does not close it; a gap inside a field on only some lines
    // is none; the white before the print starts is no field's edge.
    void gapsDownColumn() {
        const int lines = 40, width = 300;
        QList<QByteArray> rows;
        for (int k = 0; k < lines; ++k) {
            QByteArray row(width, 0);
            for (int x = 10; x < 60 + (k % 5) * 10; ++x) // forenames of many lengths, up to 100
                row[x] = 1;
            if (k == 7)
                for (int x = 100; x < 130; ++x) // one long name running on to 130
                    row[x] = 1;
            for (int x = 160; x < 280; ++x) // the next field from 160
                row[x] = (x - 160) % 20 < 14 ? 1 : 0;
            if (k % 2 == 0)
                row[200 + 5] = 1;
            rows << row;
        }
        rows[3][140] = 1; // a speck
        const PrintedFields::Gaps gaps = PrintedFields::gapsDownColumn(rows, width - 1, 30);
        QCOMPARE(gaps.size(), 1);
        QCOMPARE(gaps[0].first, 100.0);
        QCOMPARE(gaps[0].second, 159.0);
    }

    // Where the surname ends on a "SURNAME, Forenames" line as read: at its comma, or at a point
    // read for it straight after the surname, never at an initial's point.
    void surnameEnd_data() {
        QTest::addColumn<QString>("read");
        QTest::addColumn<int>("end");
        QTest::newRow("comma") << "PACKETT, Hilda" << 7;
        QTest::newRow("comma before an initial") << "PASFORD, Edith M." << 7;
        QTest::newRow("point read for the comma") << "PACKETT. Hilda" << 7;
        QTest::newRow("comma lost, an initial's point") << "PASFORD Edith M." << -1;
        QTest::newRow("forenames alone, an initial's point") << "Frederick W." << -1;
        QTest::newRow("an initial alone") << "A. Mary" << -1;
        QTest::newRow("no mark") << "PATON Kathleen" << -1;
    }
    void surnameEnd() {
        QFETCH(QString, read);
        QFETCH(int, end);
        QCOMPARE(PrintedFields::surnameEnd(read), end);
    }

    // A reading the field cannot hold is no reading of it, whatever it is compared with: a month
    // registered over 12, an age over 120, a date of birth on no day of the period's months or
    // after the index, a volume numbered 0, with two letters, or one the period never had.
    void canHold_data() {
        QTest::addColumn<QString>("event");
        QTest::addColumn<int>("year");
        QTest::addColumn<int>("field");
        QTest::addColumn<QString>("read");
        QTest::addColumn<bool>("holds");
        using F = PrintedFields::Field;
        const int third = int(F::ThirdCol), volume = int(F::Volume);
        QTest::newRow("month and year") << "B" << 1990 << int(F::Extra1) << "0995" << true;
        QTest::newRow("month 69") << "B" << 1990 << int(F::Extra1) << "6995" << false;
        QTest::newRow("month 0") << "B" << 1990 << int(F::Extra1) << "0095" << false;
        QTest::newRow("month 12") << "B" << 1990 << int(F::Extra1) << "1290" << true;
        QTest::newRow("volume 4a") << "B" << 1990 << volume << "4a" << true;
        QTest::newRow("volume 0a") << "B" << 1990 << volume << "0a" << false;
        QTest::newRow("volume in roman numerals, 1850") << "M" << 1850 << volume << "XXII" << true;
        QTest::newRow("volume in roman numerals, 1990") << "B" << 1990 << volume << "XXII" << false;
        QTest::newRow("volume XXVIII, 1850") << "M" << 1850 << volume << "XXVIII" << false;
        QTest::newRow("volume with two letters") << "B" << 1990 << volume << "lec" << false;
        QTest::newRow("volume's letter before its number") << "B" << 1990 << volume << "c1" << false;
        QTest::newRow("volume 10a") << "B" << 1990 << volume << "10a" << true;
        QTest::newRow("volume 11b, 1915") << "B" << 1915 << volume << "11b" << true;
        QTest::newRow("volume 14a, 1915") << "B" << 1915 << volume << "14a" << false;
        QTest::newRow("volume 28, 1975") << "D" << 1975 << volume << "28" << true;
        QTest::newRow("a page of any number") << "B" << 1990 << int(F::PageRef) << "6995" << true;
        QTest::newRow("age 0") << "D" << 1885 << third << "0" << true;
        QTest::newRow("age 104") << "D" << 1885 << third << "104" << true;
        QTest::newRow("age 310") << "D" << 1885 << third << "310" << false;
        QTest::newRow("date of birth") << "D" << 1975 << third << "16 Je 1948" << true;
        QTest::newRow("date of birth, the first of a month") << "D" << 1975 << third << "1 Ja 1920" << true;
        QTest::newRow("date of birth, its month a number") << "D" << 1975 << third << "16/06/1948" << true;
        QTest::newRow("date of birth in the 13th month") << "D" << 1975 << third << "16/13/1948" << false;
        QTest::newRow("date of birth on the 38th") << "D" << 1975 << third << "38 Je 1948" << false;
        QTest::newRow("date of birth in no month") << "D" << 1975 << third << "16 Jc 1948" << false;
        QTest::newRow("date of birth after the index") << "D" << 1975 << third << "16 Je 1978" << false;
        QTest::newRow("date of birth, its year's end alone") << "D" << 1975 << third << "948" << false;
        QTest::newRow("mother's name") << "B" << 1975 << third << "SMITH" << true;
    }
    void canHold() {
        QFETCH(QString, event);
        QFETCH(int, year);
        QFETCH(int, field);
        QFETCH(QString, read);
        QFETCH(bool, holds);
        Transcription m;
        m.IndexEvent = event;
        m.IndexYear = year;
        m.HasThirdCol = true;
        QCOMPARE(PrintedFields::canHold(PrintedFields::Field(field), m, read), holds);
    }

    // Deaths from 1969 print a date of birth where the age stood, flush right a cell before the
    // district and wider than the age's tab stop leaves: read as a date, the forenames ending before it.
    void dateOfBirthField_data() {
        QTest::addColumn<int>("year");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("typed"); // the third column of the transcription's entries
        QTest::newRow("1965: an age") << 1965 << int(FieldKind::Digits) << "age"
                                      << "75";
        QTest::newRow("1975: a date of birth") << 1975 << int(FieldKind::Date) << "date of birth"
                                               << "16 Je 1948";
        QTest::newRow("1990: a date of birth") << 1990 << int(FieldKind::Date) << "date of birth"
                                               << "3 Oc 1901";
        QTest::newRow("1975 typed with ages") << 1975 << int(FieldKind::Digits) << "age"
                                              << "75";
    }
    void dateOfBirthField() {
        QFETCH(int, year);
        QFETCH(int, kind);
        QFETCH(QString, name);
        QFETCH(QString, typed);
        Transcription m;
        m.HasThirdCol = true;
        ModelBuilder b(m);
        for (int i = 0; i < 5; ++i)
            b.entry(QStringLiteral("SMITH,Ann,%1,Leeds,2,%2").arg(typed).arg(i + 1));
        m.IndexEvent = QStringLiteral("D");
        m.IndexYear = year;
        m.IndexQuarter = year >= 1984 ? 0 : 3;
        m.HasThirdCol = true;
        m.AnnualIndex = year >= 1984;
        PeriodLayout layout;
        PeriodLayouts::SetupIndexLayout(m, layout, {});
        const PrintedFields::Table t = PrintedFields::tableFor(m, layout);
        QVERIFY(!t.places.isEmpty());
        int third = -1, district = -1, forenames = -1;
        for (int i = 0; i < t.places.size(); ++i) {
            third = t.places[i].field == PrintedFields::Field::ThirdCol ? i : third;
            district = t.places[i].field == PrintedFields::Field::District ? i : district;
            forenames = t.places[i].field == PrintedFields::Field::Forenames ? i : forenames;
        }
        QVERIFY(third >= 0 && district == third + 1 && forenames == third - 1);
        QCOMPARE(int(t.places[third].kind), kind);
        QCOMPARE(PrintedFields::fieldName(PrintedFields::Field::ThirdCol, m), name);
        // "16 Je 1948" and the space after it: ten cells and one of the line's share.
        const double cell = (t.places[district].from - t.places[third].from) / 11;
        if (FieldKind(kind) == FieldKind::Date)
            QVERIFY2(cell > 0.01 && cell < 0.025, qPrintable(QString::number(cell)));
        QCOMPARE(t.places[forenames].to, t.places[third].from);
    }

    // What the window shows of the doubts: the box's note, and the next doubtful entry either way.
    void boxNoteAndNextDoubtful() {
        Transcription m;
        m.IndexEvent = QStringLiteral("D");
        const QVector<EntryDoubt> doubts{
            {12,
             {{PrintedFields::Field::Surname, QStringLiteral("JNOES"), QStringLiteral("JONES"), 96}},
             0.96},
            {5,
             {{PrintedFields::Field::ThirdCol, QStringLiteral("110"), QStringLiteral("10"), 95},
              {PrintedFields::Field::District, QStringLiteral("Presfton"), QStringLiteral("Preston"), 90}},
             1.85}};
        QCOMPARE(ReadingReport::boxNote(doubts[1], m),
                 QStringLiteral("Print reads: age 10, district Preston"));
        // An entry without doubtful fields gives an empty note, not the bare words "Print reads:".
        QCOMPARE(ReadingReport::boxNote(EntryDoubt{}, m), QString());
        QCOMPARE(ReadingReport::nextDoubtful(doubts, 0, 1), 5);
        QCOMPARE(ReadingReport::nextDoubtful(doubts, 5, 1), 12);
        QCOMPARE(ReadingReport::nextDoubtful(doubts, 12, 1), 0);
        QCOMPARE(ReadingReport::nextDoubtful(doubts, 12, -1), 5);
        QCOMPARE(ReadingReport::nextDoubtful(doubts, 5, -1), 0);
    }

    // Two printed lines of one entry on grey paper in pale ink, the second holding only the last
    // letter of a name: the crops the reader is given show white paper and dark print, and the
    // second line's letter is told from the paper by the first line's levels.
    void lineCropsOfPaleInk_data() {
        QTest::addColumn<int>("paper");
        QTest::addColumn<int>("ink");
        QTest::newRow("black on white") << 245 << 20;
        QTest::newRow("grey ink on grey paper") << 170 << 100;
    }
    void lineCropsOfPaleInk() {
        QFETCH(int, paper);
        QFETCH(int, ink);
        // With a pitch of 24 the two baselines lie at 40 and 64. The foot of the entry belongs to
        // its last printed line, a fifth of a pitch below that baseline: 64 + 4.8 = 68.8.
        const double pitch = 24;
        QImage scan(600, 100, QImage::Format_Grayscale8);
        scan.fill(paper);
        {
            QPainter p(&scan);
            QFont font(QStringLiteral("DejaVu Serif"));
            font.setPixelSize(16);
            p.setFont(font);
            p.setPen(QColor(ink, ink, ink));
            p.drawText(QPointF(10, 40), QStringLiteral("WILLIAMSON, Mary Elizabeth    Preston    8e    249"));
            p.drawText(QPointF(200, 40 + pitch), QStringLiteral("N"));
        }
        PrintedLines::Place place;
        place.foot = QPointF(0, 40 + pitch + 0.2 * pitch);
        place.along = QPointF(1, 0);
        place.down = QPointF(0, 1);
        place.pitch = pitch;
        place.width = 560;
        place.printedLines = 2;
        // Printed lines are counted upwards from the foot, so 1 is the upper line with the full
        // text and 0 the lower one with the single N. The upper line must be cut first, because
        // its strip is handed to the cut of the lower one.
        const LineImage::Strip first = LineImage::cut(scan, place, 1, 2.0);
        QVERIFY(first.threshold > 0);
        QVERIFY(first.right > first.left);
        const QImage crop = LineImage::field(first, 0, first.right + 1);
        QVERIFY(!crop.isNull());
        // Inside the field's margin of paper: most of it is paper, and white; the print is dark.
        QVector<int> inside;
        const int margin = 10;
        // Reading one byte per pixel relies on the crop being an 8-bit grey image. The margin of
        // 10 is left out on each side so that added paper cannot make up the white that is looked
        // for.
        for (int y = margin; y < crop.height() - margin; ++y)
            for (int x = margin; x < crop.width() - margin; ++x)
                inside << crop.constScanLine(y)[x];
        std::sort(inside.begin(), inside.end());
        QVERIFY(!inside.isEmpty());
        // The values are sorted from dark to light, so 255 at seven tenths of the way means that
        // at least three tenths of the pixels are pure white.
        QCOMPARE(inside[inside.size() * 7 / 10], 255);
        // In the grey row the ink is drawn at 100 on paper of 170, so nothing in the scan is
        // darker than 100. A value under 60 therefore shows that the crop's contrast was
        // stretched, not just copied.
        QVERIFY2(inside.first() < 60, qPrintable(QString::number(inside.first())));
        const LineImage::Strip alone = LineImage::cut(scan, place, 0, 2.0, &first);
        QVERIFY(alone.threshold > 0);
        QVERIFY(!LineImage::field(alone, 0, int(alone.ink.size())).isNull());
    }

    // A strip is the scan sampled bilinearly along the line, paper white beyond the scan's edges: a
    // line set straight, turned, or running off the scan on either side, enlarged and not.
    void lineStripsSampleTheScan_data() {
        QTest::addColumn<double>("degrees");
        QTest::addColumn<QPointF>("foot");
        QTest::addColumn<double>("scale");
        QTest::newRow("straight") << 0.0 << QPointF(20, 60) << 2.0;
        QTest::newRow("turned") << 1.3 << QPointF(20.4, 60.7) << 1.7;
        QTest::newRow("turned the other way, at the scan's size") << -0.8 << QPointF(15.25, 70.5) << 1.0;
        QTest::newRow("off the scan's left and top") << 0.5 << QPointF(-7.3, 12.6) << 2.5;
        QTest::newRow("off the scan's right and foot") << -1.1 << QPointF(90.6, 118.2) << 1.5;
    }
    void lineStripsSampleTheScan() {
        QFETCH(double, degrees);
        QFETCH(QPointF, foot);
        QFETCH(double, scale);
        // A scan of fine detail: every pixel differs from its neighbours.
        QImage scan(160, 120, QImage::Format_Grayscale8);
        for (int y = 0; y < scan.height(); ++y)
            for (int x = 0; x < scan.width(); ++x)
                scan.scanLine(y)[x] = uchar((x * 37 + y * 91 + (x * y) % 29) % 256);
        const double a = qDegreesToRadians(degrees);
        PrintedLines::Place place;
        place.foot = foot;
        place.along = QPointF(std::cos(a), std::sin(a));
        place.down = QPointF(-std::sin(a), std::cos(a));
        place.pitch = 12;
        place.width = 110;
        const LineImage::Strip s = LineImage::cut(scan, place, 0, scale);
        QCOMPARE(s.image.width(), int(place.width * 0.985 * scale));
        auto at = [&](int x, int y) -> double {
            return x < 0 || y < 0 || x >= scan.width() || y >= scan.height() ? 255.0
                                                                             : scan.constScanLine(y)[x];
        };
        const QPointF origin = place.foot - place.down * (1.04 * place.pitch);
        int worst = 0;
        for (int y = 0; y < s.image.height(); ++y)
            for (int x = 0; x < s.image.width(); ++x) {
                const QPointF q = origin + place.down * (y / scale) + place.along * (x / scale);
                const int x0 = int(std::floor(q.x())), y0 = int(std::floor(q.y()));
                const double fx = q.x() - x0, fy = q.y() - y0;
                const double want = (at(x0, y0) * (1 - fx) + at(x0 + 1, y0) * fx) * (1 - fy) +
                                    (at(x0, y0 + 1) * (1 - fx) + at(x0 + 1, y0 + 1) * fx) * fy;
                worst = std::max(worst, std::abs(s.image.constScanLine(y)[x] - int(want + 0.5)));
            }
        QVERIFY2(worst <= 1, qPrintable(QStringLiteral("off by %1 levels").arg(worst)));
    }

    // Two neighbouring letters changing places count as one step; counted letter by letter,
    // MARSDEN and AMRSDEN would differ by two.
    void distanceCountsASwapOnce() {
        QCOMPARE(
            FieldCompare::distance(QStringLiteral("MARSDEN"), QStringLiteral("AMRSDEN"), FieldKind::Name), 1);
        QCOMPARE(FieldCompare::distance(QStringLiteral("Fanny"), QStringLiteral("Fanny"), FieldKind::Name),
                 0);
    }

    // The job over a reader that disagrees with everything: from a given entry on, one report an
    // entry, and cancelled as soon as asked.
    void jobFromEntryProgressAndCancel() {
        DrawnPage page;
        draw(page, QStringLiteral("1866B3-0244"));
        std::atomic<int> asked{0};
        FieldReaderFactory scripted = [&asked] { return std::make_unique<ScriptedReader>(&asked); };
        {
            PageReading job(inputOf(page, page.scan), scripted);
            const QVector<PrintedLines::Place> places = job.places();
            QVERIFY(places.size() > 40);
            const int from = places[places.size() / 2].line;
            int reports = 0, lastDone = 0;
            job.setThreads(3);
            job.setProgress([&](const EntryRead &e, int done, int total) {
                ++reports;
                lastDone = done;
                QVERIFY(e.line >= from);
                QVERIFY(done <= total);
            });
            const PageReadingResult r = job.run(from);
            QCOMPARE(reports, int(places.size() - places.size() / 2));
            QCOMPARE(lastDone, reports);
            // Every field disagrees: not a page read at all.
            QCOMPARE(r.status, PageReadingResult::Status::Unreadable);
            QVERIFY(r.doubts.isEmpty());
        }
        {
            PageReading job(inputOf(page, page.scan), scripted);
            job.setThreads(2);
            std::atomic<int> seen{0};
            job.setProgress([&](const EntryRead &, int, int) {
                if (++seen == 5)
                    job.cancel();
            });
            const PageReadingResult r = job.run();
            QCOMPARE(r.status, PageReadingResult::Status::Cancelled);
            QVERIFY(seen < int(job.places().size()));
        }
        {
            // Cancelled from outside (the window's runner) in the middle of an entry: no field is
            // read after, not even the rest of that entry's.
            PageReading job(inputOf(page, page.scan), scripted);
            job.setThreads(1);
            const int before = asked;
            job.setCancelCheck([&] { return asked - before >= 2; });
            const PageReadingResult r = job.run();
            QCOMPARE(r.status, PageReadingResult::Status::Cancelled);
            QCOMPARE(asked - before, 2);
        }
    }

    // A reading from the command line starts a reader on every core it may use (one a thread), not
    // every core but one: on two cores that was half of them.
    void jobReadsOnEveryCoreByDefault() {
        DrawnPage page;
        draw(page, QStringLiteral("1866B3-0244"));
        std::atomic<int> asked{0}, readers{0};
        PageReading job(inputOf(page, page.scan), [&] {
            ++readers;
            return std::make_unique<ScriptedReader>(&asked);
        });
        QVERIFY(job.places().size() > 40);
        job.run();
        QCOMPARE(readers.load(), std::min(QThread::idealThreadCount(), int(job.places().size())));
    }

    // Beside the window a core is left for it only where more than two exist.
    void threadsBesideWindow_data() {
        QTest::addColumn<int>("cores");
        QTest::addColumn<int>("threads");
        QTest::newRow("one") << 1 << 1;
        QTest::newRow("two") << 2 << 2;
        QTest::newRow("three") << 3 << 2;
        QTest::newRow("eight") << 8 << 7;
        QTest::newRow("unknown") << 0 << 1;
    }
    void threadsBesideWindow() {
        QFETCH(int, cores);
        QFETCH(int, threads);
        QCOMPARE(PageReading::besideWindow(cores), threads);
    }

    // A page that prints a surname once, its next entries set in under it: a surname typed anew
    // on one of those (a letter doubled) is doubtful by the layout alone, and the entry after it,
    // typed rightly, is not.
    void surnameTypedAnewWhereThePrintGoesOn() {
        DrawnPage page;
        draw(page, QStringLiteral("1866B3-0244"), true);
        const Transcription &printed = *page.calibrated.model;
        auto previous = [&](int line) {
            int k = line - 1;
            while (k >= 1 && printed.at(k).EntryNo <= 0)
                --k;
            return k;
        };
        int line = 0;
        for (int k = 1; k <= printed.LineCount && line == 0; ++k) {
            const int next = k + 1, before = previous(k);
            if (printed.at(k).EntryNo > 0 && before > 0 && printed.at(next).EntryNo > 0 &&
                printed.at(before).Surname == printed.at(k).Surname &&
                printed.at(next).Surname == printed.at(k).Surname && previous(before) > 0 &&
                printed.at(previous(before)).Surname != printed.at(k).Surname)
                line = k; // the second of three or more entries of one surname
        }
        QVERIFY(line > 0);
        auto typed = std::make_shared<Transcription>(printed);
        QString &surname = typed->lines[line].Surname;
        const QString right = surname;
        surname.insert(2, surname[2]);
        PageReadingInput in = inputOf(page, page.scan);
        in.model = typed;
        PageReading job(in, [&] { return std::make_unique<PrintReader>(page.calibrated.model); });
        job.setThreads(2);
        const PageReadingResult r = job.run();
        QCOMPARE(r.status, PageReadingResult::Status::Read);
        QCOMPARE(r.doubts.size(), 1);
        QCOMPARE(r.doubts[0].line, line);
        QCOMPARE(r.doubts[0].fields.size(), 1);
        QCOMPARE(r.doubts[0].fields[0].field, PrintedFields::Field::Surname);
        QCOMPARE(r.doubts[0].fields[0].read, right);
    }

    // A reader that misreads one word alike wherever the page prints it (a doubled letter read
    // once), or one letter alike in many words (a worn capital H read as I): the same difference on
    // several entries is the print's and marks none of them, while a typing error beside them,
    // read surely, is marked; so when each word also has another letter misread, its own.
    void repeatedMisreadingsAreThePrints_data() {
        QTest::addColumn<int>("kind");
        QTest::newRow("one word misread alike") << 0;
        QTest::newRow("one letter misread alike in many words") << 1;
        QTest::newRow("one letter misread alike, and its last") << 2;
    }
    void repeatedMisreadingsAreThePrints() {
        QFETCH(int, kind);
        DrawnPage page;
        draw(page, QStringLiteral("1866B3-0244"));
        const Transcription &printed = *page.calibrated.model;
        // The district printed most often, and the letter most names hold.
        const QList<int> common = linesOfCommonestDistrict(printed);
        QVERIFY(common.size() >= 2);
        const QString word = printed.at(common[0]).District;
        const QString misreadWord = word.left(1) + word.mid(2); // its second letter lost
        auto misread = [&](const QString &text) {
            if (kind == 0)
                return text == word ? misreadWord : text;
            QString t = text;
            const qsizetype e = t.indexOf(QLatin1Char('e'));
            if (e >= 0)
                t[e] = QLatin1Char('c');
            if (kind == 2 && e >= 0 && e + 1 < t.size() && t.back().isLetter())
                t.back() = t.back() == QLatin1Char('x') ? QLatin1Char('z') : QLatin1Char('x');
            return t;
        };
        // One typing error elsewhere: a district's first letter changed.
        auto typed = std::make_shared<Transcription>(printed);
        int line = 0;
        for (int k = 1; k <= printed.LineCount && line == 0; ++k)
            if (printed.at(k).EntryNo > 0 && printed.at(k).District != word &&
                printed.at(k).District.size() > 3 && !printed.at(k).District.contains(QLatin1Char('e')) &&
                !printed.at(k).District.startsWith(QLatin1Char('W')))
                line = k;
        QVERIFY(line > 0);
        typed->lines[line].District[0] = QLatin1Char('W');
        PageReadingInput in = inputOf(page, page.scan);
        in.model = typed;
        PageReading job(in, [&] { return std::make_unique<PrintReader>(page.calibrated.model, misread); });
        job.setThreads(2);
        const PageReadingResult r = job.run();
        QCOMPARE(r.status, PageReadingResult::Status::Read);
        QCOMPARE(r.doubts.size(), 1);
        QCOMPARE(r.doubts[0].line, line);
        QCOMPARE(r.doubts[0].fields.size(), 1);
        QCOMPARE(r.doubts[0].fields[0].field, PrintedFields::Field::District);
    }

    // An engine's slip on one letter of one entry: looked at again larger, the field reads as typed
    // and is not marked; a slip the engine makes at both sizes is believed. A typing error elsewhere
    // is marked either way.
    void aSlipGoneAtASecondLookIsNotMarked_data() {
        QTest::addColumn<bool>("goneLarger");
        QTest::newRow("read as typed larger") << true;
        QTest::newRow("read alike larger") << false;
    }
    void aSlipGoneAtASecondLookIsNotMarked() {
        QFETCH(bool, goneLarger);
        DrawnPage page;
        draw(page, QStringLiteral("1866B3-0244"));
        const Transcription &printed = *page.calibrated.model;
        QList<int> lines;
        for (int k = 1; k <= printed.LineCount && lines.size() < 2; ++k)
            if (printed.at(k).EntryNo > 0 && printed.at(k).District.size() > 4 &&
                (lines.isEmpty() || printed.at(k).District != printed.at(lines[0]).District))
                lines << k;
        QVERIFY(lines.size() == 2);
        const int slipped = lines[0], mistyped = lines[1];
        struct SizeSlipReader : PrintReader {
            SizeSlipReader(std::shared_ptr<const Transcription> p, int line, bool gone)
                : PrintReader(std::move(p)), line_(line), gone_(gone) {}
            FieldText read(const QImage &crop, FieldKind kind) override {
                FieldText t = PrintReader::read(crop, kind);
                const bool larger = crop.text(QStringLiteral("look")) == QLatin1String("2");
                if (crop.text(QStringLiteral("entry")).toInt() == line_ &&
                    PrintedFields::Field(crop.text(QStringLiteral("field")).toInt()) ==
                        PrintedFields::Field::District &&
                    !(larger && gone_))
                    t.text[1] = t.text[1] == QLatin1Char('x') ? QLatin1Char('y') : QLatin1Char('x');
                return t;
            }
            int line_;
            bool gone_;
        };
        auto typed = std::make_shared<Transcription>(printed);
        typed->lines[mistyped].District[0] =
            typed->lines[mistyped].District[0] == QLatin1Char('W') ? QLatin1Char('V') : QLatin1Char('W');
        PageReadingInput in = inputOf(page, page.scan);
        in.model = typed;
        PageReading job(
            in, [&] { return std::make_unique<SizeSlipReader>(page.calibrated.model, slipped, goneLarger); });
        job.setThreads(2);
        const PageReadingResult r = job.run();
        QCOMPARE(r.status, PageReadingResult::Status::Read);
        QSet<int> marked;
        for (const EntryDoubt &d : r.doubts)
            marked << d.line;
        QCOMPARE(marked, goneLarger ? QSet<int>{mistyped} : (QSet<int>{slipped, mistyped}));
    }

    // The reader asked first for the text alone (no other characters seen at each, which costs it a
    // tenth of its work), and for the whole reading only where that text differs from the typing:
    // the difference is then weighed by what else it saw (here the typed letter, almost as strongly,
    // so nothing is marked), and no agreeing field is read twice.
    void otherCharactersAskedForOnlyWhereTheTextDiffers() {
        DrawnPage page;
        draw(page, QStringLiteral("1866B3-0244"));
        const Transcription &printed = *page.calibrated.model;
        auto typed = std::make_shared<Transcription>(printed);
        QList<int> slips;
        for (int k = 1; k <= printed.LineCount && slips.size() < 2; ++k)
            if (printed.at(k).EntryNo > 0 && printed.at(k).District.size() > 3 &&
                !printed.at(k).District.startsWith(QLatin1Char('W')))
                slips << k;
        QCOMPARE(slips.size(), 2);
        for (int k : slips)
            typed->lines[k].District[0] = QLatin1Char('W');
        struct Asked {
            std::mutex lock;
            QList<QPair<int, int>> whole; // entry, field
        } asked;
        class TextFirst : public PrintReader {
        public:
            TextFirst(std::shared_ptr<const Transcription> printed, Asked *asked)
                : PrintReader(std::move(printed)), asked_(asked) {}
            FieldText readText(const QImage &crop, FieldKind kind) override {
                FieldText t = PrintReader::read(crop, kind);
                t.choicesLeftOut = true;
                return t;
            }
            FieldText read(const QImage &crop, FieldKind kind) override {
                {
                    std::lock_guard<std::mutex> hold(asked_->lock);
                    asked_->whole << qMakePair(crop.text(QStringLiteral("entry")).toInt(),
                                               crop.text(QStringLiteral("field")).toInt());
                }
                FieldText t = PrintReader::read(crop, kind);
                t.choices = QVector<QVector<CharChoice>>(t.text.size(), {CharChoice{QLatin1Char('W'), 90}});
                return t;
            }

        private:
            Asked *asked_;
        };
        PageReadingInput in = inputOf(page, page.scan);
        in.model = typed;
        PageReading job(in, [&] { return std::make_unique<TextFirst>(page.calibrated.model, &asked); });
        job.setThreads(2);
        const PageReadingResult r = job.run();
        QCOMPARE(r.status, PageReadingResult::Status::Read);
        QVERIFY2(r.doubts.isEmpty(), "a difference weighed without the other characters seen");
        std::sort(asked.whole.begin(), asked.whole.end());
        const int district = int(PrintedFields::Field::District);
        QCOMPARE(asked.whole, (QList<QPair<int, int>>{{slips[0], district}, {slips[1], district}}));
    }

    // Three typing slips of the same two letters swapped, each in another forename ("Mray",
    // "Sraah", "Chrales"): the swaps are the typist's, however alike, and each entry is marked.
    void lettersSwappedAlikeInThreeWords() {
        DrawnPage page;
        draw(page, QStringLiteral("1866B3-0244"));
        const Transcription &printed = *page.calibrated.model;
        auto typed = std::make_shared<Transcription>(printed);
        QSet<int> slipped;
        QSet<QString> words;
        for (int k = 1; k <= printed.LineCount && slipped.size() < 3; ++k) {
            const QString f = printed.at(k).Forenames;
            const qsizetype at = f.indexOf(QStringLiteral("ar"));
            if (printed.at(k).EntryNo < 1 || at < 0 || words.contains(f) || f.contains(QStringLiteral("ra")))
                continue;
            words.insert(f);
            typed->lines[k].Forenames.replace(at, 2, QStringLiteral("ra"));
            slipped.insert(k);
        }
        QCOMPARE(slipped.size(), 3);
        PageReadingInput in = inputOf(page, page.scan);
        in.model = typed;
        PageReading job(in, [&] { return std::make_unique<PrintReader>(page.calibrated.model); });
        job.setThreads(2);
        const PageReadingResult r = job.run();
        QCOMPARE(r.status, PageReadingResult::Status::Read);
        QSet<int> marked;
        for (const EntryDoubt &d : r.doubts)
            marked.insert(d.line);
        QCOMPARE(marked, slipped);
    }

    // The typist slipping alike on two entries ("Hul" for "Hull" twice) where the page prints the
    // word, read rightly, on others: both are marked (three slips alike would be the print's).
    void theSameSlipTwiceOnAWordReadRightlyElsewhere() {
        DrawnPage page;
        draw(page, QStringLiteral("1866B3-0244"));
        const Transcription &printed = *page.calibrated.model;
        const QList<int> lines = linesOfCommonestDistrict(printed);
        QVERIFY(lines.size() >= 3);
        auto typed = std::make_shared<Transcription>(printed);
        for (int k : {lines[0], lines[1]})
            typed->lines[k].District.chop(1);
        PageReadingInput in = inputOf(page, page.scan);
        in.model = typed;
        PageReading job(in, [&] { return std::make_unique<PrintReader>(page.calibrated.model); });
        job.setThreads(2);
        const PageReadingResult r = job.run();
        QCOMPARE(r.status, PageReadingResult::Status::Read);
        QCOMPARE(r.doubts.size(), 2);
        QSet<int> marked{r.doubts[0].line, r.doubts[1].line};
        QCOMPARE(marked, (QSet<int>{lines[0], lines[1]}));
    }

    // A field the reader reads as unrelated text on a large share of the page's entries (a rule
    // through it, a face it does not know): its differences are no sure sign, and the report says
    // so instead of marking them; a slip typed in another field is still marked.
    void aFieldReadPoorlyIsNotMarked() {
        DrawnPage page;
        draw(page, QStringLiteral("1866B3-0244"));
        const Transcription &printed = *page.calibrated.model;
        QSet<QString> districts;
        for (int k = 1; k <= printed.LineCount; ++k)
            if (printed.at(k).EntryNo > 0)
                districts.insert(printed.at(k).District);
        std::atomic<int> n{0};
        auto misread = [&](const QString &text) { // every other district read as something else altogether
            return districts.contains(text) && ++n % 2 == 0 ? QStringLiteral("Qxwvkj") : text;
        };
        auto typed = std::make_shared<Transcription>(printed);
        int line = 0;
        for (int k = 1; k <= printed.LineCount && line == 0; ++k)
            if (printed.at(k).EntryNo > 0 && printed.at(k).PageRef.size() >= 2)
                line = k;
        QVERIFY(line > 0);
        QString &ref = typed->lines[line].PageRef;
        ref[0] = ref[0] == QLatin1Char('7') ? QLatin1Char('3') : QLatin1Char('7');
        PageReadingInput in = inputOf(page, page.scan);
        in.model = typed;
        PageReading job(in, [&] { return std::make_unique<PrintReader>(page.calibrated.model, misread); });
        job.setThreads(1);
        const PageReadingResult r = job.run();
        QCOMPARE(r.status, PageReadingResult::Status::Read);
        QCOMPARE(r.doubts.size(), 1);
        QCOMPARE(r.doubts[0].line, line);
        QCOMPARE(r.notes.size(), 1);
        QVERIFY2(r.notes[0].contains(QStringLiteral("district")), qPrintable(r.notes[0]));
        QVERIFY(ReadingReport::lines(r, *typed, QString()).contains(QStringLiteral("    ") + r.notes[0]));
    }

    // A transcription with most of its fields typed a letter off: not a page the reader cannot
    // read, but one whose differences are all listed.
    void aTranscriptionMostlyTypedWrongIsListed() {
        DrawnPage page;
        draw(page, QStringLiteral("1866B3-0244"));
        const Transcription &printed = *page.calibrated.model;
        auto typed = std::make_shared<Transcription>(printed);
        int entries = 0;
        for (int k = 1; k <= printed.LineCount; ++k) {
            TransLine &t = typed->lines[k];
            if (t.EntryNo <= 0)
                continue;
            ++entries;
            const QChar extra = QLatin1Char(char('a' + k % 26));
            t.Forenames += extra;
            t.District += extra;
            t.PageRef += QString::number(k % 10);
        }
        PageReadingInput in = inputOf(page, page.scan);
        in.model = typed;
        PageReading job(in, [&] { return std::make_unique<PrintReader>(page.calibrated.model); });
        job.setThreads(2);
        const PageReadingResult r = job.run();
        QCOMPARE(r.status, PageReadingResult::Status::Read);
        QVERIFY2(r.doubts.size() >= int(job.places().size()) * 9 / 10,
                 qPrintable(QString::number(r.doubts.size())));
        QVERIFY(r.notes.isEmpty());
    }

    // Which entries count as not read, and why, from what was read of each field: "r" read surely
    // and agreeing, "d" read surely and differing, "u" read unsurely, "b" read as nothing, "q"
    // typed with a query; "s" and "i" a surname compared with the one the print heads the group
    // with above, agreeing and differing (no reading of the entry's own print).
    void entriesNotRead_data() {
        QTest::addColumn<bool>("printFound");
        QTest::addColumn<QString>("fields");
        QTest::addColumn<int>("why"); // -1: read
        using W = EntryNotRead::Why;
        QTest::newRow("every field read") << true << "rrrrr" << -1;
        QTest::newRow("no print on its line") << false << "" << int(W::NoPrint);
        QTest::newRow("most fields read as nothing") << true << "rbbbu" << int(W::Blank);
        QTest::newRow("most read as nothing, one surely differing") << true << "dbbbb" << -1;
        QTest::newRow("one field read surely, the rest unsurely") << true << "ruuuu" << -1;
        QTest::newRow("every field read unsurely") << true << "uuuuu" << int(W::Unsure);
        QTest::newRow("unsure, two read as nothing") << true << "uuubb" << int(W::Unsure);
        QTest::newRow("every field typed with a query") << true << "qqqqq" << -1;
        QTest::newRow("read unsurely but the queried") << true << "uuqqq" << int(W::Unsure);
        QTest::newRow("unsure, the surname the group's") << true << "suuuu" << int(W::Unsure);
        QTest::newRow("as nothing, the surname the group's") << true << "sbbbu" << int(W::Blank);
        QTest::newRow("unsure, the surname not the group's") << true << "iuuuu" << -1;
        QTest::newRow("one read surely, the surname the group's") << true << "sruuu" << -1;
    }
    void entriesNotRead() {
        QFETCH(bool, printFound);
        QFETCH(QString, fields);
        QFETCH(int, why);
        EntryRead e;
        e.line = 7;
        e.read = printFound;
        for (const QChar c : fields) {
            FieldRead r;
            r.field = PrintedFields::Field::District;
            r.typed = c == QLatin1Char('q') ? QStringLiteral("Leeds?") : QStringLiteral("Leeds");
            r.read = c == QLatin1Char('b')   ? QString()
                     : c == QLatin1Char('d') ? QStringLiteral("Leek")
                                             : r.typed;
            r.inferred = c == QLatin1Char('s') || c == QLatin1Char('i');
            r.compared = c == QLatin1Char('r') || c == QLatin1Char('d') || r.inferred;
            r.agrees = c != QLatin1Char('d') && c != QLatin1Char('i');
            e.fields << r;
        }
        // The entries the calibration left off, named only as far as the reading was asked for.
        const QVector<PrintedLines::LeftOut> left{{3, PrintedLines::LeftOut::Why::NoColumn},
                                                  {9, PrintedLines::LeftOut::Why::OffScan}};
        const QVector<EntryNotRead> got = ::entriesNotRead(left, {e}, [](int line) { return line >= 5; });
        QVector<EntryNotRead> expected{{9, EntryNotRead::Why::OffScan}};
        if (why >= 0)
            expected.insert(0, EntryNotRead{7, EntryNotRead::Why(why)});
        QCOMPARE(got.size(), expected.size());
        for (int i = 0; i < got.size(); ++i) {
            QCOMPARE(got[i].line, expected[i].line);
            QCOMPARE(int(got[i].why), int(expected[i].why));
        }
    }

    // No entry is dropped unsaid: those lined up outside the scan (its foot cut off), those whose
    // line shows no print, and those none of whose fields reads surely are counted and named, by
    // why, in the report and the footer; so are the fields not read surely of the entries read.
    void everyEntryNotReadIsNamed() {
        DrawnPage page;
        draw(page, QStringLiteral("1866B3-0244"));
        PageReadingInput in = inputOf(page, page.scan);
        const QVector<PrintedLines::Place> all = PageReading(in, {}).places();
        QVERIFY(all.size() > 20);
        // The scan cut off above the foot of the first column's last two entries.
        const PrintedLines::Place &cut = all[all.size() / 3 - 2];
        QImage scan = page.scan.copy(0, 0, page.scan.width(), int(cut.foot.y() - 0.5 * cut.pitch));
        in.scan = scan;
        in.view.imageSize = scan.size();
        QVector<PrintedLines::Place> placed = PageReading(in, {}).places();
        QVERIFY(placed.size() < all.size());
        // The print of two entries rubbed out; the reader unsure of every field of a third, and of the
        // volume alone of a fourth.
        QPainter paint(&in.scan);
        for (const int k : {1, 2}) {
            const PrintedLines::Place &p = placed[k];
            paint.fillRect(QRectF(p.foot.x() - 2, p.foot.y() - 1.2 * p.pitch, p.width, 1.4 * p.pitch),
                           Qt::white);
        }
        paint.end();
        const int unsure = placed[5].line, volumeUnsure = placed[8].line;
        PageReading job(in, [&] {
            return std::make_unique<PrintReader>(
                page.calibrated.model, std::function<QString(const QString &)>{},
                [&](int line, PrintedFields::Field f) {
                    return line == unsure || (line == volumeUnsure && f == PrintedFields::Field::Volume) ? 40
                                                                                                         : 99;
                });
        });
        job.setThreads(2);
        const PageReadingResult r = job.run();
        QCOMPARE(r.status, PageReadingResult::Status::Read);
        int entries = 0;
        for (int k = 1; k <= in.model->LineCount; ++k)
            entries += in.model->at(k).EntryNo >= 1 ? 1 : 0;
        QCOMPARE(r.total, entries);
        QMap<EntryNotRead::Why, QList<int>> why;
        for (const EntryNotRead &e : r.notRead)
            why[e.why] << e.line;
        QCOMPARE(why.value(EntryNotRead::Why::OffScan).size(), int(all.size() - placed.size()));
        QCOMPARE(why.value(EntryNotRead::Why::NoPrint), (QList<int>{placed[1].line, placed[2].line}));
        QCOMPARE(why.value(EntryNotRead::Why::Unsure), QList<int>{unsure});
        QCOMPARE(r.readable, r.total - int(r.notRead.size()));
        const QStringList report = ReadingReport::lines(r, *in.model, QString());
        const QString text = report.join(QLatin1Char('\n'));
        QVERIFY2(text.contains(QStringLiteral("Page read: %1 of %2 entries; %3 not read")
                                   .arg(r.readable)
                                   .arg(r.total)
                                   .arg(r.notRead.size())),
                 qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("no print found on their line: lines %1").arg(placed[1].line)),
                 qPrintable(text));
        QVERIFY2(
            text.contains(QStringLiteral("print too small or worn to read surely: line %1 (").arg(unsure)),
            qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("lined up outside the scan: lines ")), qPrintable(text));
        // The one field of an entry read that was not read surely is named, and only it.
        QCOMPARE(r.unsureFields.keys(), QList<PrintedFields::Field>{PrintedFields::Field::Volume});
        QCOMPARE(r.unsureFields.value(PrintedFields::Field::Volume), QList<int>{volumeUnsure});
        QVERIFY2(text.contains(QStringLiteral("Not compared: 1 field of the entries read")),
                 qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("%1: line %2 (")
                                   .arg(PrintedFields::fieldName(PrintedFields::Field::Volume, *in.model))
                                   .arg(volumeUnsure)),
                 qPrintable(text));
        // Nothing not read is listed as doubtful.
        for (const EntryDoubt &d : r.doubts)
            for (const EntryNotRead &e : r.notRead)
                QVERIFY(d.line != e.line);
        const QString footer = PageReadingRun::outcomeText(r);
        QVERIFY2(footer.startsWith(QStringLiteral("Page read: %1 of %2 entries; %3 not read")
                                       .arg(r.readable)
                                       .arg(r.total)
                                       .arg(r.notRead.size())),
                 qPrintable(footer));
    }

    // A field read below the bar (48 %) as a word the page prints and reads surely elsewhere, typed
    // a slip away from it on this entry alone: doubtful. Read so on an entry typed rightly: not.
    void anUnsureReadingOfAWordThePageReadsElsewhere() {
        DrawnPage page;
        draw(page, QStringLiteral("1866B3-0244"));
        const Transcription &printed = *page.calibrated.model;
        const QList<int> lines = linesOfCommonestDistrict(printed, 5);
        QVERIFY(lines.size() >= 3);
        const QString word = printed.at(lines[0]).District;
        auto typed = std::make_shared<Transcription>(printed);
        typed->lines[lines[0]].District[2] = QLatin1Char('m');
        const QSet<int> unsure{lines[0], lines[1]};
        auto confidence = [&](int line, PrintedFields::Field f) {
            return f == PrintedFields::Field::District && unsure.contains(line) ? 48 : 99;
        };
        PageReadingInput in = inputOf(page, page.scan);
        in.model = typed;
        PageReading job(
            in, [&] { return std::make_unique<PrintReader>(page.calibrated.model, nullptr, confidence); });
        job.setThreads(2);
        const PageReadingResult r = job.run();
        QCOMPARE(r.status, PageReadingResult::Status::Read);
        QCOMPARE(r.doubts.size(), 1);
        QCOMPARE(r.doubts[0].line, lines[0]);
        QCOMPARE(r.doubts[0].fields[0].read, word);
    }

    // A page number read below the bar with a figure lost reads as another number the page prints
    // and reads surely elsewhere; typed rightly, the entry is not doubtful for it (a number is no
    // word the reader can be told by).
    void anUnsureNumberReadAsAnotherThePagePrints() {
        DrawnPage page;
        draw(page, QStringLiteral("1866B3-0244"));
        auto typed = std::make_shared<Transcription>(*page.calibrated.model);
        QList<int> entries;
        for (int k = 1; k <= typed->LineCount && entries.size() < 4; ++k)
            if (typed->at(k).EntryNo >= 1)
                entries << k;
        QCOMPARE(entries.size(), 4);
        const int a = entries[1], b = entries[3];
        typed->lines[a].PageRef = QStringLiteral("739");
        typed->lines[b].PageRef = QStringLiteral("79");
        // The reader sees the print as typed, but for the first entry's page: its middle figure lost.
        auto seen = std::make_shared<Transcription>(*typed);
        seen->lines[a].PageRef = QStringLiteral("79");
        auto confidence = [&](int line, PrintedFields::Field f) {
            return f == PrintedFields::Field::PageRef && line == a ? 48 : 99;
        };
        PageReadingInput in = inputOf(page, page.scan);
        in.model = typed;
        PageReading job(in, [&] { return std::make_unique<PrintReader>(seen, nullptr, confidence); });
        job.setThreads(2);
        const PageReadingResult r = job.run();
        QCOMPARE(r.status, PageReadingResult::Status::Read);
        for (const EntryDoubt &d : r.doubts)
            QVERIFY2(d.line != a, qPrintable(d.fields.value(0).read));
        QVERIFY(r.unsureFields.value(PrintedFields::Field::PageRef).contains(a));
    }

    // A page that prints each surname once, on a line of its own above its entries, lined up by the
    // lines found on it (`--check --scan`): a surname mistyped on an entry within its group makes the
    // typing start a group the print carries on, without a heading. That entry alone is doubtful,
    // its surname read as the one above, and every entry below it is read on its own printed line.
    void surnameMistypedWithinItsGroup_data() {
        QTest::addColumn<int>("slip");      // 0: none; 1: the second entry of a group; 2: a group's last
        QTest::addColumn<bool>("headings"); // the surname headings read
        QTest::newRow("as printed") << 0 << true;
        QTest::newRow("within its group") << 1 << true;
        QTest::newRow("the last of its group") << 2 << true;
        // The group's surname as typed at its heading stands for the print's.
        QTest::newRow("within its group, the headings not read") << 1 << false;
    }
    void surnameMistypedWithinItsGroup() {
        QFETCH(int, slip);
        QFETCH(bool, headings);
        QTemporaryDir dir;
        SamplePages::Result made;
        QString error;
        Options options;
        options.small = true;
        QVERIFY2(makeSample(sampleNamed(QStringLiteral("1995B-0123")), options, dir.path(), &made, &error),
                 qPrintable(error));
        const SamplePages::Truth truth = readTruth(made.truthPath);
        const Calibrated printed = calibrate(made, truth, 1);
        QVERIFY(printed.ok && printed.layout.SurnameOwnLine);
        const Transcription &p = *printed.model;
        QHash<int, int> column;
        for (const SamplePages::TruthRow &r : truth.rows)
            column.insert(r.line, r.column);
        const int line = slip > 0 ? entryWithinGroup(p, truth, slip == 2) : 0;
        QVERIFY(slip == 0 || line > 0);
        Transcription typed = p;
        if (line > 0)
            typed.lines[line].Surname.insert(2, typed.at(line).Surname[2]); // a letter doubled
        const PlaceReader reader(printed.model, printed.layout, truth, headings);
        const ScanReading::Outcome out = ScanReading::read(
            made.scanPath, typed, History(), [&] { return std::make_unique<PlaceReader>(reader); }, 2);
        QVERIFY2(out.calibratedBy.contains(QStringLiteral("lines found")), qPrintable(out.result.message));
        QCOMPARE(out.result.status, PageReadingResult::Status::Read);
        QStringList doubtful;
        for (const EntryDoubt &d : out.result.doubts)
            doubtful << QString::number(d.line);
        QCOMPARE(doubtful.join(QLatin1Char(' ')), line > 0 ? QString::number(line) : QString());
        if (line > 0) {
            const EntryDoubt &d = out.result.doubts.first();
            QCOMPARE(d.fields.size(), 1);
            QCOMPARE(d.fields[0].field, PrintedFields::Field::Surname);
            QCOMPARE(d.fields[0].read, p.at(line).Surname);
        }
        // Every entry of the page read, on its own line: its forenames and district as typed.
        int below = 0;
        for (const EntryRead &e : out.result.entries) {
            int agreeing = 0;
            for (const FieldRead &r : e.fields)
                agreeing += r.compared && r.agrees &&
                                    (r.field == PrintedFields::Field::Forenames ||
                                     r.field == PrintedFields::Field::District)
                                ? 1
                                : 0;
            QVERIFY2(agreeing == 2 || !column.contains(e.line), qPrintable(p.at(e.line).LineText));
            below += line > 0 && e.line > line && column.value(e.line) == column.value(line) ? 1 : 0;
        }
        QVERIFY(slip == 0 || below >= 3);
    }

    // The same page typed with one entry's structure otherwise than printed: a wrap the print lacks
    // or has, an entry typed twice or left out. The page is still lined up by the lines found, the
    // slipped entry is doubtful (the entry left out: one of its group), and every entry of its
    // column below the slip is read on its own printed line.
    void structureSlipTyped_data() {
        QTest::addColumn<QString>("slip");
        for (const char *s : {"wrap the print lacks", "wrap the typing lacks", "typed twice", "left out"})
            QTest::newRow(s) << QString::fromLatin1(s);
    }
    void structureSlipTyped() {
        QFETCH(QString, slip);
        QTemporaryDir dir;
        SamplePages::Result made;
        QString error;
        Options options;
        options.small = true;
        QVERIFY2(makeSample(sampleNamed(QStringLiteral("1995B-0123")), options, dir.path(), &made, &error),
                 qPrintable(error));
        const SamplePages::Truth truth = readTruth(made.truthPath);
        const Calibrated printed = calibrate(made, truth, 1);
        QVERIFY(printed.ok && printed.layout.SurnameOwnLine && printed.layout.ForenameWrapLen < 40);
        const Transcription &p = *printed.model;
        QHash<int, int> column;
        for (const SamplePages::TruthRow &r : truth.rows)
            column.insert(r.line, r.column);
        // The first entry of line's group.
        const auto groupOf = [&p](int line) {
            int first = line;
            while (p.at(PageGeometry::PreviousPrintedEntry(p, first)).Surname == p.at(line).Surname)
                first = PageGeometry::PreviousPrintedEntry(p, first);
            return first;
        };
        // An entry inside a group, its neighbours in its column, wrapping as asked; not in its column's
        // first group (an entry left out there leaves the column's top in doubt: the typing's first
        // entry may be the print's first or second under the heading).
        const bool wrapped = slip == QLatin1String("wrap the typing lacks");
        int line = 0;
        for (int k = 3; k < p.LineCount - 3 && line == 0; ++k) {
            const int before = PageGeometry::PreviousPrintedEntry(p, k),
                      after = PageGeometry::NextPrintedEntry(p, k);
            if (before > 0 && after > 0 && column.value(k) > 0 && column.value(before) == column.value(k) &&
                column.value(PageGeometry::NextPrintedEntry(p, after)) == column.value(k) &&
                p.at(before).Surname == p.at(k).Surname &&
                PageGeometry::Wraps(p.at(k), printed.layout) == wrapped &&
                !PageGeometry::Wraps(p.at(after), printed.layout) &&
                column.value(PageGeometry::PreviousPrintedEntry(p, groupOf(k))) == column.value(k))
                line = k;
        }
        QVERIFY(line > 0);
        const int first = groupOf(line);
        Transcription typed = p;
        int doubtful = line; // the entry that must be doubtful
        if (slip == QLatin1String("wrap the print lacks")) {
            typed.lines[line].Forenames = QString(printed.layout.ForenameWrapLen, QLatin1Char('a'));
        } else if (wrapped) {
            typed.lines[line].Forenames = typed.at(line).Forenames.left(3);
        } else if (slip == QLatin1String("typed twice")) {
            typed.lines.insert(line, typed.lines[line]);
            typed.lines.removeLast();
            ++typed.LineCount;
            doubtful = line + 1;
        } else {
            typed.lines.removeAt(line);
            typed.lines.append(TransLine());
            --typed.LineCount;
            doubtful = 0;
        }
        const int shift = typed.LineCount - p.LineCount; // typed lines below the slip against printed ones
        const PlaceReader reader(printed.model, printed.layout, truth);
        const ScanReading::Outcome out = ScanReading::read(
            made.scanPath, typed, History(), [&] { return std::make_unique<PlaceReader>(reader); }, 2);
        QVERIFY2(out.calibratedBy.contains(QStringLiteral("lines found")), qPrintable(out.result.message));
        QCOMPARE(out.result.status, PageReadingResult::Status::Read);
        QStringList lines;
        for (const EntryDoubt &d : out.result.doubts) {
            lines << QString::number(d.line);
            QVERIFY2(doubtful > 0 ? d.line == doubtful : d.line >= first && d.line <= line,
                     qPrintable(QString::number(d.line)));
        }
        QVERIFY2(!lines.isEmpty(), "no entry doubtful");
        // The column's entries below the slip read on their own lines: forenames and district as typed.
        for (const EntryRead &e : out.result.entries) {
            const int printedLine = e.line - shift;
            if (e.line <= std::max(line, doubtful) || column.value(printedLine) != column.value(line))
                continue;
            int agreeing = 0;
            for (const FieldRead &r : e.fields)
                agreeing += r.compared && r.agrees &&
                                    (r.field == PrintedFields::Field::Forenames ||
                                     r.field == PrintedFields::Field::District)
                                ? 1
                                : 0;
            QVERIFY2(agreeing == 2, qPrintable(typed.at(e.line).LineText));
        }
    }

    void notCalibrated() {
        DrawnPage page;
        draw(page, QStringLiteral("1866B3-0244"));
        PageReadingInput in = inputOf(page, page.scan);
        // A default Calibration stands for a page that was not lined up. There is no skip here
        // although the factory is Tesseract's: the job is expected to answer NotCalibrated whether
        // or not the reader could start.
        in.calibration = Calibration();
        PageReading job(in, TesseractReader::factory());
        QCOMPARE(job.run().status, PageReadingResult::Status::NotCalibrated);
    }

    // Pictures that hold no readable print where the columns were lined up: nothing is marked, and
    // one sentence says the page could not be read.
    void unreadablePages_data() {
        QTest::addColumn<QString>("kind");
        for (const char *k : {"blank", "black", "photograph", "on its side"})
            QTest::newRow(k) << QString::fromLatin1(k);
    }
    void unreadablePages() {
        QFETCH(QString, kind);
        QString why;
        // Without this skip an unreadable result could not be put down to the picture, as a reader
        // that cannot start reads nothing either.
        if (!TesseractReader::available(&why))
            QSKIP(qPrintable(why));
        DrawnPage page;
        draw(page, QStringLiteral("1866B3-0244"));
        // The bad picture has the size of the real scan, so the places from the calibration still
        // fall inside it and the reader is really given something to read there.
        QImage bad(page.scan.size(), QImage::Format_Grayscale8);
        if (kind == QLatin1String("blank")) {
            bad.fill(230);
        } else if (kind == QLatin1String("black")) {
            bad.fill(8);
        } else if (kind == QLatin1String("photograph")) {
            // Soft blobs of light and shade with grain, as a photograph has, and no print.
            QImage rgb(page.scan.size(), QImage::Format_RGB32);
            rgb.fill(QColor(120, 120, 120));
            QPainter p(&rgb);
            // The fixed seed gives the same run of random numbers each time, so a failure can be
            // repeated.
            QRandomGenerator rng(7);
            for (int i = 0; i < 300; ++i) {
                const int v = int(rng.bounded(256u));
                p.setBrush(QColor(v, v, v));
                p.setPen(Qt::NoPen);
                p.drawEllipse(QPointF(rng.bounded(rgb.width()), rng.bounded(rgb.height())),
                              20 + rng.bounded(200.0), 20 + rng.bounded(200.0));
            }
            p.end();
            bad = rgb.convertToFormat(QImage::Format_Grayscale8);
        } else {
            // Turning by 90 degrees swaps width and height, and scaled then stretches the picture
            // back to the scan's size without keeping its proportions. The print is thus both on
            // its side and distorted.
            bad = page.scan.transformed(QTransform().rotate(90)).scaled(page.scan.size());
        }
        PageReading job(inputOf(page, bad), TesseractReader::factory());
        const PageReadingResult r = job.run();
        QCOMPARE(r.status, PageReadingResult::Status::Unreadable);
        QVERIFY(r.doubts.isEmpty());
        QVERIFY(r.message.contains(QStringLiteral("could not be read")));
    }

    // No English language file where TESSDATA_PREFIX points: one clear line, and the rest of the
    // check as without the scan.
    void missingLanguageFile() {
        DrawnPage page;
        draw(page, QStringLiteral("1866B3-0244"));
        QTemporaryDir empty;
        // The variable belongs to the whole process, so its old value is kept. It is put back
        // before the first QCOMPARE below, because a failing check returns at once and would leave
        // the later tests pointed at the empty directory.
        const QByteArray before = qgetenv("TESSDATA_PREFIX");
        qputenv("TESSDATA_PREFIX", empty.path().toLocal8Bit());
        QString outText, errText;
        QTextStream out(&outText), err(&errText);
        const int status = CheckCommand::run(
            {page.made.transcriptionPath}, out, err, CheckCommand::PdfOutput{},
            CheckCommand::ScanInput{page.made.scanPath, page.dir.filePath(QStringLiteral("s.ini"))});
        if (before.isEmpty())
            qunsetenv("TESSDATA_PREFIX");
        else
            qputenv("TESSDATA_PREFIX", before);
        // The file is named once for the whole run, not once for each field that could not be
        // read.
        QCOMPARE(errText.count(QStringLiteral("eng.traineddata")), 1);
        QVERIFY(outText.contains(QStringLiteral("Print Readings")));
        QVERIFY(outText.contains(QStringLiteral("Queries")));
        // Not being able to read the scan is no finding against the transcription, so the status
        // stays Clean.
        QCOMPARE(status, int(CheckCommand::Clean));
    }

    // A settings file of another layout, which the window would empty after saying so: the check
    // from the command line only reads it, and leaves every byte as it was.
    void checkCommandLeavesOtherSettingsAlone() {
        QString why;
        if (!TesseractReader::available(&why))
            QSKIP(qPrintable(why));
        DrawnPage page;
        draw(page, QStringLiteral("1866B3-0244"));
        const QString settings = page.dir.filePath(QStringLiteral("old.ini"));
        // The line ends are CRLF on purpose of the comparison below: a settings file written back
        // with other line ends would fail it even with the same keys. Both files are opened
        // without the Text flag, so Qt translates nothing.
        const QByteArray old = "[Global]\r\nVersion=3\r\nRegVersion=A\r\n[Scan1]\r\nImageName=x.jpg\r\n";
        {
            // The inner block closes the file, which flushes it to disk before the command reads
            // it.
            QFile f(settings);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(old);
        }
        QString outText, errText;
        QTextStream out(&outText), err(&errText);
        CheckCommand::run({page.made.transcriptionPath}, out, err, CheckCommand::PdfOutput{},
                          CheckCommand::ScanInput{page.made.scanPath, settings});
        // This shows that the check got as far as lining up the scan. Otherwise an untouched
        // settings file would prove nothing, since the command might have stopped early.
        QVERIFY2(outText.contains(QStringLiteral("lines found on the page")), qPrintable(outText + errText));
        QFile f(settings);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), old);
    }

    // The whole command on a page with typing errors: they are listed, and count as findings.
    void checkCommandListsDoubtfulEntries() {
        QString why;
        if (!TesseractReader::available(&why))
            QSKIP(qPrintable(why));
        QTemporaryDir dir;
        Sample s = sampleNamed(QStringLiteral("1840D1-0031"));
        s.faultAge110 = false;
        s.typingErrorsPer100 = 6;
        Result made;
        QString error;
        QVERIFY2(makeSample(s, Options{}, dir.path(), &made, &error), qPrintable(error));
        QString outText, errText;
        QTextStream out(&outText), err(&errText);
        const int status =
            CheckCommand::run({made.transcriptionPath}, out, err, CheckCommand::PdfOutput{},
                              CheckCommand::ScanInput{made.scanPath, dir.filePath(QStringLiteral("s.ini"))});
        QVERIFY2(outText.contains(QStringLiteral("lines found on the page")), qPrintable(outText));
        // Each typing error put into the transcription must turn up in the output with its typed
        // text. Further doubts beyond these are not ruled out by the test.
        for (const TypingError &e : readErrors(made.errorsPath))
            QVERIFY2(outText.contains(QStringLiteral("typed \"%1\"").arg(e.typed)), qPrintable(e.typed));
        QCOMPARE(status, int(CheckCommand::Findings));
    }

    // A scan checked before is lined up by its record in the settings, as the window would line it
    // up, not by the lines found.
    void checkCommandUsesTheRememberedCalibration() {
        QString why;
        if (!TesseractReader::available(&why))
            QSKIP(qPrintable(why));
        QTemporaryDir dir;
        Sample s = sampleNamed(QStringLiteral("1866B3-0244"));
        s.faultOutOfOrder = false;
        s.faultQuery.clear();
        s.typingErrorsPer100 = 3;
        Options options;
        options.small = true;
        options.dpi = 200;
        Result made;
        QString error;
        QVERIFY2(makeSample(s, options, dir.path(), &made, &error), qPrintable(error));
        const Calibrated c = calibrate(made, readTruth(made.truthPath), 0.5);
        QVERIFY(c.ok);
        ScanRecord r;
        const QFileInfo scan(made.scanPath), sca(made.transcriptionPath);
        r.ImgFile = scan.fileName();
        // The directory is stored apart from the file name and ends in a slash, which absolutePath
        // does not supply.
        r.ImgFileDir = scan.absolutePath() + QLatin1Char('/');
        r.SCAFile = sca.fileName();
        r.SCAFileDir = sca.absolutePath() + QLatin1Char('/');
        r.NumColumns = c.layout.NumColumns;
        r.ScanType = c.layout.ScanType;
        r.RecNo = c.model->LineCount;
        r.LastChecked = QStringLiteral("18 Dec 2026 10:00");
        // The record's columns are numbered from 1 and there is room for six. Those the page does
        // not use are set to -1: with three columns, 1 to 3 take the calibration's values and 4 to
        // 6 get -1.
        for (int k = 1; k <= 6; ++k) {
            const bool used = k <= c.layout.NumColumns;
            r.Top[k] = used ? c.calib.ColTop[k] : -1;
            r.Left[k] = used ? c.calib.ColLeft[k] : -1;
            r.First[k] = used ? c.calib.ColFirst[k] : -1;
        }
        r.LineIncrTop = c.calib.LineIncrTop;
        r.LineIncrLeft = c.calib.LineIncrLeft;
        r.FrameFontSize = 10;
        r.BoxPerCent = 0.3f;
        r.Scale = 50;
        const QString settings = dir.filePath(QStringLiteral("s.ini"));
        {
            // The store is synced and then destroyed at the end of this block, so the record is on
            // disk and the file is no longer held when the command opens it by its path.
            SettingsStore store(settings);
            History history;
            const SaveResult saved = SaveDefaults(store, false, GlobalSettings{}, QStringLiteral("0.1.0"),
                                                  made.scanPath, r, history);
            QVERIFY2(saved.wrote && saved.error.isEmpty(), qPrintable(saved.error));
            QVERIFY(store.sync(error));
        }
        QString outText, errText;
        QTextStream out(&outText), err(&errText);
        const int status = CheckCommand::run({made.transcriptionPath}, out, err, CheckCommand::PdfOutput{},
                                             CheckCommand::ScanInput{made.scanPath, settings});
        // These words tell the two ways of lining up apart: where no record fits the scan, the
        // tests above look for "lines found on the page" instead.
        QVERIFY2(outText.contains(QStringLiteral("the calibration remembered for this scan")),
                 qPrintable(outText));
        const QList<TypingError> errors = readErrors(made.errorsPath);
        // With an empty list the loop below would pass without checking anything, so at least one
        // typing error must have been made.
        QVERIFY(!errors.isEmpty());
        for (const TypingError &e : errors)
            QVERIFY2(outText.contains(QStringLiteral("typed \"%1\"").arg(e.typed)), qPrintable(e.typed));
        QCOMPARE(status, int(CheckCommand::Findings));
    }
};

// The macro supplies main and the application object, which drawing text with QPainter and QFont
// needs. The moc file is included after it because the Q_OBJECT class is declared in this source
// file and not in a header.
QTEST_MAIN(TestPageReading)
#include "tst_pagereading.moc"
