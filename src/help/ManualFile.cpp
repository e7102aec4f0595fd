#include "help/ManualFile.h"

#include "InstallDirs.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace ManualFile {

namespace {
const QString Name = QStringLiteral("MANUAL.md");
}

QString pathFor(const QString &programDir) {
    // PREFIX/bin/scanproof: the prefix is as many folders up as the program's folder is deep.
    QString prefix = programDir;
    for (int depth = QString::fromUtf8(InstallDirs::Bin).count(QLatin1Char('/')) + 1; depth > 0; --depth)
        prefix = QFileInfo(prefix).path();
    const QString installed = QDir::cleanPath(prefix + QLatin1Char('/') +
                                              QString::fromUtf8(InstallDirs::Doc) + QLatin1Char('/') + Name);
    if (!programDir.isEmpty() && QFileInfo::exists(installed))
        return installed;
    // Only a program run from its build tree reads the source's copy: an installed one never points
    // into the tree it was built in, even where that is still on the machine.
    const auto real = [](const QString &folder) {
        const QString canonical = QFileInfo(folder).canonicalFilePath();
        return canonical.isEmpty() ? QDir::cleanPath(folder) : canonical;
    };
    const QString tree = real(QString::fromUtf8(InstallDirs::BuildTree));
    const QString here = real(programDir);
    const bool inBuildTree =
        !programDir.isEmpty() && (here == tree || here.startsWith(tree + QLatin1Char('/')));
    const QString source = QString::fromUtf8(InstallDirs::SourceDocs) + QLatin1Char('/') + Name;
    if ((inBuildTree || programDir.isEmpty()) && QFileInfo::exists(source))
        return source;
    if (!programDir.isEmpty())
        return installed; // where the package or cmake --install puts it
    return QString::fromUtf8(InstallDirs::FullDoc) + QLatin1Char('/') + Name;
}

QString path() {
    return pathFor(QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QString());
}

} // namespace ManualFile
