#pragma once

#include <QString>
#include <optional>

struct PeriodLayout;
struct TransLine;
struct Transcription;

// How a period prints what was typed: the lines each entry takes on the page, and the volume and
// page after the district. The box, its steps and the page reader all take the print from here, so
// that they agree on it and a new period is one row.
namespace PeriodPrint {

// The entry takes a second printed line: its forenames or third column reach the period's wrap length.
bool Wraps(const TransLine &line, const PeriodLayout &layout);

// The lines one entry takes on the page.
struct EntryLines {
    bool heading = false;                       // its surname set on a line of its own above it
    bool wraps = false;                         // the rest of a long name on a second line
    int lines() const { return wraps ? 2 : 1; } // the entry's own lines
    int total() const { return lines() + (heading ? 1 : 0); }
};
// newSurname: the entry starts a run of its surname (the top of a column does too).
EntryLines Lines(const TransLine &line, bool newSurname, const PeriodLayout &layout);

// An entry the page prints, one to three lines below the one before it (LineJump).
bool PrintedEntry(const TransLine &line);
// The printed entry's line after line, or before it; 0 when none.
int NextPrintedEntry(const Transcription &m, int line);
int PreviousPrintedEntry(const Transcription &m, int line);

// How a fixed-pitch period sets the volume after the district.
enum class VolumeForm {
    AsTyped,
    LetterApart, // the volume's letter a cell apart from its number: "8 d"
    TwoCells,    // a volume of one figure takes two cells
    FourCells,   // padded or cut to four cells
};

// What a fixed-pitch period prints after the district (PeriodLayout::VolPageStyle). Where the reader
// looks for each field is in cells from the district's end, the first from half a cell before it.
struct VolPage {
    const char *period = "";      // the print as the reader names it; empty: no fixed block
    bool registeredFirst = false; // the month and year registered (ExtraCols) before the volume
    VolumeForm volume = VolumeForm::AsTyped;
    int pageCells = 0;   // the page set flush right in these cells; 0: as typed after the volume
    int longestPage = 0; // a longer page does not fit the fixed form; 0: any fits
    double volumeFrom = -0.5, pageFrom = 0, end = 0; // the registration up to volumeFrom
    bool fixed() const { return *period != '\0'; }
};
// The description of a VolPageStyle; one with no fixed block for 0 and unknown styles.
const VolPage &VolPageOf(int style);
// The volume and page as the period sets them in fixed pitch (after the registration where it has
// it); none where it has no fixed block or the page is too long for its cells.
std::optional<QString> FixedVolPage(const VolPage &print, const QString &volume, const QString &page,
                                    const QString &registered);

} // namespace PeriodPrint
