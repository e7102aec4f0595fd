/*
 * Tells why the English language data for reading print could not be used, in two steps. look()
 * asks the file system about the folder and records one state in a Facts; whyNotStarted() turns
 * those Facts into a sentence with a remedy and touches no file itself. The message therefore
 * describes the disk as it was when look() ran.
 */
#include "pagereading/LanguageFile.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace LanguageFile {

namespace {

const QLatin1String FileName("eng.traineddata");

QString shown(const QString &path, bool named) {
    return QDir::toNativeSeparators(path) + (named ? QStringLiteral(" (TESSDATA_PREFIX)") : QString());
}

} // namespace

// The checks run from the outside in, so each state implies that the earlier ones passed:
// reachable, a regular file, readable. The size is set for Present only.
Facts look(const QString &folder, bool named) {
    Facts f;
    f.folder = QDir::cleanPath(folder);
    f.named = named;
    const QByteArray file = QFile::encodeName(QDir(f.folder).filePath(FileName));
    struct stat st {};
    if (::stat(file.constData(), &st) != 0) {
        // Told by the reason, not by a second look that could see otherwise.
        if (errno == EACCES) {
            f.state = State::FolderClosed;
        } else {
            struct stat dir {};
            // stat() follows links, so a link to a folder counts as one. A path that names a plain
            // file ends as NoFolder.
            const bool isFolder =
                ::stat(QFile::encodeName(f.folder).constData(), &dir) == 0 && S_ISDIR(dir.st_mode);
            f.state = isFolder ? State::Missing : State::NoFolder;
        }
    } else if (!S_ISREG(st.st_mode)) {
        f.state = State::NotAFile;
    } else if (::access(file.constData(), R_OK) != 0) {
        f.state = State::Unreadable;
    } else {
        f.state = State::Present;
        // Kept so that whyNotStarted() can tell an empty file from one with bad content.
        f.size = qint64(st.st_size);
    }
    return f;
}

// Call it only after the engine has failed to start: for Present it blames the file's content,
// since nothing else was found wrong.
QString whyNotStarted(const Facts &f) {
    const QString file = shown(QDir(f.folder).filePath(FileName), f.named);
    const QString folder = shown(f.folder, f.named);
    const QString install = QStringLiteral("install tesseract-ocr-eng, or set TESSDATA_PREFIX to its folder");
    const QString again = QStringLiteral(
        "install tesseract-ocr-eng again, or set TESSDATA_PREFIX to a folder with a good copy");
    QString why;
    switch (f.state) {
    case State::Missing:
        // One arg() call with all the values fills the places in a single pass, so a folder name
        // containing "%3" is left as it is.
        why = QStringLiteral("the English language file %1 is not in %2; %3").arg(FileName, folder, install);
        break;
    case State::NoFolder:
        why =
            QStringLiteral("the folder %1, where the English language file %2 should be, does not exist; %3")
                .arg(folder, FileName, install);
        break;
    case State::FolderClosed:
        why = QStringLiteral("the folder %1 cannot be read, so the English language file %2 in it cannot be "
                             "reached; allow reading it, or set TESSDATA_PREFIX to another folder")
                  .arg(folder, FileName);
        break;
    case State::Unreadable:
        why = QStringLiteral("the English language file %1 cannot be read (no permission); allow reading it, "
                             "or set TESSDATA_PREFIX to another folder")
                  .arg(file);
        break;
    case State::NotAFile:
        why = QStringLiteral("the English language file %1 is not a file; %2").arg(file, again);
        break;
    case State::Present:
        why =
            f.size == 0
                ? QStringLiteral("the English language file %1 is damaged: it is empty; %2").arg(file, again)
                : QStringLiteral("the English language file %1 is damaged: the reading engine refuses "
                                 "it (cut short, or not a language file); %2")
                      .arg(file, again);
        break;
    }
    return QStringLiteral("the print cannot be read: ") + why;
}

} // namespace LanguageFile
