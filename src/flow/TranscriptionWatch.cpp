/*
 * Either watcher signal renews the file watch first, then runs the changed callback, then emits
 * reported, so a listener to reported finds the callback's work done.
 */
#include "flow/TranscriptionWatch.h"

#include <QFileInfo>

TranscriptionWatch::TranscriptionWatch(QObject *parent) : QObject(parent) {
    connect(&watcher_, &QFileSystemWatcher::fileChanged, this, [this] {
        rearm();
        if (changed)
            changed();
        emit reported();
    });
    connect(&watcher_, &QFileSystemWatcher::directoryChanged, this, [this] {
        rearm();
        if (changed)
            changed();
        emit reported();
    });
}

void TranscriptionWatch::watch(const QString &path) {
    // Old paths go first, so a single transcription is watched; Qt warns when removePaths gets an
    // empty list.
    if (!watcher_.files().isEmpty())
        watcher_.removePaths(watcher_.files());
    if (!watcher_.directories().isEmpty())
        watcher_.removePaths(watcher_.directories());
    path_ = path.isEmpty() ? QString() : QFileInfo(path).absoluteFilePath();
    if (path_.isEmpty())
        return;
    watcher_.addPath(QFileInfo(path_).absolutePath());
    rearm();
}

bool TranscriptionWatch::watchingFile() const {
    return !path_.isEmpty() && watcher_.files().contains(path_);
}

void TranscriptionWatch::rearm() {
    // A file replaced by a rename is no longer the one watched, even when its name is back.
    if (path_.isEmpty())
        return;
    // addPath ignores a path already listed, so removing it first forces a fresh watch.
    if (watcher_.files().contains(path_))
        watcher_.removePath(path_);
    // While the file is gone, the folder's next change leads back here.
    if (QFileInfo::exists(path_))
        watcher_.addPath(path_);
}
