#pragma once

// A scripted reader of a drawn page that reads by place, for the tests that check each entry is read
// on its own printed line (they compile SamplePages.cpp in).

#include "SamplePages.h"

#include "geometry/PageGeometry.h"
#include "pagereading/FieldReader.h"
#include "pagereading/PrintedFields.h"
#include "transcription/PeriodLayout.h"
#include "transcription/Transcription.h"

#include <QHash>
#include <QImage>
#include <QList>
#include <QPointF>
#include <QStringList>

#include <cmath>
#include <memory>

// Reads the page by where each crop was cut ("at"): the printed line nearest that place, by the
// truth of the drawn page, answers with what the page prints there, whichever entry the reading
// asked it for. A reading that lays an entry on another line reads that line's print.
class PlaceReader : public FieldReader {
public:
    // headings: whether the surnames on lines of their own are read (else nothing is read there).
    // surnames: a surname printed on the entry's own line is read as that surname (else as whatever
    // the line starts with, its forenames).
    PlaceReader(std::shared_ptr<const Transcription> printed, const PeriodLayout &layout,
                const SamplePages::Truth &truth, bool headings = true, bool surnames = false)
        : printed_(std::move(printed)), headings_(headings), surnames_(surnames && !layout.SurnameOwnLine) {
        for (const SamplePages::TruthRow &r : truth.rows) {
            const TransLine &t = printed_->at(r.line);
            const bool wraps = PageGeometry::Wraps(t, layout);
            int above = r.line - 1;
            while (above >= 1 && printed_->at(above).EntryNo <= 0)
                --above;
            if (layout.SurnameOwnLine && (above < 1 || printed_->at(above).Surname != t.Surname))
                lines_ << Line{r.x, r.y - (wraps ? 2 : 1) * r.pitch, r.pitch, r.line, Kind::Heading};
            if (wraps)
                lines_ << Line{r.x, r.y - r.pitch, r.pitch, r.line, Kind::First}
                       << Line{r.x, r.y, r.pitch, r.line, Kind::Second};
            else
                lines_ << Line{r.x, r.y, r.pitch, r.line, Kind::Only};
        }
    }
    FieldText read(const QImage &crop, FieldKind) override {
        const QStringList at = crop.text(QStringLiteral("at")).split(QLatin1Char(','));
        const QPointF foot(at.value(0).toDouble(), at.value(1).toDouble());
        const auto field = PrintedFields::Field(crop.text(QStringLiteral("field")).toInt());
        const bool name = field == PrintedFields::Field::Surname || field == PrintedFields::Field::Forenames;
        for (const Line &l : lines_) {
            if (std::abs(l.x - foot.x()) > 2 * l.pitch || std::abs(l.y - foot.y()) > 0.4 * l.pitch)
                continue;
            const TransLine &t = printed_->at(l.line);
            // A wrapped entry's forenames are broken before their last word; a name read at the
            // line's start is whatever the line starts with.
            QString text;
            switch (l.kind) {
            case Kind::Heading:
                text = name && headings_ ? t.Surname : QString();
                break;
            case Kind::Only:
                text = surnames_ && field == PrintedFields::Field::Surname ? t.Surname
                       : name                                              ? t.Forenames
                              : PrintedFields::typed(t, *printed_, field);
                break;
            case Kind::First:
                text = surnames_ && field == PrintedFields::Field::Surname ? t.Surname
                       : name ? t.Forenames.section(QLatin1Char(' '), 0, -2)
                              : PrintedFields::typed(t, *printed_, field);
                break;
            case Kind::Second:
                text = name ? t.Forenames.section(QLatin1Char(' '), -1) : QString();
                break;
            }
            return text.isEmpty() ? FieldText{} : FieldText{text, 99, {}, {}};
        }
        return {};
    }

private:
    enum class Kind { Heading, Only, First, Second };
    struct Line {
        double x = 0, y = 0, pitch = 0;
        int line = 0;
        Kind kind = Kind::Only;
    };
    std::shared_ptr<const Transcription> printed_;
    bool headings_ = true;
    bool surnames_ = false;
    QList<Line> lines_;
};

// An entry after the first of its surname's group, in the same column, the group under ten entries
// (a gap every ten would part it), of a drawn page: the first, or the first that ends its group
// (last); 0 when there is none.
inline int entryWithinGroup(const Transcription &p, const SamplePages::Truth &truth, bool last) {
    QHash<int, int> column;
    for (const SamplePages::TruthRow &r : truth.rows)
        column.insert(r.line, r.column);
    for (int k = 2; k < p.LineCount; ++k) {
        const int before = PageGeometry::PreviousPrintedEntry(p, k),
                  after = PageGeometry::NextPrintedEntry(p, k);
        if (before < 1 || after < 1 || column.value(k) == 0 || column.value(before) != column.value(k) ||
            column.value(after) != column.value(k) || p.at(before).Surname != p.at(k).Surname ||
            (p.at(after).Surname == p.at(k).Surname) == last)
            continue;
        int first = k;
        while (PageGeometry::PreviousPrintedEntry(p, first) > 0 &&
               p.at(PageGeometry::PreviousPrintedEntry(p, first)).Surname == p.at(k).Surname)
            first = PageGeometry::PreviousPrintedEntry(p, first);
        if (k - first < 8 && column.value(first) == column.value(k))
            return k;
    }
    return 0;
}
