#include "flow/Reload.h"

#include "commands/CalibrationFlow.h"
#include "flow/Loading.h"
#include "geometry/PageGeometry.h"
#include "platform/Prompt.h"
#include "presentation/PageTitle.h"
#include "presentation/Stepping.h"
#include "settings/RememberedColumns.h"
#include "state/RunState.h"
#include "transcription/EntrySearch.h"
#include "transcription/TranscriptionReader.h"

#include <QFileInfo>
#include <array>
#include <memory>

namespace Reload {

namespace {

QString keyOf(const TransLine &l) {
    return l.Surname + l.Forenames;
}

bool anyFlagged(const Transcription &m) {
    for (int n = 1; n <= m.LineCount; ++n)
        if (m.at(n).Flagged)
            return true;
    return false;
}

// Where column c's first entry went: its own line when its key is still there, else the nearest line
// within three either side that holds it; -1 when none does. (A reopened scan finds its columns by
// the whole line, at any distance: RememberedColumns.)
int findColumnTop(const Transcription &m, int first, const QString &key) {
    if (first < 1)
        return -1;
    const int line = NearestLine(
        m, first, [&](const TransLine &l) { return keyOf(l) == key; }, 3);
    return line >= 1 ? line : -1;
}

} // namespace

QString changedNotice() {
    return QStringLiteral("Your transcription file has changed - press R to reload it");
}
QString reloadedNote() {
    return QStringLiteral(" *** Transcription file reloaded ***");
}
QString changesNote(const EntryChanges &c) {
    if (c.total() == 0)
        return QStringLiteral("No entries changed");
    return QStringLiteral("Entries changed: %1 added, %2 removed, %3 altered - N for the next")
        .arg(c.added)
        .arg(c.removed)
        .arg(c.altered);
}
QString notReloadedNote() {
    return QStringLiteral("Transcription file not reloaded - the entries read before are kept");
}
QString noEntriesMessage() {
    return QStringLiteral("The transcription file holds no entries now, so it was not reloaded.") +
           QStringLiteral("\rThe entries read before are kept; save the file again and press R.");
}

bool TransFileChanged(const RunState &s) {
    if (s.calib.CalibStage != 0 || s.calib.CalibIncomplete || s.model.TransFile.isEmpty())
        return false;
    const FileStamp now = FileStamp::of(s.model.TransFile);
    // A file that is missing for a moment while its editor replaces it gives no valid stamp, and
    // so no false notice.
    return now.valid && now != s.TransFileStamp;
}

bool CheckForChange(RunState &s) {
    if (!TransFileChanged(s))
        return false;
    // Storing the new stamp is what keeps the notice from coming back at the next repaint. The
    // entries in s.model are still the old ones until the user reloads.
    s.TransFileStamp = FileStamp::of(s.model.TransFile);
    s.TransFileTime = s.TransFileStamp.modified();
    s.notes.set(Notes::AddNote, changedNotice());
    return true;
}

Outcome MenuReloadSCAFile_Click(RunState &s) {
    Prompt &prompt = *s.prompt;
    if (s.calib.CalibStage != 0) {
        prompt.tell(QStringLiteral("Cannot reload while you are calibrating"));
        return Outcome::Calibrating;
    }
    Transcription &m = s.model;
    if (anyFlagged(m) && prompt.ask(QStringLiteral("All the flagged records will lose their flag"),
                                    Prompt::Buttons::OkCancel, Prompt::Answer::Ok) != Prompt::Answer::Ok)
        return Outcome::Cancelled;

    const int columns = std::clamp<int>(s.layout.NumColumns, 1, 6);
    std::array<QString, 7> keys;
    for (int c = 1; c <= columns; ++c)
        keys[c] = keyOf(m.at(s.calib.ColFirst[c]));

    // Read into a table of its own: a file caught half-written, deleted or refused leaves the loaded
    // one, and the user's place in it, as they were.
    auto fresh = std::make_unique<Transcription>();
    fresh->TransFile = m.TransFile;
    fresh->ScanFile = m.ScanFile;
    const FileStamp stamp = FileStamp::of(m.TransFile);
    const auto read = TranscriptionReader::ReadTranscription(*fresh, m.TransFile, prompt, PageTitle);
    if (read.status == TranscriptionReader::ReadResult::CannotOpen) {
        prompt.tell(QStringLiteral("Error %1 reloading the transcription file - %2")
                        .arg(Loading::errorNumber(m.TransFile))
                        .arg(read.error) +
                    QStringLiteral("\rThe entries read before are kept; press R to try again."));
        s.notes.set(Notes::AddNote, notReloadedNote());
        return Outcome::NotReloaded;
    }
    if (read.givenUp()) {
        s.notes.set(Notes::AddNote, notReloadedNote());
        return Outcome::NotReloaded;
    }
    if (fresh->EntryCount < 1) {
        prompt.tell(noEntriesMessage());
        s.notes.set(Notes::AddNote, notReloadedNote());
        return Outcome::NotReloaded;
    }

    const qint16 current = m.CurrentLine;
    s.Changes = EntryChanges::compare(m, *fresh);
    m = std::move(*fresh);
    // The flags went with the table read before; those remembered with the scan go too.
    // The record's columns follow the file too: while they are calibrated again below, the page is
    // read by them.
    if (s.history.HistIndex >= 1 && s.history.HistIndex <= 10) {
        s.history.records[s.history.HistIndex].Flagged.clear();
        RememberedColumns::follow(s.history.records[s.history.HistIndex], m);
    }
    s.FlagsRestored = s.FlagsUnplaced = 0;
    if (!read.caption.isEmpty())
        s.form.Caption = read.caption;
    s.TransFileStamp = stamp;
    s.ModelStamp = stamp;
    s.TransFileTime = stamp.modified();

    PageGeometry::CalcLineJump(m, s.layout, s.calib.ColFirst);
    s.pending.stats = true;

    bool lost = false;
    for (int c = 1; c <= columns; ++c) {
        const int top = findColumnTop(m, s.calib.ColFirst[c], keys[c]);
        if (top < 1)
            lost = true;
        else
            s.calib.ColFirst[c] = top;
    }
    if (lost) {
        prompt.tell(QStringLiteral("The transcription file has changed - need to recalibrate"));
        s.calib.CalibStage = 0;
        CalibrationFlow::CalibrateTextbox(s);
        s.calib.CalibIncomplete = false; // leaving before it ends still saves the settings
        return Outcome::Recalibrating;
    }
    // The line jumps follow the columns' tops, which may have moved.
    PageGeometry::CalcLineJump(m, s.layout, s.calib.ColFirst);

    m.CurrentLine = std::min<qint16>(current, qint16(m.LineCount + 1));
    Stepping::PrevEntry(m, s.notes);
    Stepping::NextEntry(m, s.notes);
    Stepping::ShowRecord(s, 0);
    s.pending.keepInView = true;
    s.notes.set(Notes::AddNote, reloadedNote());
    s.notes.set(Notes::AddNote, changesNote(s.Changes));
    return Outcome::Reloaded;
}

} // namespace Reload
