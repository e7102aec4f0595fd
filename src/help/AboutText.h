#pragma once

#include <QString>

// The About box's texts.
namespace AboutText {

QString programName();                       // "Scanproof"
QString moreInformation();                   // where to read more: the manual, as rich text with its link
QString version(const QString &versionText); // the version line, as the start screen gave it

} // namespace AboutText
