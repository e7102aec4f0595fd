#pragma once

#include <QList>
#include <QString>

// The per-user settings store: every value is a text addressed by section and key. It is the INI
// file that QSettings keeps for organisation and application "Scanproof" in user scope (on Linux
// $XDG_CONFIG_HOME/Scanproof/Scanproof.conf); a section is an INI group. QSettings reads the file;
// the store keeps the values in memory and writes the whole file itself at sync(), because
// QSettings (Qt 6.4) does not see a write that stops part way: under a file size limit its sync()
// reports NoError and puts the cut-off file in place of the old one (tst_qsettingswrite; a full
// file system it does report). Keep one store per program and pass it to the parts that need it.
class SettingsStore {
public:
    SettingsStore();
    // An INI store at filePath; for tests and tools.
    explicit SettingsStore(const QString &filePath);
    // Writes pending changes; errors cannot be reported from here, so call sync() first.
    ~SettingsStore();
    SettingsStore(const SettingsStore &) = delete;
    SettingsStore &operator=(const SettingsStore &) = delete;

    // The stored text, or defaultText when the key or its section does not exist.
    QString GetSetting(const QString &section, const QString &key, const QString &defaultText) const;
    void SaveSetting(const QString &section, const QString &key, const QString &text);
    // Removes everything stored for the application.
    void DeleteSetting();
    // Removes one section with all its keys.
    void DeleteSetting(const QString &section);
    // Removes one key (no error when it is not there).
    void DeleteSetting(const QString &section, const QString &key);

    // Whether the key exists: it is read with the default "*DEFAULT*", which no stored value holds.
    bool exists(const QString &section, const QString &key) const;
    static QString probeDefault() { return QStringLiteral("*DEFAULT*"); }

    // Writes pending changes. On failure returns false with a message for the user and keeps the
    // changes pending; the file as it was stays whole, because the new contents go to a temporary
    // file that replaces the old one only once it is completely written.
    bool sync(QString &error);
    bool pending() const { return m_dirty; }

    QString fileName() const { return m_fileName; }
    // When the file read at construction was damaged: a message for the user, given once per
    // damaged file (a copy of it is kept beside it, see damagedCopyName). Empty otherwise.
    QString damageNotice() const { return m_damageNotice; }
    QString damagedCopyName() const { return m_fileName + QStringLiteral(".damaged"); }
    // The text sync() writes: sections and keys in the order they were first saved.
    QByteArray iniText() const;

private:
    struct Entry {
        QString key;
        QString text;
    };
    struct Section {
        QString name;
        QList<Entry> entries;
    };
    void load();
    void keepDamagedCopy(const QByteArray &bytes);
    Section *section(const QString &name);
    const Section *section(const QString &name) const;

    QString m_fileName;
    QList<Section> m_sections;
    bool m_dirty = false;
    QString m_damageNotice;
};
