#include "settings/SettingsStore.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QRegularExpression>
#include <QSaveFile>
#include <QSettings>
#include <QStringDecoder>
#include <QStringList>
#include <QTemporaryFile>

#include <cerrno>

namespace {

// What went wrong with a file, empty when nothing was reported. Taken from the text alone: Qt from
// Debian and a sanitizer build disagree on QSaveFile's type, so its error() cannot be asked there.
QString reasonOf(const QIODevice &file) {
    static const QString none = QFile().errorString();
    const QString why = file.errorString();
    return why == none ? QString() : why;
}

// Section and key names as QSettings writes them, so that it reads them back unchanged.
QByteArray escapedKey(const QString &key) {
    QByteArray out;
    for (const QChar c : key) {
        const char16_t u = c.unicode();
        if ((u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == '_' ||
            u == '-' || u == '.')
            out += char(u);
        else if (u <= 0xFF)
            out += '%' + QByteArray::number(u, 16).rightJustified(2, '0').toUpper();
        else
            out += "%U" + QByteArray::number(u, 16).rightJustified(4, '0').toUpper();
    }
    return out;
}

bool plainChar(char16_t u) {
    if (u >= 0xA0)
        return true;
    if (u < 0x20 || u >= 0x7F)
        return false;
    return u != '"' && u != '\\' && u != ',' && u != ';' && u != '=';
}

// A value QSettings reads back as exactly this text: plain when that is safe, otherwise quoted with
// C-style escapes. A leading "@" is doubled, as QSettings marks typed values with it.
QByteArray escapedValue(QString text) {
    if (text.startsWith(QLatin1Char('@')))
        text.prepend(QLatin1Char('@'));
    bool plain = text.isEmpty() || (!text.front().isSpace() && !text.back().isSpace());
    for (const QChar c : text)
        plain = plain && plainChar(c.unicode());
    if (plain)
        return text.toUtf8();
    QByteArray out = "\"";
    QString run; // literal characters, encoded together so that surrogate pairs stay whole
    auto escape = [&](const QByteArray &e) {
        out += run.toUtf8() + e;
        run.clear();
    };
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u == '"')
            escape("\\\"");
        else if (u == '\\')
            escape("\\\\");
        else if (u == '\n')
            escape("\\n");
        else if (u == '\r')
            escape("\\r");
        else if (u == '\t')
            escape("\\t");
        else if (u < 0x20 || u == 0x7F)
            // Closing and reopening the quotes ends the hex digits of the escape.
            escape("\\x" + QByteArray::number(u, 16).rightJustified(4, '0') + "\"\"");
        else
            run += c;
    }
    escape("\"");
    return out;
}

QString userStorePath() {
#if defined(Q_OS_UNIX) && !defined(Q_OS_DARWIN)
    // Here the native format is an INI file ($XDG_CONFIG_HOME/Scanproof/Scanproof.conf).
    const auto format = QSettings::NativeFormat;
#else
    // Elsewhere the native store is not a file; keep an INI file in the same user folder instead.
    const auto format = QSettings::IniFormat;
#endif
    return QSettings(format, QSettings::UserScope, QStringLiteral("Scanproof"), QStringLiteral("Scanproof"))
        .fileName();
}

// A section's header as QSettings writes it: the keys of no section go under "General", so a
// section of that name is written escaped.
QByteArray sectionHeader(const QString &name) {
    if (name.isEmpty())
        return "[General]";
    if (name.compare(QLatin1String("General"), Qt::CaseInsensitive) == 0)
        return "[%" + name.toUtf8() + ']';
    return '[' + escapedKey(name) + ']';
}

// A save takes a few milliseconds. A lock older than this was left by a window that hangs (one that
// ended is seen at once), and a save waits a little longer than that before it writes all the same.
constexpr int StaleLockMs = 10000;
constexpr int LockWaitMs = 12000;
// QSaveFile's temporary younger than this may be another window's save in flight.
constexpr int StaleTemporarySecs = 60;

bool writeAll(QSaveFile &file, const QByteArray &text) {
    // A write that meets the end of the room writes what fits; the next one then gives the reason.
    for (qint64 done = 0; done < text.size();) {
        const qint64 n = file.write(text.constData() + done, text.size() - done);
        if (n <= 0)
            return false;
        done += n;
    }
    return true;
}

// Whether the file at path holds exactly bytes.
bool holds(const QString &path, const QByteArray &bytes) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) && f.size() == bytes.size() && f.readAll() == bytes;
}

// Whether two files hold the same bytes, read a piece at a time (they may be large).
bool sameFiles(const QString &a, const QString &b) {
    QFile fa(a);
    QFile fb(b);
    if (!fa.open(QIODevice::ReadOnly) || !fb.open(QIODevice::ReadOnly) || fa.size() != fb.size())
        return false;
    while (!fa.atEnd())
        if (fa.read(1 << 20) != fb.read(1 << 20))
            return false;
    return true;
}

QString native(const QString &path) {
    return QDir::toNativeSeparators(path);
}

} // namespace

SettingsStore::SettingsStore() : SettingsStore(userStorePath()) {}

SettingsStore::SettingsStore(const QString &filePath) : m_fileName(filePath) {
    removeStaleTemporaries();
    Read r = readFile();
    m_sections = std::move(r.sections);
    m_damageNotice = r.damage;
}

SettingsStore::~SettingsStore() {
    if (pending()) {
        QString ignored;
        sync(ignored);
    }
}

void SettingsStore::removeStaleTemporaries() const {
    // A save ended between writing its temporary file and putting it in place of the file leaves it
    // behind; one of another window's save still in flight is young.
    const QFileInfo info(m_fileName);
    const QRegularExpression temporary(QRegularExpression::anchoredPattern(
        QRegularExpression::escape(info.fileName()) + "\\.[A-Za-z0-9]{6}"));
    const QDateTime stale = QDateTime::currentDateTimeUtc().addSecs(-StaleTemporarySecs);
    const QFileInfoList found = info.absoluteDir().entryInfoList(
        {info.fileName() + QStringLiteral(".??????")}, QDir::Files | QDir::Hidden);
    for (const QFileInfo &f : found)
        if (temporary.match(f.fileName()).hasMatch() && f.lastModified() < stale)
            QFile::remove(f.filePath());
}

SettingsStore::Read SettingsStore::readFile() {
    Read r;
    QFile f(m_fileName);
    if (!f.exists())
        return r;
    const QString damaged = QStringLiteral("The settings file %1 was damaged.").arg(native(m_fileName));
    const QString readWhatCould =
        QStringLiteral("The settings that could be read are used; the others start from their defaults.");
    if (f.size() > MaxFileSize) {
        // Reading it would cost many times its size in memory at every start, for nothing.
        r.damage = keepDamagedCopy(
            QStringLiteral("The settings file %1 is %2 MB, far larger than settings ever are, and "
                           "was not read.")
                .arg(native(m_fileName), QString::number(f.size() / (1024 * 1024))),
            QStringLiteral("The settings start from their defaults."));
        return r;
    }
    if (!f.open(QIODevice::ReadOnly)) {
        r.ok = false;
        return r;
    }
    const QByteArray bytes = f.readAll();
    f.close();
    // QSettings keeps a file's contents for the life of the process and sees a change only by its
    // size and time to the millisecond, so another store's save in that millisecond would go unseen.
    // It reads a copy of its own of the bytes just read instead, under a name never used before.
    QTemporaryFile copy;
    if (!copy.open() || copy.write(bytes) != bytes.size() || !copy.flush()) {
        r.ok = false;
        return r;
    }
    QSettings ini(copy.fileName(), QSettings::IniFormat);
    // The store writes UTF-8 text: NUL bytes or bytes that are no UTF-8 mean the file was damaged
    // (a failing disk, a program that wrote into it), and what could be read may be wrong.
    QStringDecoder utf8(QStringDecoder::Utf8);
    (void)QString(utf8(bytes));
    const bool badBytes = bytes.contains('\0') || utf8.hasError();
    const bool unreadable = ini.status() != QSettings::NoError;
    const auto readSection = [&](const QString &name) {
        Section s{name, {}};
        for (const QString &key : ini.childKeys()) {
            const QVariant v = ini.value(key);
            // A value edited by hand with an unquoted comma reads as a list: keep it as written.
            const QString text = v.typeId() == QMetaType::QStringList
                                     ? v.toStringList().join(QStringLiteral(", "))
                                     : v.toString();
            s.entries.append({key, text});
        }
        if (!s.entries.isEmpty())
            r.sections.append(s);
    };
    readSection(QString());
    for (const QString &group : ini.childGroups()) {
        ini.beginGroup(group);
        readSection(group);
        ini.endGroup();
    }
    // Every line the store writes ends in a line break: a file that does not was cut short (a copy
    // that stopped, a disk that failed), and its last line is the start of one. Its value may be
    // cut, so it is not used.
    const bool cut = !bytes.isEmpty() && !bytes.endsWith('\n');
    if (cut) {
        const qsizetype lineStart = bytes.lastIndexOf('\n') + 1;
        const QByteArray last = bytes.mid(lineStart);
        const qsizetype eq = last.indexOf('=');
        // The cut line's section: the last header before it; none stands for QSettings' "General".
        QByteArray header = "[General]";
        const QList<QByteArray> before = bytes.left(lineStart).split('\n');
        for (auto line = before.crbegin(); line != before.crend(); ++line)
            if (line->trimmed().startsWith('[')) {
                header = line->trimmed();
                break;
            }
        const QByteArray key = (eq < 0 ? last : last.left(eq)).trimmed();
        for (Section &s : r.sections)
            if (sectionHeader(s.name) == header)
                s.entries.removeIf([&](const Entry &e) { return escapedKey(e.key) == key; });
    }
    // What QSettings could not read of a cut file is its cut line.
    if (badBytes || (unreadable && !cut))
        r.damage = keepDamagedCopy(damaged, readWhatCould);
    else if (cut)
        r.damage = keepDamagedCopy(
            QStringLiteral("The settings file %1 was cut short: what stood after the cut is lost.")
                .arg(native(m_fileName)),
            readWhatCould);
    if (m_known)
        keepUnknownCopy(dropUnknown(r.sections));
    return r;
}

SettingsStore::Section *SettingsStore::section(const QString &name) {
    for (Section &s : m_sections)
        if (s.name == name)
            return &s;
    return nullptr;
}

const SettingsStore::Section *SettingsStore::section(const QString &name) const {
    for (const Section &s : m_sections)
        if (s.name == name)
            return &s;
    return nullptr;
}

QString SettingsStore::GetSetting(const QString &sectionName, const QString &key,
                                  const QString &defaultText) const {
    if (const Section *s = section(sectionName))
        for (const Entry &e : s->entries)
            if (e.key == key)
                return e.text;
    return defaultText;
}

void SettingsStore::apply(const Change &c) {
    switch (c.kind) {
    case Change::Save: {
        Section *s = section(c.section);
        if (!s) {
            m_sections.append({c.section, {}});
            s = &m_sections.last();
        }
        for (Entry &e : s->entries)
            if (e.key == c.key) {
                e.text = c.text;
                return;
            }
        s->entries.append({c.key, c.text});
        return;
    }
    case Change::DeleteAll:
        m_sections.clear();
        return;
    case Change::DeleteSection:
        m_sections.removeIf([&](const Section &s) { return s.name == c.section; });
        return;
    case Change::DeleteKey:
        if (Section *s = section(c.section))
            s->entries.removeIf([&](const Entry &e) { return e.key == c.key; });
        return;
    }
}

void SettingsStore::SaveSetting(const QString &sectionName, const QString &key, const QString &text) {
    m_changes.append({Change::Save, sectionName, key, text});
    apply(m_changes.last());
}

void SettingsStore::DeleteSetting() {
    m_changes = {{Change::DeleteAll, {}, {}, {}}}; // nothing before it matters any more
    apply(m_changes.last());
}

void SettingsStore::DeleteSetting(const QString &sectionName) {
    if (!section(sectionName))
        return;
    m_changes.append({Change::DeleteSection, sectionName, {}, {}});
    apply(m_changes.last());
}

void SettingsStore::DeleteSetting(const QString &sectionName, const QString &key) {
    if (!exists(sectionName, key))
        return;
    m_changes.append({Change::DeleteKey, sectionName, key, {}});
    apply(m_changes.last());
}

bool SettingsStore::exists(const QString &sectionName, const QString &key) const {
    return GetSetting(sectionName, key, probeDefault()) != probeDefault();
}

QByteArray SettingsStore::iniText() const {
    return iniTextOf(m_sections);
}

QByteArray SettingsStore::iniTextOf(const QList<Section> &sections) {
    QByteArray out;
    for (const Section &s : sections) {
        if (s.entries.isEmpty())
            continue;
        if (!out.isEmpty())
            out += '\n';
        out += sectionHeader(s.name) + '\n';
        for (const Entry &e : s.entries)
            out += escapedKey(e.key) + '=' + escapedValue(e.text) + '\n';
    }
    return out;
}

bool SettingsStore::copyFileTo(const QString &copy, QString &why) const {
    QSaveFile to(copy);
    if (!QFileInfo::exists(m_fileName)) {
        // Nothing written yet: what the store holds is all there is.
        if (to.open(QIODevice::WriteOnly) && writeAll(to, iniText()) && to.commit())
            return true;
        why = reasonOf(to);
        return false;
    }
    // Copied a piece at a time: a file far too large to read is kept too.
    QFile from(m_fileName);
    bool kept = from.open(QIODevice::ReadOnly) && to.open(QIODevice::WriteOnly);
    while (kept && !from.atEnd()) {
        const QByteArray piece = from.read(1 << 20);
        kept = !piece.isEmpty() && to.write(piece) == piece.size();
    }
    kept = kept && to.commit();
    if (!kept)
        why = reasonOf(to).isEmpty() ? from.errorString() : reasonOf(to);
    return kept;
}

QString SettingsStore::keepDamagedCopy(const QString &what, const QString &after) {
    const QString copy = damagedCopyName();
    if (sameFiles(m_fileName, copy))
        return QString(); // this very file was kept, and the user told, before
    QString why;
    if (!copyFileTo(copy, why))
        return QStringLiteral("%1 No copy of it could be kept (%2). %3").arg(what, why, after);
    return QStringLiteral("%1 A copy of it is kept as %2. %3").arg(what, native(copy), after);
}

QList<SettingsStore::Section> SettingsStore::dropUnknown(QList<Section> &sections) const {
    QList<Section> dropped;
    for (Section &s : sections) {
        Section gone{s.name, {}};
        s.entries.removeIf([&](const Entry &e) {
            const bool unknown = !m_known(s.name, e.key);
            if (unknown)
                gone.entries.append(e);
            return unknown;
        });
        if (!gone.entries.isEmpty())
            dropped.append(gone);
    }
    sections.removeIf([](const Section &s) { return s.entries.isEmpty(); });
    return dropped;
}

QString SettingsStore::keepUnknownCopy(const QList<Section> &dropped) {
    if (dropped.isEmpty())
        return QString();
    const QByteArray text = iniTextOf(dropped);
    const QString copy = unknownCopyName();
    if (holds(copy, text))
        return QString(); // kept, and told, before
    QSaveFile f(copy);
    const bool kept = f.open(QIODevice::WriteOnly) && writeAll(f, text) && f.commit();
    qsizetype keys = 0;
    for (const Section &s : dropped)
        keys += s.entries.size();
    const QString what =
        QStringLiteral(
            "The settings file %1 held %2 settings this version of Scanproof does not know. They are "
            "not written back.")
            .arg(native(m_fileName))
            .arg(keys);
    return kept ? QStringLiteral("%1 A copy of them is kept as %2.").arg(what, native(copy))
                : QStringLiteral("%1 No copy of them could be kept (%2).").arg(what, f.errorString());
}

QString SettingsStore::keepOnly(Known known) {
    m_known = std::move(known);
    return keepUnknownCopy(dropUnknown(m_sections));
}

bool SettingsStore::sync(QString &error) {
    return update({}, error);
}

bool SettingsStore::update(const std::function<void(SettingsStore &)> &change, QString &error) {
    error.clear();
    if (!change && !pending())
        return true;
    const auto failed = [&](const QString &why) {
        error =
            QStringLiteral("The settings could not be saved in %1 (%2). The settings saved before are kept.")
                .arg(native(m_fileName), why);
        return false;
    };
    errno = 0;
    const bool folderMade = QDir().mkpath(QFileInfo(m_fileName).absolutePath());
    const int folderError = errno;
    // Held until the new file is in place, so that no other window's save comes in between the read
    // and the write. Without it (a folder where nothing can be made) the save goes on: the write then
    // fails too and says why, or it works as it did before there was a lock.
    QLockFile lock(lockFileName());
    lock.setStaleLockTime(StaleLockMs);
    if (folderMade)
        lock.tryLock(LockWaitMs);
    Read now = readFile();
    if (now.ok) {
        m_sections = std::move(now.sections);
        for (const Change &c : std::as_const(m_changes))
            apply(c);
    }
    if (change)
        change(*this);
    if (!folderMade)
        // The file was never opened, so only the system knows why the folder could not be made.
        return failed(folderError ? qt_error_string(folderError)
                                  : QStringLiteral("the folder cannot be made"));
    const QByteArray text = iniText();
    QSaveFile file(m_fileName);
    // Unbuffered, so that a failed write (full disk) is seen here and not lost in a final flush.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered) || !writeAll(file, text)) {
        // The reason is taken first: cancelling puts its own ("canceled by application") in its place.
        const QString why = reasonOf(file);
        file.cancelWriting();
        return failed(why.isEmpty() ? QStringLiteral("the folder cannot be written") : why);
    }
    if (!file.commit())
        return failed(file.errorString());
    m_changes.clear();
    return true;
}
