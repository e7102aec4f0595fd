#pragma once

#include <QString>
#include <functional>

struct RunState;
class FileChooser;

// Asking for the scan and the transcription and loading them.
namespace Loading {

// The open-file dialog for kind "IMAGE" or "SCA", opened where the remembered scans say; the chosen
// path with blanks trimmed, or an empty text when cancelled (or for any other kind).
QString ChooseFile(const RunState &s, FileChooser &chooser, const QString &kind);

// "J": asks for the scan and loads it into the view, then matches it against the remembered scans;
// returns the scan's path ("" when cancelled). Anything else: asks for the transcription and reads
// it; returns its path, or "**QUIT**" when cancelled or given up. A file that cannot be loaded is
// reported through s.prompt and exitProgram is called (the caller ends the run); the result is then
// "" for the scan and "**QUIT**" for the transcription. setCaption receives the window caption.
QString LoadFiles(RunState &s, FileChooser &chooser, const QString &JorS,
                  const std::function<void()> &exitProgram,
                  const std::function<void(const QString &)> &setCaption = {});

} // namespace Loading
