#pragma once

#include "transcription/FileKind.h"

#include <QString>
#include <functional>
#include <optional>

struct History;
struct RunState;
class FileChooser;

// Asking for the scan and the transcription and loading them.
namespace Loading {

// The system's error number for a file that cannot be read: missing, a folder, or refused.
int errorNumber(const QString &path);

// The transcription that lies beside a scan: the file of the scan's folder with its base name and the
// extension SCA or VRX, in any letter case (SCA first). Its full path, or "" when there is none.
QString transcriptionBeside(const QString &scanPath);

// The open-file dialog for the scan or the transcription, opened where the remembered scans say; the
// chosen path with blanks trimmed, or an empty text when cancelled. The transcription's dialog opens
// on the remembered transcription of the scan chosen when it still exists, else in the scan's folder
// on the transcription beside it (transcriptionBeside). scanFile: the scan chosen, "" for none yet.
QString ChooseFile(const History &history, const QString &scanFile, FileChooser &chooser, FileKind kind);

// The scan: asks for it and loads it into the view, then matches it against the remembered scans;
// returns its path ("" when cancelled). The transcription: asks for it and reads it; returns its
// path, or nothing when cancelled or given up (the run then ends). A file that cannot be loaded is
// reported through s.prompt and exitProgram is called (the caller ends the run); the result is then
// "" for the scan and nothing for the transcription. setCaption receives the window caption.
//
// The scan is taken once the view can show it, which may be before its picture is all decoded (its top
// rows first): a fault found in the rest is told by ScanDecodeEnded.
std::optional<QString> LoadFiles(RunState &s, FileChooser &chooser, FileKind kind,
                                 const std::function<void()> &exitProgram,
                                 const std::function<void(const QString &)> &setCaption = {});

// After the view's decode of the scan taken by LoadFiles has ended: when it failed, tells why as
// LoadFiles does, forgets the scan and calls exitProgram; true then. False when it loaded (or no scan
// was taken, or the decode is still running).
bool ScanDecodeEnded(RunState &s, const std::function<void()> &exitProgram);

} // namespace Loading
