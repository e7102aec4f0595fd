/*
 * Builds the scan view's error message from the code and the action, both inserted unchanged.
 */
#include "platform/ImageErrorText.h"

QString ShowImageErrorText(int code, const QString &action) {
    return QStringLiteral("Image view error ") + QString::number(code) + QStringLiteral(" - action: ") +
           action;
}
