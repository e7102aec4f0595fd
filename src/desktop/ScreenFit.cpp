#include "desktop/ScreenFit.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace ScreenFit {

bool framed(const QWidget &window) {
    return window.frameGeometry() != window.geometry();
}

QMargins frameOf(const QWidget &window) {
    const QRect frame = window.frameGeometry(), inner = window.geometry();
    const QMargins known(inner.left() - frame.left(), inner.top() - frame.top(),
                         frame.right() - inner.right(), frame.bottom() - inner.bottom());
    if (!known.isNull())
        return known;
    // Not yet framed: a title bar and thin borders, as most window managers draw them.
    const int border = 4;
    return QMargins(border, 30, border, border);
}

void centre(QWidget &window) {
    const QScreen *screen = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    const QSize size = window.size().grownBy(frameOf(window));
    // Centred, and where the window is larger than the area, its top-left corner kept on it.
    window.move(area.left() + std::max(0, (area.width() - size.width()) / 2),
                area.top() + std::max(0, (area.height() - size.height()) / 2));
}

} // namespace ScreenFit
