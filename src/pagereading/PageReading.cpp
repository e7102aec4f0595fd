#include "pagereading/PageReading.h"

#include "pagereading/LineImage.h"
#include "platform/FreedMemory.h"

#include <QMap>
#include <QSet>
#include <QStringList>
#include <QThread>

#include <algorithm>
#include <cmath>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

using PrintedFields::Field;

namespace {

// Runs work on the calling thread and threads - 1 more, each taking entries until none are left.
template <typename Work> void onThreads(int threads, Work &work) {
    std::vector<std::thread> pool;
    for (int k = 1; k < threads; ++k)
        pool.emplace_back(std::ref(work));
    work();
    for (std::thread &t : pool)
        t.join();
}

// The most a printed line is enlarged for the reader.
constexpr double MostScale = 6;

// The right end of the line's print: the last run of ink that is a character's worth, not a speck.
int printEnd(const LineImage::Strip &s, double pitchPx) {
    const int least = std::max(2, int(0.06 * s.image.height()));
    const int reach = std::max(3, int(0.5 * pitchPx));
    for (int x = s.right; x >= 0; --x) {
        if (s.ink[x] < least)
            continue;
        int inked = 0;
        for (int k = std::max(0, x - reach); k <= x; ++k)
            inked += s.ink[k] >= least ? 1 : 0;
        if (inked >= reach / 4)
            return x;
    }
    return -1;
}

// The entry, field and line of the entry's print a crop shows (1: its first printed line, 2: the
// second, 0: its surname heading), and where that printed line stands (the column's left edge at its
// foot, "x,y" in scan pixels), as the picture's text: a reader that answers by them (a scripted one)
// needs no print.
QImage tagged(QImage crop, const PrintedLines::Place &p, Field field, int part) {
    if (!crop.isNull()) {
        const int up = part == 0 ? p.printedLines : part == 1 ? p.printedLines - 1 : 0;
        const QPointF at = p.foot - p.down * (p.pitch * up);
        crop.setText(QStringLiteral("entry"), QString::number(p.line));
        crop.setText(QStringLiteral("field"), QString::number(int(field)));
        crop.setText(QStringLiteral("part"), QString::number(part));
        crop.setText(QStringLiteral("at"), QStringLiteral("%1,%2").arg(at.x()).arg(at.y()));
    }
    return crop;
}

bool hasQuery(const QString &typed) {
    return typed.contains(QLatin1Char('?')) || typed.contains(QLatin1Char('['));
}

} // namespace

PageReading::PageReading(PageReadingInput input, FieldReaderFactory readers)
    : in_(std::move(input)), readers_(std::move(readers)) {
    if (in_.scan.format() != QImage::Format_Grayscale8)
        in_.scan = in_.scan.convertToFormat(QImage::Format_Grayscale8);
    if (in_.view.imageSize.isEmpty())
        in_.view.imageSize = in_.scan.size();
    if (in_.model) {
        table_ = PrintedFields::tableFor(*in_.model, in_.layout);
        places_ = PrintedLines::placesOf(*in_.model, in_.layout, in_.calibration, in_.view,
                                         in_.withoutHeading, in_.printedAs, &leftOut_);
    }
}

int PageReading::besideWindow(int cores) {
    return cores > 2 ? cores - 1 : std::max(1, cores);
}

int PageReading::threadsFor(int items) const {
    return std::clamp(threads_ > 0 ? threads_ : QThread::idealThreadCount(), 1, std::max(1, items));
}

QHash<int, PageReading::ColumnShape> PageReading::columnShapes() const {
    // The print of a column's lines ends at one place (the last field is set flush right); a line's
    // own end is thrown by a speck, a shadow or a stain beyond it, or by pale figures at its end.
    // Its fields start at tab stops, so the white before each runs down the whole column, where
    // the layout's shares of the line, measured on other print, may fall a letter or two off.
    std::vector<double> ends(size_t(places_.size()), -1);
    std::vector<QByteArray> inked(size_t(places_.size())); // per scan pixel from the column's left
    std::atomic<int> next{0};
    auto work = [&] {
        for (int i = next++; i < int(places_.size()) && !cancelled(); i = next++) {
            const PrintedLines::Place &p = places_[i];
            const double scale = LineImage::scaleFor(p.pitch, MostScale);
            const LineImage::Strip s = LineImage::cut(in_.scan, p, p.printedLines - 1, scale);
            const int end = printEnd(s, p.pitch * scale);
            if (end < p.pitch * scale)
                continue;
            ends[size_t(i)] = end / scale;
            QByteArray &row = inked[size_t(i)];
            row.fill(0, int(end / scale) + 2);
            const int least = std::max(2, int(0.06 * s.image.height()));
            for (int x = 0; x <= end; ++x)
                if (s.ink[x] >= least)
                    row[int(x / scale)] = 1;
        }
    };
    onThreads(threadsFor(int(places_.size()) / 16), work);
    QHash<int, std::vector<int>> byColumn;
    for (int i = 0; i < places_.size(); ++i)
        if (ends[size_t(i)] > 0)
            byColumn[places_[i].column].push_back(i);
    QHash<int, ColumnShape> out;
    for (auto it = byColumn.begin(); it != byColumn.end(); ++it) {
        const std::vector<int> &lines = it.value();
        if (lines.size() < 5) // too few lines to tell a line's end from its column's
            continue;
        std::vector<double> v;
        for (int i : lines)
            v.push_back(ends[size_t(i)]);
        std::nth_element(v.begin(), v.begin() + v.size() / 2, v.end());
        ColumnShape shape;
        shape.end = v[v.size() / 2];
        QList<QByteArray> rows;
        for (int i : lines)
            rows << inked[size_t(i)];
        shape.gaps = PrintedFields::gapsDownColumn(rows, shape.end, places_[lines.front()].pitch);
        out.insert(it.key(), shape);
    }
    return out;
}

EntryRead PageReading::readEntry(FieldReader &reader, const PrintedLines::Place &p,
                                 const ColumnShape &column) const {
    const TransLine &t = in_.model->at(p.line);
    EntryRead out;
    out.line = p.line;
    const double scale = LineImage::scaleFor(p.pitch, MostScale);
    const int firstUp = p.printedLines - 1;
    const LineImage::Strip s = LineImage::cut(in_.scan, p, firstUp, scale);
    const double pitchPx = p.pitch * scale;
    int end = printEnd(s, pitchPx);
    if (end < pitchPx)
        return out;
    // More than half a figure from where its column's lines end: the column's end is the line's.
    if (column.end > 0 && std::abs(end - column.end * scale) > 0.5 * pitchPx)
        end = std::min(int(s.ink.size()) - 1, int(std::lround(column.end * scale)));
    out.read = true;
    const int n = int(table_.places.size());
    QVector<int> edges(n + 1);
    const int reach = int(0.03 * end), minGap = std::max(2, int(pitchPx * 0.16));
    // Where the layout puts each field's start, moved into the white that runs down the column.
    QList<double> starts;
    for (int i = 1; i < n; ++i)
        starts << table_.places[i].from * end / scale;
    const QList<double> inGaps = PrintedFields::startsInGaps(starts, column.gaps, p.pitch);
    auto fieldStart = [&](int i) {
        return inGaps[i - 1] < 0 ? int(table_.places[i].from * end) : int(std::lround(inGaps[i - 1] * scale));
    };
    for (int i = 0; i < n; ++i)
        edges[i] = i == 0 ? 0 : LineImage::snapToGap(s, fieldStart(i), reach, minGap);
    edges[n] = end + 1 + int(0.05 * pitchPx);
    // The entry's second line, its fields' edges moved into its own gaps.
    LineImage::Strip next;
    QVector<int> nextEdges = edges;
    if (p.printedLines > 1) {
        next = LineImage::cut(in_.scan, p, 0, scale, &s);
        for (int i = 1; i < n; ++i)
            nextEdges[i] = LineImage::snapToGap(next, fieldStart(i), reach, minGap);
    }

    auto make = [&](Field f, FieldKind kind, const FieldText &read) {
        FieldRead r;
        r.field = f;
        r.typed = PrintedFields::typed(t, *in_.model, f);
        r.read = read.text;
        r.confidence = read.confidence;
        r.characters = read.characters;
        r.choices = read.choices;
        r.compared = read.confidence >= MinReadConfidence && !hasQuery(r.typed) && !read.text.isEmpty() &&
                     !r.typed.trimmed().isEmpty() && PrintedFields::canHold(f, *in_.model, read.text);
        if (r.compared) {
            r.doubt =
                FieldCompare::doubtConfidence(r.typed, r.read, r.characters, r.confidence, kind, r.choices);
            r.agrees = r.doubt < MinConfidence;
        }
        return r;
    };
    // Part of a reading, from character from to before to, trimmed.
    auto part = [](const FieldText &text, int from, int to) {
        FieldText p;
        while (from < to && text.text[from].isSpace())
            ++from;
        while (to > from && text.text[to - 1].isSpace())
            --to;
        p.text = text.text.mid(from, to - from);
        p.characters = text.characters.mid(from, to - from);
        p.choices = text.choices.mid(from, to - from);
        p.confidence = text.confidence;
        return p;
    };

    // The fields a reading of a place gives: the name split into its surname and forenames as the
    // print sets them. continues: set where the print says the entry goes on with the surname above.
    auto fieldsOf = [&](const PrintedFields::Place &place, const FieldText &text, bool *continues) {
        QVector<FieldRead> f;
        if (place.field != Field::Name) {
            f << make(place.field, place.kind, text);
            return f;
        }
        // The surname is printed in capitals: a line read without a comma whose first word is
        // not in capitals holds the forenames only, however far the line is indented.
        const QString firstWord = text.text.section(QLatin1Char(' '), 0, 0, QString::SectionSkipEmpty);
        const bool capitals = firstWord.size() >= 2 && firstWord == firstWord.toUpper();
        const int comma = PrintedFields::surnameEnd(text.text);
        const bool indented = s.left > 0.8 * pitchPx || !capitals;
        const int size = int(text.text.size());
        if (comma > 0) {
            f << make(Field::Surname, FieldKind::Name, part(text, 0, comma));
            f << make(Field::Forenames, FieldKind::Name, part(text, comma + 1, size));
        } else if (indented) {
            // The surname is left to the line above: only the forenames are printed here.
            f << make(Field::Forenames, FieldKind::Name, part(text, 0, size));
            // Set in from the column's edge: the print says the entry goes on with the surname above.
            if (continues)
                *continues = s.left > 0.8 * pitchPx && !capitals;
        } else {
            f << make(Field::Name, FieldKind::Name, text);
        }
        return f;
    };
    // A field read otherwise than typed is looked at once more, larger: the engine's slips on a
    // letter (h read n, W read M) come and go with the size of the print it sees, a typing error
    // is printed alike at every size. Read as typed the second time, and as surely, the difference
    // was the engine's: a weak sign only. (Less surely, it may be the larger print's own slip: a 5
    // blurred into the 9 typed.)
    auto secondLook = [&](const PrintedFields::Place &place, const QImage &crop, QVector<FieldRead> &fields) {
        if (crop.isNull() || std::none_of(fields.begin(), fields.end(),
                                          [](const FieldRead &r) { return r.compared && !r.agrees; }))
            return;
        QImage larger = crop.scaled(crop.width() * 3 / 2, crop.height() * 3 / 2, Qt::IgnoreAspectRatio,
                                    Qt::SmoothTransformation);
        for (const QString &key : crop.textKeys())
            larger.setText(key, crop.text(key));
        larger.setText(QStringLiteral("look"), QStringLiteral("2"));
        const QVector<FieldRead> again = fieldsOf(place, reader.readText(larger, place.kind), nullptr);
        const int weak = 60;
        for (FieldRead &r : fields) {
            if (!r.compared || r.agrees)
                continue;
            for (const FieldRead &o : again)
                if (o.field == r.field && !o.read.isEmpty() && o.confidence >= r.confidence &&
                    FieldCompare::agree(r.typed, o.read, kindOf(r.field))) {
                    r.doubt = std::min(r.doubt, weak);
                    r.agrees = r.doubt < MinConfidence;
                    r.readAsTypedLarger = true;
                }
        }
    };

    // A reading, with the other characters the reader saw or without them.
    bool leftOut = false;
    auto readCrop = [&](const QImage &crop, FieldKind kind, bool choices) {
        FieldText text = choices ? reader.read(crop, kind) : reader.readText(crop, kind);
        leftOut = leftOut || text.choicesLeftOut;
        return text;
    };
    // A place's fields as read, and the crop of its first printed line (folded: its field went on
    // onto the entry's second line).
    struct PlaceRead {
        QVector<FieldRead> fields;
        QImage crop;
        bool folded = false;
    };
    auto readPlace = [&](int i, bool choices) {
        const PrintedFields::Place &place = table_.places[i];
        PlaceRead got;
        got.crop = tagged(LineImage::field(s, edges[i], edges[i + 1]), p, place.field, 1);
        FieldText text = got.crop.isNull() ? FieldText{} : readCrop(got.crop, place.kind, choices);
        // A name or third column folded onto the entry's second line.
        if (p.printedLines > 1 && (place.field == Field::Forenames || place.field == Field::ThirdCol)) {
            const QImage rest =
                tagged(LineImage::field(next, nextEdges[i], nextEdges[i + 1]), p, place.field, 2);
            if (!rest.isNull()) {
                // A field whose second line has print that cannot be read is not read whole.
                const FieldText more = readCrop(rest, place.kind, choices);
                text.confidence = std::min(text.confidence, more.confidence);
                if (!more.text.isEmpty()) {
                    got.folded = true;
                    if (text.characters.size() != text.text.size())
                        text.characters = QVector<int>(text.text.size(), text.confidence);
                    text.text += QLatin1Char(' ') + more.text;
                    text.characters << 100
                                    << (more.characters.size() == more.text.size()
                                            ? more.characters
                                            : QVector<int>(more.text.size(), more.confidence));
                    if (!text.choices.isEmpty() || !more.choices.isEmpty()) {
                        text.choices.resize(text.text.size() - more.text.size());
                        text.choices << (more.choices.size() == more.text.size()
                                             ? more.choices
                                             : QVector<QVector<CharChoice>>(more.text.size()));
                    }
                }
            }
        }
        got.fields = fieldsOf(place, text, &out.continuesSurname);
        return got;
    };
    const PrintedFields::Place heading{Field::Surname, FieldKind::Name};
    auto readHeading = [&](bool choices) {
        const LineImage::Strip h = LineImage::cut(in_.scan, p, p.printedLines, scale, &s);
        PlaceRead got;
        got.crop = tagged(LineImage::field(h, 0, int(table_.headingTo * end)), p, Field::Surname, 0);
        const FieldText text = got.crop.isNull() ? FieldText{} : readCrop(got.crop, FieldKind::Name, choices);
        got.fields = fieldsOf(heading, text, nullptr);
        return got;
    };
    // Each field read first without the other characters seen; one that differs from its typing
    // read again with them, which weigh the difference.
    auto withChoicesWhereDiffering = [&](const std::function<PlaceRead(bool)> &read) {
        leftOut = false;
        PlaceRead r = read(false);
        if (leftOut && std::any_of(r.fields.begin(), r.fields.end(),
                                   [](const FieldRead &f) { return f.compared && f.doubt >= 0; }))
            r = read(true);
        return r;
    };
    for (int i = 0; i < n && !cancelled(); ++i) {
        PlaceRead r = withChoicesWhereDiffering([&](bool choices) { return readPlace(i, choices); });
        // A field folded onto a second line is not looked at again: its two lines read as one.
        if (!r.folded)
            secondLook(table_.places[i], r.crop, r.fields);
        out.fields << r.fields;
    }
    if (table_.surnameHeading && p.heading) {
        PlaceRead r = withChoicesWhereDiffering(readHeading);
        secondLook(heading, r.crop, r.fields);
        out.fields << r.fields;
    }
    out.continuesSurname = out.continuesSurname || p.continuesSurname;
    return out;
}

QString PageReading::groupSurname(int line) const {
    const Transcription &m = *in_.model;
    int k = line;
    while (k >= 1 && (m.at(k).EntryNo <= 0 || in_.withoutHeading.contains(k)))
        --k;
    return k >= 1 ? m.at(k).Surname : QString();
}

void PageReading::compareContinuedSurnames(std::vector<EntryRead> &entries) const {
    // The surname the print shows for the entry read last, as far as it is known: where the print
    // agreed with the typing, the typing; where it surely disagreed, what it read.
    QString printed;
    int lastLine = -1;
    for (EntryRead &e : entries) {
        const TransLine &t = in_.model->at(e.line);
        // Only straight after the entry above on the same page (not after a gap in what was read).
        int above = e.line - 1;
        while (above >= 1 && in_.model->at(above).EntryNo <= 0 &&
               in_.model->at(above).Surname != QLatin1String("+PAGE"))
            --above;
        if (above != lastLine || !e.read)
            printed.clear();
        lastLine = e.line;
        if (!e.read)
            continue;
        if (e.continuesSurname) {
            // A typing that starts a new surname where the print goes on with the one above (a
            // letter doubled, two swapped) is shown by the layout alone. A surname far from the
            // one above is more likely the line misjudged than a slip of the typist's: a weak sign.
            // Where the lines found set the entry down without its heading, the print surely goes
            // on with its group: its surname as typed at its heading, when the heading was not read.
            if (printed.isEmpty() && in_.withoutHeading.contains(e.line))
                printed = groupSurname(e.line);
            if (printed.isEmpty() || hasQuery(t.Surname) || t.Surname == QLatin1String("(blank)"))
                continue;
            FieldRead r;
            r.field = Field::Surname;
            r.typed = t.Surname;
            r.read = printed;
            const int apart = FieldCompare::distance(r.typed, printed, FieldKind::Name);
            r.confidence = 3 * apart <= std::max(3, int(printed.size())) ? 90 : 60;
            r.compared = true;
            r.inferred = true;
            r.doubt = FieldCompare::doubtConfidence(r.typed, r.read, {}, r.confidence, FieldKind::Name);
            r.agrees = r.doubt < MinConfidence;
            e.fields << r;
            continue;
        }
        printed = t.Surname;
        for (const FieldRead &r : e.fields)
            if (r.field == Field::Surname || r.field == Field::Name) {
                if (r.compared && !r.agrees)
                    printed = r.field == Field::Surname ? r.read : r.read.section(QLatin1Char(' '), 0, 0);
                else if (!r.compared)
                    printed.clear();
            }
    }
}

void PageReading::weakenRepeatedMisreadings(std::vector<EntryRead> &entries) const {
    // A typist's slips fall on one entry each; a word the reader misreads (a doubled letter read
    // once, a figure taken for letters) it misreads alike wherever the page prints it. The same
    // difference on two entries or more is the print's, not the typing's: a weak sign only.
    // The difference as the whole of both, and where one or two characters were read for others,
    // each change alone (a worn H read as I in every surname that starts with one; a small 9 read
    // as a 4 in "9b" read "4h" and in "9d" read "4d").
    auto keys = [&](const FieldRead &r) {
        const FieldKind kind = kindOf(r.field);
        const QString field = QString::number(int(r.field)) + QLatin1Char('|');
        const QString a = FieldCompare::normalised(r.typed, kind), b = FieldCompare::normalised(r.read, kind);
        QStringList out{field + a + QLatin1Char('|') + b};
        QList<int> differ;
        for (int i = 0; a.size() == b.size() && i < a.size(); ++i)
            if (a[i] != b[i])
                differ << i;
        // Two letters swapped are the typist's slip: the reader misreads characters, it does not
        // change their order.
        const bool swapped = differ.size() == 2 && differ[1] == differ[0] + 1 &&
                             a[differ[0]] == b[differ[1]] && a[differ[1]] == b[differ[0]];
        if (differ.size() <= 2 && !swapped)
            for (int i : differ)
                out << field + a[i] + QLatin1Char('>') + b[i];
        return out;
    };
    QHash<QString, int> seen;
    for (const EntryRead &e : entries)
        for (const FieldRead &r : e.fields)
            if (r.compared && (!r.agrees || r.readAsTypedLarger))
                for (const QString &k : keys(r))
                    ++seen[k];
    // Twice only, and the page prints what was read elsewhere and the reader read it rightly
    // there: then it reads that word well, and the typist may have slipped alike twice.
    QSet<QString> readRightly;
    for (const EntryRead &e : entries)
        for (const FieldRead &r : e.fields)
            if (r.compared && r.agrees && !r.readAsTypedLarger)
                readRightly.insert(QString::number(int(r.field)) + QLatin1Char('|') +
                                   FieldCompare::normalised(r.typed, kindOf(r.field)));
    auto repeated = [&](const FieldRead &r) {
        const bool wellRead = readRightly.contains(QString::number(int(r.field)) + QLatin1Char('|') +
                                                   FieldCompare::normalised(r.read, kindOf(r.field)));
        const QStringList k = keys(r);
        return std::any_of(k.begin(), k.end(), [&](const QString &one) {
            const int times = seen.value(one);
            return times >= 3 || (times == 2 && !wellRead);
        });
    };
    const int weak = 60;
    for (EntryRead &e : entries)
        for (FieldRead &r : e.fields)
            if (r.compared && !r.agrees && repeated(r)) {
                r.doubt = std::min(r.doubt, weak);
                r.agrees = r.doubt < MinConfidence;
            }
}

bool PageReading::nearMiss(const FieldRead &r) const {
    const FieldKind kind = kindOf(r.field);
    const int typed = int(FieldCompare::normalised(r.typed, kind).size());
    return 3 * FieldCompare::distance(r.typed, r.read, kind) <= std::max(3, typed);
}

FieldKind PageReading::kindOf(Field f) const {
    for (const PrintedFields::Place &place : table_.places)
        if (place.field == f)
            return place.kind;
    return FieldKind::Name;
}

QStringList PageReading::weakenPoorlyReadFields(std::vector<EntryRead> &entries) const {
    // Every typist gets most entries right: a field whose print and typing differ on a large share
    // of the page's entries, mostly by more than a slip of the keys, reads poorly on this page
    // (worn type, a rule through it, a face the reader does not know), and its differences are no
    // sure sign. Differences a letter or two from the typing are slips, however many.
    struct Count {
        int compared = 0, differ = 0, near = 0;
    };
    QMap<int, Count> counts;
    for (const EntryRead &e : entries)
        for (const FieldRead &r : e.fields)
            if (r.compared) {
                Count &c = counts[int(r.field)];
                ++c.compared;
                // What the page shows of its print: a difference gone at a second look counts.
                if (!r.agrees || r.readAsTypedLarger) {
                    ++c.differ;
                    c.near += nearMiss(r) ? 1 : 0;
                }
            }
    QStringList notes;
    const int weak = 60;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        const Count &c = it.value();
        if (c.compared < 10 || 4 * c.differ <= c.compared || 2 * c.near >= c.differ)
            continue;
        for (EntryRead &e : entries)
            for (FieldRead &r : e.fields)
                if (int(r.field) == it.key() && r.compared && !r.agrees) {
                    r.doubt = std::min(r.doubt, weak);
                    r.agrees = r.doubt < MinConfidence;
                }
        notes << QStringLiteral("The %1 reads poorly on this page: print and typing differ on %2 of %3 "
                                "entries, mostly by more than a typing slip, so none of those is marked.")
                     .arg(PrintedFields::fieldName(Field(it.key()), *in_.model))
                     .arg(c.differ)
                     .arg(c.compared);
    }
    return notes;
}

void PageReading::compareUnsureReadingsOfKnownWords(std::vector<EntryRead> &entries) const {
    // A field read too unsurely to be believed on its own, that reads as a word the page prints
    // elsewhere and was read rightly there, is believed as far as the page earns it: where the
    // typing is a slip away from that word, typed on this entry alone and read rightly nowhere,
    // the difference is doubtful (at the least doubt that marks).
    auto key = [&](Field f, const QString &text) {
        return QString::number(int(f)) + QLatin1Char('|') + FieldCompare::normalised(text, kindOf(f));
    };
    QSet<QString> readRightly;
    QHash<QString, int> typedTimes;
    for (const EntryRead &e : entries)
        for (const FieldRead &r : e.fields) {
            ++typedTimes[key(r.field, r.typed)];
            if (r.compared && r.agrees && r.doubt < 0)
                readRightly.insert(key(r.field, r.typed));
        }
    for (EntryRead &e : entries)
        for (FieldRead &r : e.fields) {
            // A number read unsurely with a figure lost or misread is as often as not another
            // number the page prints: only a word tells the reader what it saw.
            if (r.compared || r.read.isEmpty() || r.typed.trimmed().isEmpty() || hasQuery(r.typed) ||
                r.confidence <= 0 || kindOf(r.field) == FieldKind::Digits)
                continue;
            // A typing found on several entries is no slip: the word is printed so and read unsurely.
            if (!readRightly.contains(key(r.field, r.read)) || readRightly.contains(key(r.field, r.typed)) ||
                typedTimes.value(key(r.field, r.typed)) > 1 ||
                FieldCompare::agree(r.typed, r.read, kindOf(r.field)) || !nearMiss(r))
                continue;
            r.compared = true;
            r.doubt = MinConfidence;
            r.agrees = false;
        }
}

QVector<EntryNotRead> entriesNotRead(const QVector<PrintedLines::LeftOut> &leftOut,
                                     const QVector<EntryRead> &entries,
                                     const std::function<bool(int)> &covers) {
    QVector<EntryNotRead> out;
    for (const PrintedLines::LeftOut &l : leftOut)
        if (covers(l.line))
            out << EntryNotRead{l.line, l.why == PrintedLines::LeftOut::Why::OffScan
                                            ? EntryNotRead::Why::OffScan
                                            : EntryNotRead::Why::NotPlaced};
    for (const EntryRead &e : entries) {
        if (!e.read) {
            // An entry the print does not have is already doubtful for it.
            const bool slip = std::any_of(e.fields.begin(), e.fields.end(),
                                          [](const FieldRead &f) { return f.compared && !f.agrees; });
            if (!slip)
                out << EntryNotRead{e.line, EntryNotRead::Why::NoPrint};
            continue;
        }
        // Not read: none of its fields typed to compare (none queried) read surely, or most of
        // them read as nothing at all, the line it was read on showing none of their print. A
        // surname compared with the one the print shows above is not a reading of this line's print.
        int comparable = 0, compared = 0, blank = 0;
        bool doubtful = false;
        for (const FieldRead &r : e.fields) {
            if (r.typed.trimmed().isEmpty() || hasQuery(r.typed))
                continue;
            doubtful = doubtful || (r.compared && !r.agrees);
            if (r.inferred)
                continue;
            ++comparable;
            compared += r.compared ? 1 : 0;
            blank += !r.compared && r.read.trimmed().isEmpty() ? 1 : 0;
        }
        if (2 * blank > comparable && !doubtful)
            out << EntryNotRead{e.line, EntryNotRead::Why::Blank};
        else if (compared == 0 && comparable > 0 && !doubtful)
            out << EntryNotRead{e.line, EntryNotRead::Why::Unsure};
    }
    std::stable_sort(out.begin(), out.end(),
                     [](const EntryNotRead &a, const EntryNotRead &b) { return a.line < b.line; });
    return out;
}

QMap<Field, QList<int>> fieldsNotRead(const QVector<EntryRead> &entries,
                                      const QVector<EntryNotRead> &notRead) {
    QSet<int> whole;
    for (const EntryNotRead &n : notRead)
        whole.insert(n.line);
    QMap<Field, QList<int>> out;
    for (const EntryRead &e : entries) {
        if (!e.read || whole.contains(e.line))
            continue;
        // A field compared by what the print shows elsewhere stands in for none read here.
        QSet<int> surely;
        for (const FieldRead &r : e.fields)
            if (r.compared && !r.inferred)
                surely.insert(int(r.field));
        QSet<int> named;
        for (const FieldRead &r : e.fields)
            if (!r.inferred && !surely.contains(int(r.field)) && !named.contains(int(r.field)) &&
                !r.typed.trimmed().isEmpty() && !hasQuery(r.typed)) {
                named.insert(int(r.field));
                out[r.field] << e.line;
            }
    }
    return out;
}

void PageReading::markStructureSlips(std::vector<EntryRead> &entries) const {
    const Transcription &m = *in_.model;
    for (const EntryLayout &x : in_.printedAs) {
        if (x.slip == EntryLayout::Slip::None || x.line < 1 || x.line > m.LineCount)
            continue;
        auto e = std::find_if(entries.begin(), entries.end(),
                              [&](const EntryRead &r) { return r.line == x.line; });
        if (e == entries.end()) {
            if (x.slip != EntryLayout::Slip::NotPrinted)
                continue; // not read (off the scan, or before the entry the reading started from)
            EntryRead none;
            none.line = x.line;
            e = entries.insert(std::find_if(entries.begin(), entries.end(),
                                            [&](const EntryRead &r) { return r.line > x.line; }),
                               none);
        }
        const TransLine &t = m.at(x.line);
        FieldRead r;
        switch (x.slip) {
        case EntryLayout::Slip::ContinuesSurname:
        case EntryLayout::Slip::StartsSurname:
            r.field = Field::Surname;
            r.typed = t.Surname;
            break;
        case EntryLayout::Slip::WrapLost:
        case EntryLayout::Slip::WrapAdded:
            r.field = Field::Forenames;
            r.typed = t.Forenames;
            break;
        default:
            r.field = Field::Name;
            r.typed = t.Surname + QLatin1Char(' ') + t.Forenames;
            break;
        }
        // A surname read otherwise than typed already says it.
        const bool shown = std::any_of(e->fields.begin(), e->fields.end(), [&](const FieldRead &f) {
            return f.field == r.field && f.compared && !f.agrees;
        });
        if (shown)
            continue;
        const QString group = groupSurname(x.line);
        if (x.slip == EntryLayout::Slip::ContinuesSurname) {
            // The slip is the group's heading's, read otherwise than typed as this entry's surname:
            // this one was typed right.
            int head = x.line - 1;
            while (head >= 1 && (m.at(head).EntryNo <= 0 || in_.withoutHeading.contains(head)))
                --head;
            const auto above = std::find_if(entries.begin(), entries.end(),
                                            [&](const EntryRead &a) { return a.line == head; });
            const bool headSlipped =
                above != entries.end() &&
                std::any_of(above->fields.begin(), above->fields.end(), [&](const FieldRead &f) {
                    // Read alone, or first in the name where the print sets the surname before the
                    // forenames.
                    const QString read =
                        f.field == Field::Name ? f.read.section(QLatin1Char(' '), 0, 0) : f.read;
                    return (f.field == Field::Surname || f.field == Field::Name) && f.compared && !f.agrees &&
                           FieldCompare::agree(t.Surname, read, FieldKind::Name);
                });
            if (headSlipped)
                continue;
        }
        r.read = EntryLayouts::reason(x.slip, group);
        r.confidence = r.doubt = 90;
        r.compared = true;
        r.inferred = true;
        r.agrees = false;
        e->fields << r;
    }
}

EntryDoubt doubtOf(const EntryRead &entry) {
    EntryDoubt d;
    d.line = entry.line;
    for (const FieldRead &r : entry.fields) {
        if (!r.compared || r.agrees)
            continue;
        d.fields << FieldDoubt{r.field, r.typed, r.read, r.doubt};
        d.score += r.doubt / 100.0;
    }
    return d;
}

PageReadingResult PageReading::run(int fromLine) {
    PageReadingResult result;
    result.period = table_.period;
    if (!in_.model || in_.scan.isNull()) {
        result.status = PageReadingResult::Status::Unreadable;
        result.message = QStringLiteral("The print could not be read: there is no scan or no transcription.");
        return result;
    }
    if (table_.places.isEmpty()) {
        result.status = PageReadingResult::Status::NotDescribed;
        result.message = QStringLiteral("The print of this period is not known to the page reader.");
        return result;
    }
    if (places_.isEmpty()) {
        result.status = PageReadingResult::Status::NotCalibrated;
        result.message = QStringLiteral("The print could not be read: the columns are not lined up.");
        return result;
    }
    QVector<PrintedLines::Place> todo;
    for (const PrintedLines::Place &p : places_)
        if (p.line >= fromLine)
            todo << p;
    if (wrapAround_)
        for (const PrintedLines::Place &p : places_)
            if (p.line < fromLine)
                todo << p;
    FreedMemory::keepLittle();
    if (!only_.isEmpty())
        todo.erase(std::remove_if(todo.begin(), todo.end(),
                                  [this](const PrintedLines::Place &p) { return !only_.contains(p.line); }),
                   todo.end());
    const QHash<int, ColumnShape> shapes = columnShapes();
    if (cancelled()) {
        result.status = PageReadingResult::Status::Cancelled;
        result.message = QStringLiteral("The reading of the print was stopped.");
        return result;
    }
    const int total = int(todo.size());
    std::vector<EntryRead> entries(size_t(std::max(0, total))); // each slot written by one thread
    std::atomic<int> next{0}, done{0};
    std::atomic<bool> noReader{false};
    std::mutex progressLock;
    auto work = [&] {
        std::unique_ptr<FieldReader> reader = readers_ ? readers_() : nullptr;
        if (!reader) {
            noReader = true;
            return;
        }
        for (int i = next++; i < total && !cancelled(); i = next++) {
            entries[size_t(i)] = readEntry(*reader, todo[i], shapes.value(todo[i].column));
            const int d = ++done;
            if (progress_) {
                std::lock_guard<std::mutex> lock(progressLock);
                progress_(entries[size_t(i)], d, total);
            }
        }
    };
    onThreads(threadsFor(total), work);
    FreedMemory::giveBack(); // the engines' buffers, freed as their threads ended
    if (cancelled()) {
        result.status = PageReadingResult::Status::Cancelled;
        result.message = QStringLiteral("The reading of the print was stopped.");
        return result;
    }
    if (noReader && done == 0) {
        result.status = PageReadingResult::Status::NoReader;
        result.message = QStringLiteral("The print could not be read: the reading engine did not start.");
        return result;
    }
    // A page read at all agrees with its typing on most fields; one that does not (a blank or black
    // page, a photograph, a page on its side, columns lined up wrong) says nothing of its entries.
    // A field read a letter or two from its typing was read: a transcription typed with many
    // slips is still read and its differences listed.
    int compared = 0, agreeing = 0;
    for (const EntryRead &e : entries) {
        bool any = false;
        for (const FieldRead &r : e.fields)
            if (r.compared) {
                any = true;
                ++compared;
                agreeing += r.agrees || nearMiss(r) ? 1 : 0;
            }
        result.readable += any ? 1 : 0;
    }
    if (wrapAround_) // back in the order of the transcription
        std::stable_sort(entries.begin(), entries.end(),
                         [](const EntryRead &a, const EntryRead &b) { return a.line < b.line; });
    if (table_.nameWithComma || !in_.withoutHeading.isEmpty())
        compareContinuedSurnames(entries);
    result.notes = weakenPoorlyReadFields(entries);
    weakenRepeatedMisreadings(entries);
    compareUnsureReadingsOfKnownWords(entries);
    markStructureSlips(entries);
    result.entries = QVector<EntryRead>(entries.begin(), entries.end());
    const auto covers = [&](int line) { return wrapAround_ || line >= fromLine; };
    result.notRead = entriesNotRead(leftOut_, result.entries, covers);
    result.unsureFields = fieldsNotRead(result.entries, result.notRead);
    result.total = total;
    for (const PrintedLines::LeftOut &l : leftOut_)
        result.total += covers(l.line) ? 1 : 0;
    if (result.readable < std::max(1, total / 3) || agreeing < 0.6 * compared) {
        result.status = PageReadingResult::Status::Unreadable;
        result.message =
            QStringLiteral("The print could not be read on this page: no entry is marked doubtful.");
        return result;
    }
    for (const EntryRead &e : entries) {
        EntryDoubt d = doubtOf(e);
        if (!d.fields.isEmpty())
            result.doubts << d;
    }
    std::stable_sort(result.doubts.begin(), result.doubts.end(),
                     [](const EntryDoubt &a, const EntryDoubt &b) { return a.score > b.score; });
    return result;
}
