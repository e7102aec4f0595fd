#pragma once

#include "pagereading/FieldCompare.h"
#include "pagereading/FieldReader.h"
#include "pagereading/PrintedLines.h"
#include "state/Calibration.h"
#include "transcription/PeriodLayout.h"
#include "transcription/Transcription.h"

#include <QHash>
#include <QImage>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVector>

#include <atomic>
#include <functional>
#include <memory>
#include <vector>

// Reading the printed page entry by entry and comparing each field with the typing. A job is made
// with copies of what it reads (the scan, the transcription, the layout and the calibration), so it
// can run on threads of its own while the window goes on; it can start from any entry, reports each
// entry as it is done, and stops early when cancelled (the transcription was reloaded, the scan
// changed).
struct FieldRead {
    PrintedFields::Field field;
    QString typed;
    QString read;
    int confidence = 0;                   // the reader's for the whole field
    QVector<int> characters;              // the reader's for each character read
    QVector<QVector<CharChoice>> choices; // the other characters the reader saw at each
    bool compared = false;                // read well enough to say something
    bool agrees = true; // compared, and the same as typed, or too unsure of the difference to say
    int doubt = -1;     // how sure the reader is that they differ (FieldCompare::doubtConfidence)
    // Compared with what the print shows elsewhere (the surname heading the group above, the
    // entry's place in the columns), not with a reading of its own print.
    bool inferred = false;
    bool readAsTypedLarger = false; // read otherwise, and as typed when looked at again larger
};

struct EntryRead {
    int line = 0;
    bool read = false;             // any of its print was found
    bool continuesSurname = false; // printed without its surname, which is the one above
    QVector<FieldRead> fields;
};

// An entry the reading says nothing of, and why.
struct EntryNotRead {
    enum class Why {
        NotPlaced, // on none of the columns the calibration sets out
        OffScan,   // where the calibration sets its print, outside the scan
        NoPrint,   // no print found on the line where it stands
        Blank,     // most of its fields read as nothing where they stand: too faint, or not its line
        Unsure,    // print found, but too small, faint or worn for any field to be read surely
    };
    int line = 0;
    Why why = Why::NoPrint;
};

struct PageReadingInput {
    QImage scan; // as loaded; made 8-bit grey by the job
    std::shared_ptr<const Transcription> model;
    PeriodLayout layout;
    Calibration calibration;
    PrintedLines::View view;
    // The entries the print sets down without the surname heading their typing gives them, as the
    // columns' placement on the lines found tells (PrintedLines::placesOf).
    QList<int> withoutHeading;
    // Every entry the print sets down otherwise than typed, as the columns' alignment to the lines
    // found tells: each read where the print has it, and one with a structure slip doubtful.
    QList<EntryLayout> printedAs;
};

struct PageReadingResult {
    enum class Status {
        Read,
        Unreadable,
        NoReader,
        NotDescribed,
        NotCalibrated,
        Cancelled
    } status = Status::Read;
    QString message;               // for every status but Read: one sentence saying why nothing is listed
    QString period;                // the period's print as the table names it
    QVector<EntryRead> entries;    // every entry read, in the order of the transcription
    QVector<EntryDoubt> doubts;    // the doubtful ones, most doubtful first
    int readable = 0;              // entries with at least one field read well
    int total = 0;                 // the entries the reading was asked for (from its first line on)
    QVector<EntryNotRead> notRead; // of those, the ones not readable, in the transcription's order
    // Of the others, the fields typed to compare whose print was too small, faint or worn to read
    // surely, so that nothing is said of them: by field, the entries' lines in order.
    QMap<PrintedFields::Field, QList<int>> unsureFields;
    QStringList notes; // fields whose differences are not marked, and why
};

class PageReading {
public:
    PageReading(PageReadingInput input, FieldReaderFactory readers);

    // Threads to read on; 0 (the default): one for every core the process may run on.
    void setThreads(int n) { threads_ = n; }
    // The threads for a reading beside the window on a machine of `cores`: every core but one, left
    // for the window, where more than two exist; on one or two every core, the reading's threads
    // running at a lower priority than the window's.
    static int besideWindow(int cores);
    // Called after each entry, from the thread that read it (the caller hands it on to its own).
    void setProgress(std::function<void(const EntryRead &entry, int done, int total)> progress) {
        progress_ = std::move(progress);
    }
    // After the last entry, go on with those before fromLine: the whole page, from fromLine first.
    void setWrapAround(bool wrap) { wrapAround_ = wrap; }
    // Only these entries (lines of the transcription) read; empty: every entry.
    void setOnly(QList<int> lines) { only_ = std::move(lines); }

    // Reads the entries from line fromLine on (0: all). Blocks until done or cancelled; the engines
    // are ended, and the memory they freed handed back, before it returns.
    PageReadingResult run(int fromLine = 0);
    void cancel() { cancelled_ = true; }
    // Asked as often as the job's own flag (between the entries and before each stage), from any of
    // its threads: cancelled from outside without waiting for the next entry's progress.
    void setCancelCheck(std::function<bool()> asked) { asked_ = std::move(asked); }
    bool cancelled() const { return cancelled_ || (asked_ && asked_()); }

    // The entries whose print would be read, in order.
    const QVector<PrintedLines::Place> &places() const { return places_; }

private:
    // What the print of one column shows down all its lines, in scan pixels from its left edge.
    struct ColumnShape {
        double end = 0; // where its lines' print ends: the middle of their own ends (0: not known)
        // The white gaps that run down the whole column (fields set at tab stops part there),
        // each from and to.
        PrintedFields::Gaps gaps;
    };
    EntryRead readEntry(FieldReader &reader, const PrintedLines::Place &p, const ColumnShape &column) const;
    QHash<int, ColumnShape> columnShapes() const;
    // Each entry whose print goes on with the surname above compared by it with the surname the
    // print shows above; entries in the transcription's order.
    void compareContinuedSurnames(std::vector<EntryRead> &entries) const;
    // The surname the print heads an entry's group with, as typed: that of the nearest entry above
    // it that the print sets down as typed.
    QString groupSurname(int line) const;
    // Differences the page shows alike on several entries made weak signs.
    void weakenRepeatedMisreadings(std::vector<EntryRead> &entries) const;
    // Fields that differ on a large share of the page's entries, mostly by more than a typing slip,
    // made weak signs; a sentence for each such field.
    QStringList weakenPoorlyReadFields(std::vector<EntryRead> &entries) const;
    // Fields read below the bar that read as a word (not a number) the page reads rightly
    // elsewhere, compared.
    void compareUnsureReadingsOfKnownWords(std::vector<EntryRead> &entries) const;
    // Each entry the print sets down with another structure than typed (printedAs) made doubtful,
    // with the slip in words where the reading shows nothing of it; one not printed read as nothing.
    void markStructureSlips(std::vector<EntryRead> &entries) const;
    // The read text within a letter or two of the typing, as a slip of the keys leaves it.
    bool nearMiss(const FieldRead &r) const;
    FieldKind kindOf(PrintedFields::Field f) const;
    int threadsFor(int items) const;

    PageReadingInput in_;
    FieldReaderFactory readers_;
    QVector<PrintedLines::Place> places_;
    QVector<PrintedLines::LeftOut> leftOut_;
    PrintedFields::Table table_;
    int threads_ = 0;
    bool wrapAround_ = false;
    QList<int> only_;
    // The least confidence of a field read that counts, and of a difference that makes it doubtful.
    static constexpr int MinReadConfidence = 80;
    static constexpr int MinConfidence = 85;
    std::atomic<bool> cancelled_{false};
    std::function<bool()> asked_;
    std::function<void(const EntryRead &, int, int)> progress_;
};

// The entries of the reading that were not readable, with why: those the calibration left off the
// scan's lines, those read where no print was found or that read nothing in most of their fields
// (the line they were read on shows none of their print), and those none of whose fields typed to
// compare was read surely. covers: the entry lines the reading was asked for.
QVector<EntryNotRead> entriesNotRead(const QVector<PrintedLines::LeftOut> &leftOut,
                                     const QVector<EntryRead> &entries,
                                     const std::function<bool(int)> &covers);

// Of the entries read (those not in notRead), each field typed to compare (not queried) that was not
// read surely from the entry's own print, by field.
QMap<PrintedFields::Field, QList<int>> fieldsNotRead(const QVector<EntryRead> &entries,
                                                     const QVector<EntryNotRead> &notRead);

// The score of an entry's doubt, and the entry's doubtful fields, from its reading.
EntryDoubt doubtOf(const EntryRead &entry);
