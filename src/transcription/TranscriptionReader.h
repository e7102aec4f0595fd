#pragma once

#include "transcription/Transcription.h"

#include <QByteArray>
#include <QString>
#include <array>
#include <functional>

class Prompt;
class QIODevice;

// Reads a transcription file into the model and warns about a file that looks wrong.
namespace TranscriptionReader {

// Fields 1..20 of one line as the splitter left them (index 0 unused).
struct Fields {
    std::array<QString, Transcription::MaxFields + 1> Fld;
    const QString &F(int n) const {
        static const QString none;
        return (n >= 1 && n <= Transcription::MaxFields) ? Fld[n] : none;
    }
};

// Splits line into comma-separated fields with optional double quotes. lineNo is the line's number,
// only for the message about a quote that is never closed (shown through prompt, when given).
Fields SplitFields(const QString &line, int lineNo, Prompt *prompt);

// One line's bytes converted to the display code page through codePage (0: the display code page).
QString ConvToAnsi(const QByteArray &line, int codePage);

struct ReadResult {
    enum Status {
        Read,      // the model holds the file; carry on
        GaveUp,    // the user chose Cancel on a warning: the run ends
        OverLimit, // more than MaxLines lines; the model holds the first MaxLines; the run ends
        CannotOpen // missing, a folder or unreadable: nothing was shown; error says why
    };
    Status status = Read;
    QString caption;     // the main window's caption; empty when it is not to change (OverLimit, CannotOpen)
    QString error;       // CannotOpen: a sentence naming the file
    bool warned = false; // a warning, the file-name message or a quote message was shown

    bool givenUp() const { return status == GaveUp || status == OverLimit; }
};

// The page title of a loaded transcription, for the caption (empty: no title).
using PageTitleFn = std::function<QString(const Transcription &)>;

// Reads the file at path into m. Lines end with CR LF, CR or LF. Messages and questions go through
// prompt. pageTitle gives the caption's title; without it the caption is the program's name.
ReadResult ReadTranscription(Transcription &m, const QString &path, Prompt &prompt,
                             const PageTitleFn &pageTitle = {});
// The same from a device already open for reading (a QBuffer, say), closed when the reading ends as
// the file is; path only names it in the messages.
ReadResult ReadTranscription(Transcription &m, QIODevice &device, const QString &path, Prompt &prompt,
                             const PageTitleFn &pageTitle = {});

} // namespace TranscriptionReader
