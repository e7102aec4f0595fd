/*
 * Takes a file's identity from one stat call, so that two stamps can be compared to notice a
 * change.
 */
#include "platform/FileStamp.h"

#include <QFile>
#include <sys/stat.h>

FileStamp FileStamp::of(const QString &path) {
    FileStamp stamp;
    struct stat st {};
    // Anything but a regular file, a folder for instance, leaves the stamp invalid with its zeros.
    if (path.isEmpty() || ::stat(QFile::encodeName(path).constData(), &st) != 0 || !S_ISREG(st.st_mode))
        return stamp;
    stamp.valid = true;
    stamp.modifiedNs = qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    stamp.size = st.st_size;
    stamp.inode = st.st_ino;
    return stamp;
}

QDateTime FileStamp::modified() const {
    return QDateTime::fromMSecsSinceEpoch(modifiedNs / 1000000);
}
