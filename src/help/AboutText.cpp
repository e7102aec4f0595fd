#include "help/AboutText.h"

#include "help/ManualFile.h"

namespace AboutText {

QString programName() {
    return QStringLiteral("Scanproof");
}

QString moreInformation() {
    return QStringLiteral("More information about Scanproof is in the manual that comes with it: ") +
           ManualFile::path();
}

QString version(const QString &versionText) {
    return versionText;
}

} // namespace AboutText
