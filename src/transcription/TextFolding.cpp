#include "transcription/TextFolding.h"

#include <algorithm>

namespace TextFolding {

namespace {
// Codes 0..255 of the display code page to their folded character.
const char *const FoldTable = "                                                " // 0..47
                              "0123456789      "                                 // 48..63
                              " ABCDEFGHIJKLMNOPQRSTUVWXYZ     "                 // 64..95
                              " abcdefghijklmnopqrstuvwxyz     "                 // 96..127
                              "                                                " // 128..175
                              "                "                                 // 176..191
                              "AAAAAAACEEEEIIIIDNOOOOO OUUUUY  "                 // 192..223
                              "aaaaaaaceeeeiiiionooooo ouuuuy y";                // 224..255

// The Windows-1252 code of c. Only codes below 128 and from 192 on fold to something other than a
// space, and those coincide with Unicode; everything else (no code at all counts as 63) is a space.
int displayCode(QChar c) {
    const ushort u = c.unicode();
    if (u < 128 || (u >= 192 && u <= 255))
        return u;
    return 63;
}
} // namespace

QString ConvTo7BitASCII(const QString &inp) {
    QString out(inp.size(), QLatin1Char(' '));
    for (int i = 0; i < inp.size(); ++i)
        out[i] = QLatin1Char(FoldTable[displayCode(inp[i])]);
    return out;
}

FileNameFacts ParseFileName(const QString &path) {
    FileNameFacts f;
    // Paths remembered from Windows use backslashes; either separator ends the folder part.
    const qsizetype cut = std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
    const QString name = path.mid(cut + 1) + QStringLiteral("....");
    int i = 0;
    auto isDigit = [&](int k) { return name[k] >= QLatin1Char('0') && name[k] <= QLatin1Char('9'); };
    auto readNumber = [&]() {
        long n = 0;
        while (isDigit(i)) {
            if (n <= 9999)
                n = n * 10 + (name[i].unicode() - '0');
            ++i;
        }
        return n;
    };
    if (!isDigit(0))
        return f;
    long number = readNumber();
    if (number < 100)
        number += number >= 37 ? 1800 : 1900;
    if (number < 1837 || number > 2000)
        return f;
    f.year = static_cast<int>(number);
    const QChar letter = name[i].toUpper();
    if (letter != QLatin1Char('B') && letter != QLatin1Char('M') && letter != QLatin1Char('D')) {
        f.year = -1;
        return f;
    }
    f.event = letter;
    ++i;
    if (f.year < 1984) {
        if (name[i] < QLatin1Char('1') || name[i] > QLatin1Char('4'))
            return f;
        f.quarter = name[i].unicode() - '0';
        ++i;
    } else {
        f.quarter = 0;
    }
    while (!isDigit(i) && name[i] != QLatin1Char('.'))
        ++i;
    if (name[i] == QLatin1Char('.'))
        return f;
    const long page = readNumber();
    f.page = page < 9999 ? static_cast<int>(page) : -1;
    return f;
}

} // namespace TextFolding
