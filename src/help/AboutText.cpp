#include "help/AboutText.h"

#include "help/ManualFile.h"

#include <QUrl>

namespace AboutText {

QString programName() {
    return QStringLiteral("Scanproof");
}

QString moreInformation() {
    // The path on a line of its own, so that it fits the box; a click opens the manual.
    const QString manual = ManualFile::path();
    return QStringLiteral("More information, and where to send problems and suggestions, is in its "
                          "manual:<br><a href=\"%1\">%2</a>")
        .arg(QUrl::fromLocalFile(manual).toString(QUrl::FullyEncoded), manual.toHtmlEscaped());
}

QString version(const QString &versionText) {
    return versionText;
}

} // namespace AboutText
