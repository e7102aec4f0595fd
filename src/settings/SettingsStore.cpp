#include "settings/SettingsStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QSettings>
#include <QStringDecoder>
#include <QStringList>

#include <cerrno>

namespace {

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

} // namespace

SettingsStore::SettingsStore() : m_fileName(userStorePath()) {
    load();
}

SettingsStore::SettingsStore(const QString &filePath) : m_fileName(filePath) {
    load();
}

SettingsStore::~SettingsStore() {
    if (m_dirty) {
        QString ignored;
        sync(ignored);
    }
}

void SettingsStore::load() {
    if (!QFileInfo::exists(m_fileName))
        return;
    QByteArray bytes;
    {
        QFile f(m_fileName);
        if (f.open(QIODevice::ReadOnly))
            bytes = f.readAll();
    }
    QSettings ini(m_fileName, QSettings::IniFormat);
    // The store writes UTF-8 text: NUL bytes or bytes that are no UTF-8 mean the file was damaged
    // (a failing disk, a program that wrote into it), and what could be read may be wrong.
    QStringDecoder utf8(QStringDecoder::Utf8);
    (void)QString(utf8(bytes));
    if (bytes.contains('\0') || utf8.hasError() || ini.status() != QSettings::NoError)
        keepDamagedCopy(bytes);
    for (const QString &group : ini.childGroups()) {
        ini.beginGroup(group);
        Section s{group, {}};
        for (const QString &key : ini.childKeys()) {
            const QVariant v = ini.value(key);
            // A value edited by hand with an unquoted comma reads as a list: keep it as written.
            const QString text = v.typeId() == QMetaType::QStringList
                                     ? v.toStringList().join(QStringLiteral(", "))
                                     : v.toString();
            s.entries.append({key, text});
        }
        ini.endGroup();
        m_sections.append(s);
    }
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

void SettingsStore::SaveSetting(const QString &sectionName, const QString &key, const QString &text) {
    Section *s = section(sectionName);
    if (!s) {
        m_sections.append({sectionName, {}});
        s = &m_sections.last();
    }
    m_dirty = true;
    for (Entry &e : s->entries)
        if (e.key == key) {
            e.text = text;
            return;
        }
    s->entries.append({key, text});
}

void SettingsStore::DeleteSetting() {
    m_sections.clear();
    m_dirty = true;
}

void SettingsStore::DeleteSetting(const QString &sectionName) {
    for (int i = 0; i < m_sections.size(); ++i)
        if (m_sections[i].name == sectionName) {
            m_sections.removeAt(i);
            m_dirty = true;
            return;
        }
}

void SettingsStore::DeleteSetting(const QString &sectionName, const QString &key) {
    if (Section *s = section(sectionName))
        for (int i = 0; i < s->entries.size(); ++i)
            if (s->entries[i].key == key) {
                s->entries.removeAt(i);
                m_dirty = true;
                return;
            }
}

bool SettingsStore::exists(const QString &sectionName, const QString &key) const {
    return GetSetting(sectionName, key, probeDefault()) != probeDefault();
}

QByteArray SettingsStore::iniText() const {
    QByteArray out;
    for (const Section &s : m_sections) {
        if (s.entries.isEmpty())
            continue;
        if (!out.isEmpty())
            out += '\n';
        out += '[' + escapedKey(s.name) + "]\n";
        for (const Entry &e : s.entries)
            out += escapedKey(e.key) + '=' + escapedValue(e.text) + '\n';
    }
    return out;
}

void SettingsStore::keepDamagedCopy(const QByteArray &bytes) {
    const QString copy = damagedCopyName();
    QFile old(copy);
    if (old.open(QIODevice::ReadOnly) && old.readAll() == bytes)
        return; // this very file was kept, and the user told, before
    old.close();
    QSaveFile f(copy);
    const bool kept = f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size() && f.commit();
    m_damageNotice =
        kept ? QStringLiteral("The settings file %1 was damaged. A copy of it is kept as %2. The settings "
                              "that could be read are used; the others start from their defaults.")
                   .arg(QDir::toNativeSeparators(m_fileName), QDir::toNativeSeparators(copy))
             : QStringLiteral("The settings file %1 was damaged, and no copy of it could be kept (%2). The "
                              "settings that could be read are used; the others start from their defaults.")
                   .arg(QDir::toNativeSeparators(m_fileName), f.errorString());
}

bool SettingsStore::sync(QString &error) {
    error.clear();
    if (!m_dirty)
        return true;
    const QString folder = QFileInfo(m_fileName).absolutePath();
    const QByteArray text = iniText();
    const auto failed = [&](const QString &why) {
        error =
            QStringLiteral("The settings could not be saved in %1 (%2). The settings saved before are kept.")
                .arg(QDir::toNativeSeparators(m_fileName), why);
        return false;
    };
    errno = 0;
    if (!QDir().mkpath(folder)) {
        // The file was never opened, so only the system knows why the folder could not be made.
        const int why = errno;
        return failed(why ? qt_error_string(why) : QStringLiteral("the folder cannot be made"));
    }
    QSaveFile file(m_fileName);
    // Unbuffered, so that a failed write (full disk) is seen here and not lost in a final flush.
    bool ok = file.open(QIODevice::WriteOnly | QIODevice::Unbuffered) && file.write(text) == text.size();
    ok = ok ? file.commit() : (file.cancelWriting(), false);
    if (!ok)
        return failed(file.errorString().isEmpty() ? QStringLiteral("the folder cannot be written")
                                                   : file.errorString());
    m_dirty = false;
    return true;
}
