#pragma once

#include <QString>

#include <utility>

// Text for the terminal (`--check`). A control character of a transcription (NUL, ESC, BEL, a C1
// control ...) would be acted on by the terminal, or lost, rather than seen. Each becomes U+FFFD,
// the replacement character: one column wide, so the report's columns stay in line, and never a
// character of a transcription as read (what the display code page cannot hold is read as a
// bullet), so it cannot be taken for one. The line ends stay.
inline QString visibleControls(QString text) {
    for (QChar &c : text)
        if (c.category() == QChar::Other_Control && c != QLatin1Char('\n'))
            c = QChar::ReplacementCharacter;
    return text;
}

// One line for the terminal: the same marks, and a line end a mark too. File names come from
// outside and may hold anything a name can; a line of the report or of standard error that names
// one stays the one line it is, and a name cannot set the terminal's title or clear its screen.
inline QString visibleLine(QString text) {
    return visibleControls(std::move(text)).replace(QLatin1Char('\n'), QChar::ReplacementCharacter);
}

// Qt's own messages to standard error through visibleControls: some name a file (a folder the
// transcription watch cannot follow). Each still goes to the handler it went to before.
void showQtMessagesVisibly();
