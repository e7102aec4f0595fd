#pragma once

#include <QList>
#include <QString>
#include <functional>

// The per-user settings store: every value is a text addressed by section and key. It is the INI
// file that QSettings keeps for organisation and application "Scanproof" in user scope (on Linux
// $XDG_CONFIG_HOME/Scanproof/Scanproof.conf); a section is an INI group. QSettings reads the file;
// the store keeps the values in memory and writes the whole file itself at sync(), because
// QSettings (Qt 6.4) does not see a write that stops part way: under a file size limit its sync()
// reports NoError and puts the cut-off file in place of the old one (tst_qsettingswrite; a full
// file system it does report). Keep one store per program and pass it to the parts that need it.
//
// Several windows may keep a store on the same file. A write therefore takes the file's lock
// (lockFileName), reads the file again and lays this store's own changes over what it holds now,
// so that what another window saved meanwhile stays.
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

    // Writes pending changes over the file as it is now (see update). On failure returns false with
    // a message for the user and keeps the changes pending; the file as it was stays whole, because
    // the new contents go to a temporary file that replaces the old one only once it is completely
    // written.
    bool sync(QString &error);
    // As sync, with change made in between the fresh read and the write: for changes that depend on
    // what the file holds now (the store then reads as the file with this store's pending changes).
    // change runs even when the file cannot be written, so that the store shows it either way.
    bool update(const std::function<void(SettingsStore &)> &change, QString &error);
    bool pending() const { return !m_changes.isEmpty(); }

    // From now on reads only the keys known answers yes for, here and at every later read of the
    // file, so that nothing else is written back. What is dropped is copied to unknownCopyName; the
    // result is a message for the user when that copy is new, empty otherwise.
    using Known = std::function<bool(const QString &section, const QString &key)>;
    QString keepOnly(Known known);

    QString fileName() const { return m_fileName; }
    // When the file read at construction was damaged (unreadable bytes, cut short, or far too large
    // to be settings): a message for the user, given once per damaged file (a copy of it is kept
    // beside it, see damagedCopyName). Empty otherwise.
    QString damageNotice() const { return m_damageNotice; }
    QString damagedCopyName() const { return m_fileName + QStringLiteral(".damaged"); }
    QString unknownCopyName() const { return m_fileName + QStringLiteral(".unknown"); }
    QString lockFileName() const { return m_fileName + QStringLiteral(".lock"); }
    // Where Restore Defaults keeps the settings it removes, for the user to bring back.
    QString beforeDefaultsCopyName() const { return m_fileName + QStringLiteral(".before-restore-defaults"); }
    // Copies the file as it is now to copy (the store's own text when no file has been written yet).
    // False when the copy could not be made whole, with why.
    bool copyFileTo(const QString &copy, QString &why) const;
    // The text sync() writes: sections and keys in the order they were first saved.
    QByteArray iniText() const;

    // A larger file is no settings file of this program's: it is not read (a copy is kept).
    static constexpr qint64 MaxFileSize = 8 * 1024 * 1024;

private:
    struct Entry {
        QString key;
        QString text;
    };
    struct Section {
        QString name;
        QList<Entry> entries;
    };
    // One change made since the last write, replayed over the file read again before the next.
    struct Change {
        enum Kind { Save, DeleteAll, DeleteSection, DeleteKey } kind;
        QString section;
        QString key;
        QString text;
    };
    // What a read of the file found; ok false when the file is there but could not be read.
    struct Read {
        bool ok = true;
        QList<Section> sections;
        QString damage; // message when it was damaged
    };
    Read readFile();
    void apply(const Change &c);
    void removeStaleTemporaries() const;
    // what: what happened to the file; after: what the program does about it.
    QString keepDamagedCopy(const QString &what, const QString &after);
    QString keepUnknownCopy(const QList<Section> &dropped);
    QList<Section> dropUnknown(QList<Section> &sections) const;
    static QByteArray iniTextOf(const QList<Section> &sections);
    Section *section(const QString &name);
    const Section *section(const QString &name) const;

    QString m_fileName;
    QList<Section> m_sections;
    QList<Change> m_changes;
    Known m_known;
    QString m_damageNotice;
};
