#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>

// For the targets whose code under test opens a file by name: the bytes as a file of the given name
// in a folder of its own, read the way a user's file is.
class FuzzFile {
public:
    FuzzFile() : dir_() {}
    QString write(const QString &name, const uint8_t *data, size_t size) {
        const QString path = dir_.filePath(name);
        QFile f(path);
        if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            f.write(reinterpret_cast<const char *>(data), qint64(size));
        return path;
    }

private:
    QTemporaryDir dir_;
};
