// The page reader against typing errors put in at known places: pages of every period the sample
// maker draws, worn (blur, grain, skew, stains), each with a few typing errors in a hundred entries,
// calibrated from where their entries are really printed, once as a user lines them up at the
// starting zoom (to the screen's pixel) and once zoomed in. Reported per period: the share of the
// errors found (the entry doubtful, the field named) and the share of rightly typed entries marked
// doubtful. The floors asserted lie a little below what the reader reaches, as a guard. The line
// finder's measuring set of every kind of scan is measured the same way and reported by kind.

#include "SamplePages.h"
#include "TruthCalibration.h"

#include "pagereading/PageReading.h"
#include "pagereading/TesseractReader.h"

#include <QHash>
#include <QImageReader>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>
#include <memory>

using namespace SamplePages;
using PrintedFields::Field;

namespace {

// The field an .errors row names.
bool names(Field f, const QString &field) {
    if (field == QLatin1String("surname"))
        return f == Field::Surname || f == Field::Name;
    if (field == QLatin1String("forenames"))
        return f == Field::Forenames || f == Field::Name;
    if (field == QLatin1String("district"))
        return f == Field::District;
    if (field == QLatin1String("volume"))
        return f == Field::Volume;
    if (field == QLatin1String("page"))
        return f == Field::PageRef;
    if (field == QLatin1String("age") || field == QLatin1String("mother's maiden name") ||
        field == QLatin1String("spouse's surname"))
        return f == Field::ThirdCol;
    if (field == QLatin1String("district number"))
        return f == Field::Extra1;
    if (field == QLatin1String("entry number"))
        return f == Field::Extra3;
    return false;
}

struct Score {
    int errors = 0, found = 0, right = 0, falseMarks = 0, pages = 0;
    QStringList missed, falsely;
    void add(const Score &o) {
        errors += o.errors;
        found += o.found;
        right += o.right;
        falseMarks += o.falseMarks;
        pages += o.pages;
        missed << o.missed;
        falsely << o.falsely;
    }
    double foundShare() const { return errors ? double(found) / errors : 1.0; }
    double falseShare() const { return right ? double(falseMarks) / right : 0.0; }
};

Score measure(const Sample &sample, double zoomOf1000, PageReadingResult *out = nullptr) {
    Score score;
    QTemporaryDir dir;
    Result made;
    QString error;
    Options options;
    if (!makeSample(sample, options, dir.path(), &made, &error)) {
        qWarning("%s", qPrintable(error));
        return score;
    }
    const Truth truth = readTruth(made.truthPath);
    const double zoom = zoomOf1000 > 0 ? zoomOf1000 : 1000.0 / made.imageSize.height();
    Calibrated c = calibrate(made, truth, zoom);
    if (!c.ok)
        return score;
    QImageReader reader(made.scanPath);
    PageReadingInput in{reader.read(), c.model, c.layout, c.calib, c.view};
    PageReading job(in, TesseractReader::factory());
    const PageReadingResult result = job.run();
    if (out)
        *out = result;
    QHash<int, QList<TypingError>> errors;
    for (const TypingError &e : readErrors(made.errorsPath))
        errors[e.line] << e;
    QHash<int, const EntryDoubt *> doubts;
    for (const EntryDoubt &d : result.doubts)
        doubts.insert(d.line, &d);
    QHash<int, bool> shown;
    for (const TruthRow &r : truth.rows)
        shown.insert(r.line, true);
    score.pages = 1;
    for (const EntryRead &e : result.entries) {
        if (!shown.contains(e.line))
            continue;
        const EntryDoubt *d = doubts.value(e.line);
        auto describe = [&]() {
            QStringList f;
            for (const FieldRead &r : e.fields)
                f << QStringLiteral("%1 '%2'/'%3' %4%5")
                         .arg(PrintedFields::fieldName(r.field, *c.model), r.typed, r.read)
                         .arg(r.confidence)
                         .arg(r.agrees ? "" : " X");
            return QStringLiteral("%1 line %2: %3")
                .arg(sample.base)
                .arg(e.line)
                .arg(f.join(QStringLiteral("; ")));
        };
        if (errors.contains(e.line)) {
            for (const TypingError &te : errors[e.line]) {
                ++score.errors;
                bool named = false;
                if (d)
                    for (const FieldDoubt &f : d->fields)
                        named = named || names(f.field, te.field);
                if (named)
                    ++score.found;
                else
                    score.missed << QStringLiteral("[%1 %2->%3] ").arg(te.field, te.printed, te.typed) +
                                        describe();
            }
        } else {
            ++score.right;
            if (d) {
                ++score.falseMarks;
                score.falsely << describe();
            }
        }
    }
    return score;
}

// The pages of one period, worn in turn.
QList<Sample> pagesOf(const Sample &base, int n) {
    QList<Sample> out;
    for (int i = 0; i < n; ++i) {
        Sample s = base;
        s.seed = base.seed + 101u * quint32(i + 1);
        s.skewDegrees = (i % 2 ? -1 : 1) * (0.2 + 0.3 * i);
        s.blurRadius = i % 3 == 1 ? 1 : 0;
        s.grain = 1.0 + (i % 4) * 0.5;
        s.stains = i % 2 == 1 ? 2 : 0;
        s.faultOutOfOrder = s.faultAge110 = false;
        s.faultQuery.clear();
        s.typingErrorsPer100 = 4;
        out << s;
    }
    return out;
}

} // namespace

class TestReadingErrors : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        QString why;
        if (!TesseractReader::available(&why))
            QSKIP(qPrintable(why));
    }

    void typingErrorsFound_data() {
        QTest::addColumn<QString>("base");
        QTest::addColumn<int>("pages");
        QTest::addColumn<double>("foundFloor");
        QTest::addColumn<double>("falseCeiling");
        // Reached: every error found, no rightly typed entry marked (8 to 20 errors a period).
        QTest::newRow("1866 serif") << QStringLiteral("1866B3-0244") << 2 << 0.85 << 0.03;
        QTest::newRow("1840 fixed pitch") << QStringLiteral("1840D1-0031") << 4 << 0.85 << 0.03;
        QTest::newRow("1995 fixed pitch") << QStringLiteral("1995B-0123") << 3 << 0.85 << 0.03;
        QTest::newRow("1870 two pages") << QStringLiteral("1870B1-0005") << 1 << 0.85 << 0.03;
        // The periods of the two fixed-pitch columns from 1910, and the serif deaths with their ages.
        // Reached: every error found at both zooms, no rightly typed entry marked (9 to 20 errors a
        // period).
        QTest::newRow("1911 births") << QStringLiteral("1911B1-0101") << 2 << 0.85 << 0.03;
        QTest::newRow("1925 births") << QStringLiteral("1925B2-0202") << 2 << 0.85 << 0.03;
        QTest::newRow("1911 deaths") << QStringLiteral("1911D2-0303") << 2 << 0.85 << 0.03;
        QTest::newRow("1938 deaths") << QStringLiteral("1938D3-0404") << 2 << 0.85 << 0.03;
        QTest::newRow("1930 marriages") << QStringLiteral("1930M4-0505") << 2 << 0.85 << 0.03;
        QTest::newRow("1963 births") << QStringLiteral("1963B3-0606") << 2 << 0.85 << 0.03;
        QTest::newRow("1965 deaths") << QStringLiteral("1965D2-0707") << 2 << 0.85 << 0.03;
        QTest::newRow("1968 births") << QStringLiteral("1968B2-0808") << 2 << 0.85 << 0.03;
        QTest::newRow("1970 marriages") << QStringLiteral("1970M1-0909") << 2 << 0.85 << 0.03;
        QTest::newRow("1980 births") << QStringLiteral("1980B3-1010") << 2 << 0.85 << 0.03;
        QTest::newRow("1988 births") << QStringLiteral("1988B-1111") << 2 << 0.85 << 0.03;
        QTest::newRow("1990 deaths") << QStringLiteral("1990D-1212") << 2 << 0.85 << 0.03;
        QTest::newRow("1993 marriages") << QStringLiteral("1993M-1313") << 2 << 0.85 << 0.03;
        QTest::newRow("1996 marriages") << QStringLiteral("1996M-1414") << 2 << 0.85 << 0.03;
        QTest::newRow("1885 deaths") << QStringLiteral("1885D3-1515") << 2 << 0.85 << 0.03;
    }
    void typingErrorsFound() {
        QFETCH(QString, base);
        QFETCH(int, pages);
        QFETCH(double, foundFloor);
        QFETCH(double, falseCeiling);
        for (const double zoom : {0.0, 2.0}) {
            Score total;
            for (const Sample &s : pagesOf(sampleNamed(base), pages))
                total.add(measure(s, zoom));
            qInfo("%s %s: %d pages, %d of %d errors found (%.1f %%), %d of %d rightly typed entries marked "
                  "(%.1f %%)",
                  QTest::currentDataTag(), zoom > 0 ? "zoomed in" : "starting zoom", total.pages, total.found,
                  total.errors, 100 * total.foundShare(), total.falseMarks, total.right,
                  100 * total.falseShare());
            for (const QString &m : total.missed.mid(0, 8))
                qInfo("  missed %s", qPrintable(m));
            for (const QString &f : total.falsely.mid(0, 8))
                qInfo("  marked %s", qPrintable(f));
            QVERIFY(total.foundShare() >= foundFloor);
            QVERIFY(total.falseShare() <= falseCeiling);
        }
    }

    // The measuring set of the line finder's kinds of scan (later-period faces, low contrast, fold
    // shadows, scanner borders, short last columns, parts of a page, one page of two), each with
    // typing errors, at the starting zoom and zoomed in.
    void kindsOfScan_data() {
        QTest::addColumn<double>("zoom");
        QTest::newRow("starting zoom") << 0.0;
        QTest::newRow("zoomed in") << 2.0;
    }
    void kindsOfScan() {
        QFETCH(double, zoom);
        QHash<QString, Score> byKind;
        QStringList kinds;
        for (Sample s : pageKinds()) {
            s.typingErrorsPer100 = 4;
            if (!kinds.contains(s.kind))
                kinds << s.kind;
            byKind[s.kind].add(measure(s, zoom));
        }
        Score total;
        for (const QString &kind : kinds) {
            const Score &k = byKind[kind];
            total.add(k);
            qInfo("%s: %d pages, %d of %d errors found (%.1f %%), %d of %d rightly typed entries marked "
                  "(%.1f %%)",
                  qPrintable(kind), k.pages, k.found, k.errors, 100 * k.foundShare(), k.falseMarks, k.right,
                  100 * k.falseShare());
            for (const QString &m : k.missed.mid(0, 4))
                qInfo("  missed %s", qPrintable(m));
            for (const QString &f : k.falsely.mid(0, 4))
                qInfo("  marked %s", qPrintable(f));
        }
        qInfo("all kinds: %d of %d errors found (%.1f %%), %d of %d marked (%.1f %%)", total.found,
              total.errors, 100 * total.foundShare(), total.falseMarks, total.right,
              100 * total.falseShare());
        // Reached: 80 % found, 1.0 to 1.1 % marked at either zoom; the small print of the scans of a
        // half or a third of a page (letters four or five pixels high) and pale ink are where it
        // falls short.
        QVERIFY(total.foundShare() >= 0.75);
        QVERIFY(total.falseShare() <= 0.02);
    }
};

QTEST_MAIN(TestReadingErrors)
#include "tst_readingerrors.moc"
