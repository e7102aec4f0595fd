#pragma once

#include <QByteArray>
#include <QString>

// The 8-bit code pages of transcription files, mapped onto the display code page. The display code
// page is Windows-1252: every text shown holds only characters that Windows-1252 can encode, and
// anything else becomes the bullet U+2022 (its character 149).
namespace CodePage {

constexpr int Utf8 = 65001; // Windows' number for UTF-8

// True when cp (a Windows code page number) names a byte-oriented code page that can be decoded
// here. UTF-16 and UTF-32 are refused: a transcription is read as lines of bytes.
bool isValid(int cp);

// The bytes of a line in the display code page itself. Every byte gives one character; the five
// bytes Windows-1252 leaves undefined give the C1 control of the same number.
QString toDisplay(const QByteArray &raw);

// The bytes of a line in code page cp, decoded and then reduced to what Windows-1252 holds
// (U+2022 for the rest, one per character). cp 0, an unknown code page, or a decoding that
// gives nothing for a non-empty line: the line as toDisplay() reads it.
QString convert(const QByteArray &raw, int cp);

// True when Windows-1252 can encode c.
bool displayHolds(char32_t c);

} // namespace CodePage
