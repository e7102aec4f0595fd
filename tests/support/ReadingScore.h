#pragma once

// The page reader scored against typing errors put in at known places: a drawn page calibrated from
// where its entries are really printed, read, and each error counted found when its entry is marked
// doubtful with the field named; each rightly typed entry counted marked when it is marked at all.
// Shared by the reading test's small set and the reading bench's whole measurement.

#include "SamplePages.h"
#include "TruthCalibration.h"

#include "pagereading/PageReading.h"
#include "pagereading/ReadingReport.h"
#include "pagereading/TesseractReader.h"

#include <QHash>
#include <QImageReader>
#include <QStringList>
#include <QTemporaryDir>

#include <algorithm>

namespace ReadingScore {

// The field an .errors row names.
inline bool names(PrintedFields::Field f, const QString &field) {
    using PrintedFields::Field;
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
    // Of the errors missed, those the reader says it did not read: on an entry it names as not
    // read, or in a field it names as read too unsurely to compare.
    int notRead = 0, unsure = 0;
    QStringList missed, falsely; // each with what was typed and read in every field of its entry
    // The page whose rightly typed entries were marked most, by share: the goal holds on every page.
    double worstPageShare = 0;
    QString worstPage;
    void add(const Score &o) {
        if (o.worstPageShare > worstPageShare || worstPage.isEmpty()) {
            worstPageShare = o.worstPageShare;
            worstPage = o.worstPage;
        }
        errors += o.errors;
        found += o.found;
        notRead += o.notRead;
        unsure += o.unsure;
        right += o.right;
        falseMarks += o.falseMarks;
        pages += o.pages;
        missed << o.missed;
        falsely << o.falsely;
    }
    double foundShare() const { return errors ? double(found) / errors : 1.0; }
    double falseShare() const { return right ? double(falseMarks) / right : 0.0; }
};

// One page drawn, calibrated as a user lines it up at this zoom (0: the starting zoom, the page's
// height in a thousand screen pixels), read and scored. A page that cannot be made or calibrated
// scores nothing (pages 0), with a warning.
inline Score measure(const SamplePages::Sample &sample, double zoomOf1000,
                     const SamplePages::Options &options = SamplePages::Options{}) {
    using namespace SamplePages;
    Score score;
    QTemporaryDir dir;
    Result made;
    QString error;
    if (!makeSample(sample, options, dir.path(), &made, &error)) {
        qWarning("%s", qPrintable(error));
        return score;
    }
    const Truth truth = readTruth(made.truthPath);
    const double zoom = zoomOf1000 > 0 ? zoomOf1000 : 1000.0 / made.imageSize.height();
    Calibrated c = calibrate(made, truth, zoom);
    if (!c.ok) {
        qWarning("%s: the page could not be calibrated", qPrintable(sample.base));
        return score;
    }
    QImageReader reader(made.scanPath);
    PageReadingInput in{reader.read(), c.model, c.layout, c.calib, c.view, {}, {}};
    PageReading job(in, TesseractReader::factory());
    const PageReadingResult result = job.run();
    QHash<int, QList<TypingError>> errors;
    for (const TypingError &e : readErrors(made.errorsPath))
        errors[e.line] << e;
    QHash<int, EntryNotRead::Why> notRead;
    for (const EntryNotRead &n : result.notRead)
        notRead.insert(n.line, n.why);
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
                if (named) {
                    ++score.found;
                    continue;
                }
                // Missed, and why: the entry not read, the field not read surely, or read and passed.
                QString why = QStringLiteral("read");
                if (notRead.contains(e.line)) {
                    ++score.notRead;
                    why = QStringLiteral("not read, ") + ReadingReport::whyText(notRead.value(e.line));
                } else if (std::any_of(result.unsureFields.keyBegin(), result.unsureFields.keyEnd(),
                                       [&](PrintedFields::Field f) {
                                           return names(f, te.field) &&
                                                  result.unsureFields[f].contains(e.line);
                                       })) {
                    ++score.unsure;
                    why = QStringLiteral("field not read surely");
                }
                score.missed << QStringLiteral("[%1 %2->%3; %4] ").arg(te.field, te.printed, te.typed, why) +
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
    score.worstPageShare = score.falseShare();
    score.worstPage = sample.base;
    return score;
}

// n pages of one period, worn in turn (skew, blur, grain, stains), with perHundred typing errors in
// a hundred entries and none of the sample's other faults.
inline QList<SamplePages::Sample> pagesOf(const SamplePages::Sample &base, int n, int perHundred = 4) {
    QList<SamplePages::Sample> out;
    for (int i = 0; i < n; ++i) {
        SamplePages::Sample s = base;
        s.seed = base.seed + 101u * quint32(i + 1);
        s.skewDegrees = (i % 2 ? -1 : 1) * (0.2 + 0.3 * i);
        s.blurRadius = i % 3 == 1 ? 1 : 0;
        s.grain = 1.0 + (i % 4) * 0.5;
        s.stains = i % 2 == 1 ? 2 : 0;
        s.faultOutOfOrder = s.faultAge110 = false;
        s.faultQuery.clear();
        s.typingErrorsPer100 = perHundred;
        out << s;
    }
    return out;
}

// The score as one line: pages, errors found and rightly typed entries marked, with their shares.
inline QString summary(const Score &s) {
    return QStringLiteral("%1 pages, %2 of %3 errors found (%4 %), %5 of %6 rightly typed entries marked "
                          "(%7 %; worst page %8 %, %9)")
               .arg(s.pages)
               .arg(s.found)
               .arg(s.errors)
               .arg(100 * s.foundShare(), 0, 'f', 1)
               .arg(s.falseMarks)
               .arg(s.right)
               .arg(100 * s.falseShare(), 0, 'f', 1)
               .arg(100 * s.worstPageShare, 0, 'f', 1)
               .arg(s.worstPage.isEmpty() ? QStringLiteral("none") : s.worstPage) +
           (s.errors > s.found ? QStringLiteral("; of the errors missed, %1 on entries named not read and %2 "
                                                "in fields not read surely")
                                     .arg(s.notRead)
                                     .arg(s.unsure)
                               : QString());
}

} // namespace ReadingScore
