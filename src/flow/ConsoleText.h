#pragma once

#include <QString>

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
