#include "flow/ConsoleText.h"

#include <QtGlobal>

namespace {

QtMessageHandler shownBefore = nullptr;

void visibleMessage(QtMsgType type, const QMessageLogContext &context, const QString &message) {
    if (shownBefore)
        shownBefore(type, context, visibleControls(message));
}

} // namespace

void showQtMessagesVisibly() {
    const QtMessageHandler previous = qInstallMessageHandler(visibleMessage);
    // Installed twice, it would hand each message to itself.
    if (previous != visibleMessage)
        shownBefore = previous;
}
