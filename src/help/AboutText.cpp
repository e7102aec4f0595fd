#include "help/AboutText.h"

namespace AboutText {

QString programName() {
    return QStringLiteral("Scanproof");
}

QString moreInformation() {
    return QStringLiteral("More information about Scanproof is in the README file that comes with it: ") +
           QStringLiteral("README.md");
}

QString version(const QString &versionText) {
    return versionText;
}

} // namespace AboutText
