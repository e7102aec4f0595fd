#pragma once

#include <QDateTime>
#include <QString>

// What tells one saved version of a file from the next: its last-change time to the nanosecond, its
// size and its inode (an editor that saves through a new file and a rename gives a new inode even
// within the same clock tick). An invalid stamp means the file could not be examined.
struct FileStamp {
    bool valid = false;
    qint64 modifiedNs = 0; // nanoseconds since the epoch
    qint64 size = 0;
    quint64 inode = 0;

    static FileStamp of(const QString &path);
    QDateTime modified() const; // the last-change time to the millisecond, local time

    bool operator==(const FileStamp &o) const {
        return valid == o.valid && modifiedNs == o.modifiedNs && size == o.size && inode == o.inode;
    }
    bool operator!=(const FileStamp &o) const { return !(*this == o); }
};
