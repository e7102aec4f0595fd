#include "settings/Settings.h"

#include "platform/Prompt.h"
#include "settings/ScanHistory.h"
#include "settings/SettingsStore.h"
#include "transcription/Numeric.h"

#include <QLocale>
#include <QStringList>
#include <cmath>
#include <limits>

namespace {

const QString Global = QStringLiteral("Global");

QString scanSection(int k) {
    return QStringLiteral("Scan%1").arg(k - 1);
}
QString colKey(int c, const char *what) {
    return QStringLiteral("Col%1%2").arg(c).arg(QLatin1String(what));
}

bool validScanType(int t) {
    for (int ok : {1, 21, 22, 31, 32, 33, 40, 41, 42})
        if (t == ok)
            return true;
    return false;
}

} // namespace

float ValidateDefault(const QString &value, float minV, float maxV, float defV) {
    double d = 0;
    if (!Numeric::parse(value.trimmed(), d) || std::fabs(d) > double(std::numeric_limits<float>::max()))
        return defV;
    const float v = static_cast<float>(d);
    if (minV <= v && v <= maxV)
        return v;
    return defV;
}

QString FormatSingle(float value) {
    if (value == 0 || !std::isfinite(value))
        return QStringLiteral("0");
    // Seven significant digits first, then plain decimals where the size allows.
    const double v = QString::number(double(value), 'g', 7).toDouble();
    const double mag = std::fabs(v);
    QString t;
    if (mag >= 1e-5 && mag < 1e7) {
        const int decimals = std::max(0, 6 - int(std::floor(std::log10(mag))));
        t = QString::number(v, 'f', decimals);
        if (t.contains(QLatin1Char('.'))) {
            while (t.endsWith(QLatin1Char('0')))
                t.chop(1);
            if (t.endsWith(QLatin1Char('.')))
                t.chop(1);
        }
    } else {
        t = QString::number(v, 'g', 7);
    }
    if (t.startsWith(QLatin1String("0.")))
        t.remove(0, 1);
    else if (t.startsWith(QLatin1String("-0.")))
        t.remove(1, 1);
    return t;
}

QString layoutChangedMessage() {
    return QStringList{QStringLiteral("The version of Scanproof you are about to run is different from "),
                       QStringLiteral("the last time you ran it."),
                       QStringLiteral("Usually Scanproof remembers certain settings and preferences"),
                       QStringLiteral("but because you are running a different version, you may need"),
                       QStringLiteral("to reselect or respecify them.")}
        .join(QLatin1Char('\r'));
}

void GetDefaults(SettingsStore &store, QSize screenTwips, Prompt &prompt, GlobalSettings &g,
                 History &history) {
    auto get = [&](const QString &section, const QString &key, const char *def) {
        return store.GetSetting(section, key, QLatin1String(def));
    };

    if (get(Global, QStringLiteral("RegVersion"), "-") != QLatin1String("B") &&
        get(Global, QStringLiteral("Version"), "---") != QLatin1String("---")) {
        prompt.tell(layoutChangedMessage());
        store.DeleteSetting();
    }

    g.TextBoxColour =
        Numeric::round16(ValidateDefault(get(Global, QStringLiteral("TextBoxColour"), "1"), 1, 6, 1));
    g.ShowRptSurnames = get(Global, QStringLiteral("ShowRptSurnames"), "N");
    g.Magnifier = get(Global, QStringLiteral("Magnifier"), "N");

    const float sh = float(screenTwips.height());
    const float sw = float(screenTwips.width());
    g.FormHeight = Numeric::round16(ValidateDefault(get(Global, QStringLiteral("FormHeight"), "0"), 6000,
                                                    sh - 600, sh < 12600 ? sh - 600 : 12000));
    g.FormWidth = Numeric::round16(ValidateDefault(get(Global, QStringLiteral("FormWidth"), "0"), 8000,
                                                   sw - 200, sw < 15200 ? sw - 600 : 14200));
    g.FormTop = Numeric::round16(ValidateDefault(get(Global, QStringLiteral("FormTop"), "100"), 10, sh - 200,
                                                 (sh - g.FormHeight) / 2));
    g.FormLeft = Numeric::round16(ValidateDefault(get(Global, QStringLiteral("FormLeft"), "100"), 50,
                                                  sw - 1000, (sw - g.FormWidth) / 2));

    for (int k = 1; k <= 10; ++k) {
        const QString sec = scanSection(k);
        ScanRecord &r = history.records[k];
        r.ImgFile = get(sec, QStringLiteral("ImgFile"), "");
        if (r.ImgFile.isEmpty())
            continue;
        auto num = [&](const QString &key, const char *def, float minV, float maxV, float defV) {
            return ValidateDefault(get(sec, key, def), minV, maxV, defV);
        };
        r.SCAFile = get(sec, QStringLiteral("SCAFile"), "");
        r.ImgFileDir = get(sec, QStringLiteral("ImgFileDir"), "");
        r.SCAFileDir = get(sec, QStringLiteral("SCAFileDir"), "");
        r.NumColumns = Numeric::round16(num(QStringLiteral("NumColumns"), "3", 1, 6, 3));
        r.ScanType = Numeric::round16(num(QStringLiteral("ScanType"), "1", 1, 42, 1));
        if (!validScanType(r.ScanType))
            r.ScanType = 1;
        r.LastChecked = get(sec, QStringLiteral("LastChecked"), "");
        r.LineIncrTop = num(QStringLiteral("LineIncrTop"), "-1", 1, 9999, -1);
        r.LineIncrLeft = num(QStringLiteral("LineIncrLeft"), "0", -9999, 9999, 0);
        r.FrameFontSize = Numeric::round16(num(QStringLiteral("FrameFontSize"), "10", 8, 40, 10));
        r.BoxPerCent = num(QStringLiteral("BoxPerCent"), ".3", 0.1f, 1, 0.3f);
        r.Scale = num(QStringLiteral("Scale"), "100", 0, 9999, 100);
        r.RecNo = Numeric::round16(num(QStringLiteral("RecNo"), "0", 0, 1000, 0));
        r.AntiAlias = get(sec, QStringLiteral("AntiAlias"), "Y");
        r.Negative = get(sec, QStringLiteral("Negative"), "N");
        r.Smoothing = get(sec, QStringLiteral("Smoothing"), "Y");
        r.SurnameOwnLine = get(sec, QStringLiteral("SurnameOwnLine"), "");
        for (int c = 1; c <= 6; ++c) {
            r.Top[c] = Numeric::round32(num(colKey(c, "Top"), "-1", -1, 100000, -1));
            r.First[c] = Numeric::round32(num(colKey(c, "First"), "-1", -1, 100000, -1));
            r.Left[c] = Numeric::round32(num(colKey(c, "Left"), "-1", -1, 100000, -1));
        }
    }
}

SaveResult SaveDefaults(SettingsStore &store, bool calibIncomplete, const GlobalSettings &g,
                        const QString &versionText, const QString &scanFile, const ScanRecord &record1,
                        History &history) {
    SaveResult result;
    if (calibIncomplete)
        return result;

    auto put = [&](const QString &section, const QString &key, const QString &text) {
        store.SaveSetting(section, key, text);
    };
    put(Global, QStringLiteral("Version"), versionText);
    put(Global, QStringLiteral("RegVersion"), QStringLiteral("B"));
    put(Global, QStringLiteral("TextBoxColour"), QString::number(g.TextBoxColour));
    put(Global, QStringLiteral("ShowRptSurnames"), g.ShowRptSurnames);
    put(Global, QStringLiteral("Magnifier"), g.Magnifier);
    put(Global, QStringLiteral("FormHeight"), QString::number(g.FormHeight));
    put(Global, QStringLiteral("FormWidth"), QString::number(g.FormWidth));
    put(Global, QStringLiteral("FormTop"), QString::number(g.FormTop));
    put(Global, QStringLiteral("FormLeft"), QString::number(g.FormLeft));
    result.wrote = true;

    const QString name = ScanHistory::fileNamePart(scanFile);
    if (!name.isEmpty()) {
        ScanRecord current = record1;
        current.ImgFile = name;
        RotateHistory(history, current);

        for (int k = 1; k <= 10; ++k) {
            const QString sec = scanSection(k);
            const ScanRecord &r = history.records[k];
            if (!r.used()) {
                if (store.exists(sec, QStringLiteral("ImgFile")))
                    store.DeleteSetting(sec);
                continue;
            }
            put(sec, QStringLiteral("ImgFile"), r.ImgFile);
            put(sec, QStringLiteral("SCAFile"), r.SCAFile);
            put(sec, QStringLiteral("ImgFileDir"), r.ImgFileDir);
            put(sec, QStringLiteral("SCAFileDir"), r.SCAFileDir);
            put(sec, QStringLiteral("NumColumns"), QString::number(r.NumColumns));
            put(sec, QStringLiteral("ScanType"), QString::number(r.ScanType));
            put(sec, QStringLiteral("LastChecked"), r.LastChecked);
            put(sec, QStringLiteral("LineIncrTop"), FormatSingle(r.LineIncrTop));
            put(sec, QStringLiteral("LineIncrLeft"), FormatSingle(r.LineIncrLeft));
            put(sec, QStringLiteral("FrameFontSize"), QString::number(r.FrameFontSize));
            put(sec, QStringLiteral("BoxPerCent"), FormatSingle(r.BoxPerCent));
            put(sec, QStringLiteral("Scale"), FormatSingle(r.Scale));
            put(sec, QStringLiteral("RecNo"), QString::number(r.RecNo));
            put(sec, QStringLiteral("AntiAlias"), r.AntiAlias);
            put(sec, QStringLiteral("Negative"), r.Negative);
            put(sec, QStringLiteral("Smoothing"), r.Smoothing);
            // The section may have held another scan before: an old value must not carry over.
            if (!r.SurnameOwnLine.trimmed().isEmpty())
                put(sec, QStringLiteral("SurnameOwnLine"), r.SurnameOwnLine);
            else
                store.DeleteSetting(sec, QStringLiteral("SurnameOwnLine"));
            for (int c = 1; c <= 6; ++c) {
                put(sec, colKey(c, "Top"), QString::number(r.Top[c]));
                put(sec, colKey(c, "Left"), QString::number(r.Left[c]));
                put(sec, colKey(c, "First"), QString::number(r.First[c]));
            }
        }
    }
    store.sync(result.error);
    return result;
}
