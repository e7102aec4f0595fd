#pragma once

#include <QString>

// The message shown when the scan view reports an error: "Image view error " + code + " - action: " +
// action, e.g. "Image view error -2 - action: DefImg".
QString ShowImageErrorText(int code, const QString &action);
