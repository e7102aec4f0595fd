#pragma once

#include <QFileSystemWatcher>
#include <QObject>
#include <QString>
#include <functional>

// Tells when the transcription may have been saved again, as soon as the editor has written it.
// Editors that save through a new file and a rename replace the file watched: the folder is watched
// too, and the file is watched again once it is back. Several signals may come for one save; the
// caller compares the file's stamp, so it notices each version once.
class TranscriptionWatch : public QObject {
    Q_OBJECT
public:
    explicit TranscriptionWatch(QObject *parent = nullptr);

    void watch(const QString &path); // an empty path stops watching
    QString path() const { return path_; }
    bool watchingFile() const; // the file itself, not only its folder

    std::function<void()> changed;

signals:
    void reported(); // after changed has run

private:
    void rearm();

    QFileSystemWatcher watcher_;
    QString path_;
};
