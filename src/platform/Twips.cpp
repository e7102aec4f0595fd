/*
 * Divides 1440 by each axis's logical DPI: 96 gives 15.
 */
#include "platform/Twips.h"

#include <QScreen>

Twips Twips::ofScreen(const QScreen *screen) {
    if (!screen)
        return {};
    return {1440.0 / screen->logicalDotsPerInchX(), 1440.0 / screen->logicalDotsPerInchY()};
}
