#include "platform/CodePage.h"

#include <QStringDecoder>

namespace CodePage {

namespace {

constexpr char16_t Bullet = 0x2022;

// Windows-1252 at 0x80..0x9F; the five undefined bytes map to the C1 control of the same value,
// as the Windows conversion does.
constexpr char16_t High1252[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                   0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                   0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                   0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// The converter name for a Windows code page number, or an empty name when there is none.
// ICU knows most Windows code pages as "windows-N"; the EBCDIC pages that Windows numbers like IBM
// do, and a few others, need their ICU name.
QByteArray icuName(int cp) {
    if (cp <= 0 || cp > 65535)
        return {};
    switch (cp) {
    case 1200:
    case 1201:
    case 12000:
    case 12001:
        return {}; // UTF-16 / UTF-32: not a byte code page
    case 28591:
        return "ISO-8859-1";
    case 65001:
        return "UTF-8";
    case 51932:
        return "EUC-JP";
    case 50220:
        return "ISO-2022-JP";
    default:
        break;
    }
    if (cp >= 28600 && cp <= 28606)
        return "ISO-8859-" + QByteArray::number(cp - 28590);
    const QByteArray windows = "windows-" + QByteArray::number(cp);
    if (QStringDecoder(windows.constData()).isValid())
        return windows;
    // EBCDIC pages: Windows uses the IBM number directly, or 20000 plus it.
    const int ibm = (cp >= 20000 && cp < 22000) ? cp - 20000 : cp;
    static constexpr int Ebcdic[] = {37,   273,  277,  278,  280,  284,  285,  290,  297,  420,  423,
                                     424,  500,  870,  871,  875,  880,  905,  1025, 1026, 1047, 1140,
                                     1141, 1142, 1143, 1144, 1145, 1146, 1147, 1148, 1149};
    static constexpr int Oem[] = {860, 863, 864, 865};
    for (int e : Ebcdic)
        if (e == ibm)
            return "IBM" + QByteArray::number(ibm);
    if (ibm == cp)
        for (int o : Oem)
            if (o == cp)
                return "IBM" + QByteArray::number(cp);
    return {};
}

} // namespace

bool displayHolds(char32_t c) {
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return true;
    for (char16_t h : High1252)
        if (h == c)
            return true;
    return false;
}

bool isValid(int cp) {
    const QByteArray name = icuName(cp);
    return !name.isEmpty() && QStringDecoder(name.constData()).isValid();
}

QString toDisplay(const QByteArray &raw) {
    QString out(raw.size(), Qt::Uninitialized);
    QChar *d = out.data();
    for (int i = 0; i < raw.size(); ++i) {
        const auto b = static_cast<unsigned char>(raw[i]);
        d[i] = QChar(b >= 0x80 && b < 0xA0 ? High1252[b - 0x80] : char16_t(b));
    }
    return out;
}

QString convert(const QByteArray &raw, int cp) {
    if (cp == 0 || raw.isEmpty())
        return toDisplay(raw);
    const QByteArray name = icuName(cp);
    if (name.isEmpty())
        return toDisplay(raw);
    QStringDecoder decoder(name.constData(), QStringConverter::Flag::Stateless);
    if (!decoder.isValid())
        return toDisplay(raw);
    const QString decoded = decoder.decode(raw);
    if (decoded.isEmpty())
        return toDisplay(raw);
    QString out;
    out.reserve(decoded.size());
    for (int i = 0; i < decoded.size(); ++i) {
        const QChar c = decoded[i];
        if (c.isHighSurrogate() && i + 1 < decoded.size() && decoded[i + 1].isLowSurrogate()) {
            out.append(QChar(Bullet)); // one character beyond the BMP, one bullet
            ++i;
            continue;
        }
        out.append(displayHolds(c.unicode()) ? c : QChar(Bullet));
    }
    return out;
}

} // namespace CodePage
