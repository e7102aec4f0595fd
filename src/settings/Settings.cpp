#include "settings/Settings.h"

#include "platform/ImageAdjust.h"
#include "platform/Prompt.h"
#include "settings/EntryMark.h"
#include "settings/ScanHistory.h"
#include "settings/SettingsStore.h"
#include "transcription/Numeric.h"
#include "transcription/ScanTypes.h"

#include <QLocale>
#include <QStringList>
#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <limits>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

namespace {

const QString Global = QStringLiteral("Global");
// "RegVersion" of stores with this program's layout, and the "Version" read when none was written.
const QString ThisLayout = QStringLiteral("B");
const QString NoVersion = QStringLiteral("---");
// The Global keys that are looked at on their own, besides being rows of the table.
const QString VersionKey = QStringLiteral("Version");
const QString SkipOpenScreenKey = QStringLiteral("SkipOpenScreen");

QString scanSection(int k) {
    return QStringLiteral("Scan%1").arg(k - 1);
}
QString colKey(int c, const char *what) {
    return QStringLiteral("Col%1%2").arg(c).arg(QLatin1String(what));
}

bool knownScanType(int t) {
    return ScanTypes::pageOptionOf(t) != 0;
}

// The accepted range of a stored number; a text that is no number or lies outside reads as `otherwise`.
struct Limits {
    float minV = 0;
    float maxV = 0;
    float otherwise = 0;
    float read(const QString &stored) const { return ValidateDefault(stored, minV, maxV, otherwise); }
};

QString yesNoText(bool b) {
    return b ? QStringLiteral("Y") : QStringLiteral("N");
}

// How one field of T is kept under its key: the text read when the store has none, the text written
// for it (none: nothing is recorded, and the key is removed so that the value of a scan that held
// the section before does not carry over), and how a stored text is read into it (numbers within
// the key's limits).
template <typename T> struct Field {
    QString missing;
    std::function<std::optional<QString>(const T &)> text;
    std::function<void(T &, const QString &, const Limits &)> read;
};

// The store's formats: texts as they are, whole numbers in plain decimals, singles as FormatSingle
// writes them, and Y or N for a yes or no.
template <typename T> struct As {
    static Field<T> text(QString T::*m, const QString &missing = QString()) {
        return {missing, [m](const T &o) { return o.*m; },
                [m](T &o, const QString &s, const Limits &) { o.*m = s; }};
    }
    // known, when given, picks the values the program handles; the others read as the limits' fallback.
    static Field<T> integer(qint16 T::*m, const QString &missing, bool (*known)(int) = nullptr) {
        return whole(m, missing, known);
    }
    static Field<T> integer(int T::*m, const QString &missing) { return whole(m, missing, nullptr); }
    template <typename Whole> static Field<T> whole(Whole T::*m, const QString &missing, bool (*known)(int)) {
        return {missing, [m](const T &o) { return QString::number(o.*m); },
                [m, known](T &o, const QString &s, const Limits &l) {
                    o.*m = Numeric::round16(l.read(s));
                    if (known && !known(o.*m))
                        o.*m = Numeric::round16(l.otherwise);
                }};
    }
    static Field<T> single(float T::*m, const QString &missing) {
        return {missing, [m](const T &o) { return FormatSingle(o.*m); },
                [m](T &o, const QString &s, const Limits &l) { o.*m = l.read(s); }};
    }
    // Column c of one of the per-column arrays; "-1" when missing.
    static Field<T> column(std::array<qint32, 7> T::*m, int c) {
        return {QStringLiteral("-1"), [m, c](const T &o) { return QString::number((o.*m)[c]); },
                [m, c](T &o, const QString &s, const Limits &l) { (o.*m)[c] = Numeric::round32(l.read(s)); }};
    }
    // "Y" or "N"; any other text, like a missing one, reads as byDefault.
    static Field<T> yesNo(bool T::*m, bool byDefault) {
        return {yesNoText(byDefault), [m](const T &o) { return yesNoText(o.*m); },
                [m, byDefault](T &o, const QString &s, const Limits &) {
                    o.*m = s == yesNoText(!byDefault) ? !byDefault : byDefault;
                }};
    }
    // A yes or no that may not have been recorded: missing or empty it is none, "Y" is yes and any
    // other text no.
    static Field<T> yesNoIfRecorded(std::optional<bool> T::*m) {
        return {QString(),
                [m](const T &o) -> std::optional<QString> {
                    if (!(o.*m))
                        return std::nullopt;
                    return yesNoText(*(o.*m));
                },
                [m](T &o, const QString &s, const Limits &) {
                    o.*m = s.isEmpty() ? std::nullopt : std::optional<bool>(s == QLatin1String("Y"));
                }};
    }
};

// A field of a part of T kept as the part keeps it.
template <typename T, typename Part> Field<T> within(Part T::*part, const Field<Part> &field) {
    return {field.missing, [part, text = field.text](const T &o) { return text(o.*part); },
            [part, read = field.read](T &o, const QString &s, const Limits &l) { read(o.*part, s, l); }};
}

// Writes the field's text under key, or removes the key when the field records nothing.
template <typename T>
void writeField(SettingsStore &store, const QString &section, const QString &key, const Field<T> &field,
                const T &o) {
    const std::optional<QString> text = field.text(o);
    if (text)
        store.SaveSetting(section, key, *text);
    else
        store.DeleteSetting(section, key);
}

// The "Global" section as read and written: the layout marks and the start screen's tick besides
// the values the window keeps.
struct GlobalSection : GlobalSettings {
    explicit GlobalSection(const GlobalSettings &g = {}, const QString &version = {})
        : GlobalSettings(g), Version(version) {}
    QString Version;
    QString RegVersion = ThisLayout;
    bool SkipOpenScreen = false;
};

struct ScreenTwips {
    float height = 0;
    float width = 0;
};

struct GlobalKey {
    enum Save {
        WithTheWindow, // by SaveDefaults
        OnItsOwn       // by a save of its own; SaveDefaults leaves it as it is
    };
    QString name;
    Field<GlobalSection> field;
    // Numbers only: on this screen, with the keys before this one already read.
    Limits (*limits)(ScreenTwips screen, const GlobalSettings &before) = nullptr;
    Save save = WithTheWindow;
};

// In the order they are written. They are read in this order too, which the window placement needs:
// FormTop and FormLeft centre the window with the FormHeight and FormWidth just read.
const std::vector<GlobalKey> &globalKeys() {
    using G = As<GlobalSection>;
    using S = ScreenTwips;
    using B = const GlobalSettings &;
    static const std::vector<GlobalKey> keys{
        {VersionKey, G::text(&GlobalSection::Version, NoVersion)},
        {"RegVersion", G::text(&GlobalSection::RegVersion, "-")},
        {"TextBoxColour", G::integer(&GlobalSection::TextBoxColour, "1"),
         [](S, B) {
             return Limits{1, 6, 1};
         }},
        {"ShowRptSurnames", G::yesNo(&GlobalSection::ShowRptSurnames, false)},
        {"Magnifier", G::yesNo(&GlobalSection::Magnifier, false)},
        // The missing texts "0" lie outside the ranges, so a first run sizes the window to the screen.
        {"FormHeight", G::integer(&GlobalSection::FormHeight, "0"),
         [](S s, B) {
             return Limits{6000, s.height - 600, s.height < 12600 ? s.height - 600 : 12000};
         }},
        {"FormWidth", G::integer(&GlobalSection::FormWidth, "0"),
         [](S s, B) {
             return Limits{8000, s.width - 200, s.width < 15200 ? s.width - 600 : 14200};
         }},
        {"FormTop", G::integer(&GlobalSection::FormTop, "100"),
         [](S s, B g) {
             return Limits{10, s.height - 200, (s.height - g.FormHeight) / 2};
         }},
        {"FormLeft", G::integer(&GlobalSection::FormLeft, "100"),
         [](S s, B g) {
             return Limits{50, s.width - 1000, (s.width - g.FormWidth) / 2};
         }},
        {SkipOpenScreenKey, G::yesNo(&GlobalSection::SkipOpenScreen, false), nullptr, GlobalKey::OnItsOwn},
    };
    return keys;
}

const GlobalKey &globalKey(const QString &name) {
    const std::vector<GlobalKey> &keys = globalKeys();
    return *std::find_if(keys.begin(), keys.end(), [&](const GlobalKey &k) { return k.name == name; });
}

void readGlobalKey(const SettingsStore &store, const GlobalKey &key, ScreenTwips screen, GlobalSection &s) {
    key.field.read(s, store.GetSetting(Global, key.name, key.field.missing),
                   key.limits ? key.limits(screen, s) : Limits{});
}

void readGlobal(const SettingsStore &store, ScreenTwips screen, GlobalSection &s) {
    for (const GlobalKey &key : globalKeys())
        readGlobalKey(store, key, screen, s);
}

struct ScanKey {
    QString name;
    Field<ScanRecord> field;
    Limits limits{}; // numbers only
};

// A scan's display settings, each read as ScanDisplay's own default when nothing is stored.
ScanKey shown(const char *name, bool ScanDisplay::*m) {
    return {name, within(&ScanRecord::Display, As<ScanDisplay>::yesNo(m, ScanDisplay{}.*m))};
}
template <typename Value> ScanKey adjusted(const char *name, Value ImageAdjust::*m, Limits limits = {}) {
    const Value byDefault = ScanDisplay{}.Adjust.*m;
    Field<ImageAdjust> field;
    if constexpr (std::is_same_v<Value, bool>) {
        field = As<ImageAdjust>::yesNo(m, byDefault);
    } else {
        field = As<ImageAdjust>::integer(m, QString::number(byDefault));
        limits.otherwise = float(byDefault);
    }
    return {name, within(&ScanRecord::Display, within(&ScanDisplay::Adjust, field)), limits};
}

// In the order they are written, and read. ImgFile comes first: a section without it holds no scan.
const std::vector<ScanKey> &scanKeys() {
    static const std::vector<ScanKey> keys = [] {
        using R = As<ScanRecord>;
        std::vector<ScanKey> k{
            {"ImgFile", R::text(&ScanRecord::ImgFile)},
            {"SCAFile", R::text(&ScanRecord::SCAFile)},
            {"ImgFileDir", R::text(&ScanRecord::ImgFileDir)},
            {"SCAFileDir", R::text(&ScanRecord::SCAFileDir)},
            {"NumColumns", R::integer(&ScanRecord::NumColumns, "3"), {1, 6, 3}},
            {"ScanType", R::integer(&ScanRecord::ScanType, "1", knownScanType), {1, 42, 1}},
            {"LastChecked", R::text(&ScanRecord::LastChecked)},
            // -1: not calibrated.
            {"LineIncrTop", R::single(&ScanRecord::LineIncrTop, "-1"), {1, 9999, -1}},
            {"LineIncrLeft", R::single(&ScanRecord::LineIncrLeft, "0"), {-9999, 9999, 0}},
            {"FrameFontSize", R::integer(&ScanRecord::FrameFontSize, "10"), {8, 40, 10}},
            {"BoxPerCent", R::single(&ScanRecord::BoxPerCent, ".3"), {0.1f, 1, 0.3f}},
            {"Scale", R::single(&ScanRecord::Scale, "100"), {0, 9999, 100}},
            {"RecNo", R::integer(&ScanRecord::RecNo, "0"), {0, 1000, 0}},
            shown("AntiAlias", &ScanDisplay::AntiAlias),
            shown("Negative", &ScanDisplay::Negative),
            adjusted("Brightness", &ImageAdjust::brightness,
                     {ImageAdjust::MinBrightness, ImageAdjust::MaxBrightness}),
            adjusted("Contrast", &ImageAdjust::contrast,
                     {ImageAdjust::MinContrast, ImageAdjust::MaxContrast}),
            adjusted("Gamma", &ImageAdjust::gamma, {ImageAdjust::MinGamma, ImageAdjust::MaxGamma}),
            adjusted("AutoLevels", &ImageAdjust::autoLevels),
            shown("Smoothing", &ScanDisplay::Smoothing),
            {"SurnameOwnLine", R::yesNoIfRecorded(&ScanRecord::SurnameOwnLine)},
        };
        using Columns = std::array<qint32, 7> ScanRecord::*;
        const std::pair<const char *, Columns> parts[] = {
            {"Top", &ScanRecord::Top}, {"Left", &ScanRecord::Left}, {"First", &ScanRecord::First}};
        for (int c = 1; c <= 6; ++c)
            for (const auto &[what, member] : parts)
                k.push_back({colKey(c, what), R::column(member, c), {-1, 100000, -1}});
        // The entry each column starts with, as a flag is kept; no key when it is not known, so that
        // records written before it was kept read as they did.
        for (int c = 1; c <= 6; ++c)
            k.push_back({colKey(c, "FirstText"),
                         {QString(),
                          [c](const ScanRecord &r) -> std::optional<QString> {
                              if (!r.FirstEntry[c].known())
                                  return std::nullopt;
                              return EntryMarks::write(r.FirstEntry[c]);
                          },
                          [c](ScanRecord &r, const QString &s, const Limits &) {
                              r.FirstEntry[c] = EntryMarks::read(s).value_or(EntryMark());
                          }}});
        // The flagged entries; no key when there are none, so files of before read the same.
        k.push_back({"Flagged",
                     {QString(),
                      [](const ScanRecord &r) -> std::optional<QString> {
                          if (r.Flagged.empty())
                              return std::nullopt;
                          return RememberedFlags::write(r.Flagged);
                      },
                      [](ScanRecord &r, const QString &s, const Limits &) {
                          r.Flagged = RememberedFlags::read(s);
                      }}});
        return k;
    }();
    return keys;
}

// The keys this program writes: Global's and the scan sections' as their tables list them. Only
// these are written back, so that what another program put into the file does not grow with it.
bool knownSetting(const QString &section, const QString &key) {
    const auto named = [&](const auto &keys) {
        return std::any_of(keys.begin(), keys.end(), [&](const auto &k) { return k.name == key; });
    };
    if (section == Global)
        return named(globalKeys());
    for (int k = 1; k <= 10; ++k)
        if (section == scanSection(k))
            return named(scanKeys());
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

bool ReadSkipOpenScreen(const SettingsStore &store) {
    GlobalSection s;
    readGlobalKey(store, globalKey(SkipOpenScreenKey), ScreenTwips{}, s);
    return s.SkipOpenScreen;
}

QString SaveSkipOpenScreen(SettingsStore &store, bool skip) {
    GlobalSection s;
    s.SkipOpenScreen = skip;
    const GlobalKey &key = globalKey(SkipOpenScreenKey);
    writeField(store, Global, key.name, key.field, s);
    QString error;
    store.sync(error);
    return error;
}

bool HoldsSavedSettings(const SettingsStore &store) {
    return store.exists(Global, VersionKey);
}

// The ten remembered scans, records 1..10 of history.
static void readRecords(const SettingsStore &store, History &history) {
    for (int k = 1; k <= 10; ++k) {
        const QString sec = scanSection(k);
        ScanRecord &r = history.records[k];
        for (const ScanKey &key : scanKeys()) {
            key.field.read(r, store.GetSetting(sec, key.name, key.field.missing), key.limits);
            if (!r.used()) // no image name: the rest of the section is not read, the record stays as it is
                break;
        }
    }
}

void GetDefaults(SettingsStore &store, QSize screenTwips, Prompt &prompt, GlobalSettings &g,
                 History &history) {
    if (!store.damageNotice().isEmpty())
        prompt.tell(store.damageNotice());
    const ScreenTwips screen{float(screenTwips.height()), float(screenTwips.width())};
    GlobalSection global;
    readGlobal(store, screen, global);
    // A store of another layout: a Version was written, but not this layout's mark.
    if (global.RegVersion != ThisLayout && global.Version != NoVersion) {
        prompt.tell(layoutChangedMessage());
        store.DeleteSetting();
        readGlobal(store, screen, global);
    }
    const QString dropped = store.keepOnly(knownSetting);
    if (!dropped.isEmpty())
        prompt.tell(dropped);
    g = global;
    readRecords(store, history);
}

bool ReadHistory(const SettingsStore &store, History &history) {
    GlobalSection global;
    readGlobal(store, ScreenTwips{1080 * 15, 1920 * 15}, global);
    if (global.RegVersion != ThisLayout)
        return false;
    readRecords(store, history);
    return true;
}

SaveResult SaveDefaults(SettingsStore &store, bool calibIncomplete, const GlobalSettings &g,
                        const QString &versionText, const QString &scanFile, const ScanRecord &record1,
                        History &history) {
    SaveResult result;
    if (calibIncomplete)
        return result;

    const GlobalSection global(g, versionText);
    const QString name = ScanHistory::fileNamePart(scanFile);
    // Made on the file as it is now: another window on the same settings may have saved its scans
    // since this one read them, and they stay.
    store.update(
        [&](SettingsStore &now) {
            for (const GlobalKey &key : globalKeys())
                if (key.save == GlobalKey::WithTheWindow)
                    writeField(now, Global, key.name, key.field, global);
            if (name.isEmpty())
                return;
            // This run's scan becomes record 1, the others follow in the file's order.
            History there;
            readRecords(now, there);
            ScanRecord current = record1;
            current.ImgFile = name;
            RotateHistory(there, current);
            history.records = there.records;
            history.HistIndex = there.HistIndex;

            const std::vector<ScanKey> &keys = scanKeys();
            for (int k = 1; k <= 10; ++k) {
                const QString sec = scanSection(k);
                const ScanRecord &r = history.records[k];
                if (!r.used()) {
                    if (now.exists(sec, keys.front().name))
                        now.DeleteSetting(sec);
                    continue;
                }
                for (const ScanKey &key : keys)
                    writeField(now, sec, key.name, key.field, r);
            }
        },
        result.error);
    result.wrote = true;
    return result;
}
