/*
 * Routes each change of placement, zoom or offset through moveTo, which clamps the offsets to the
 * current limits and tells whether they moved. SetScroll and userScroll turn that into an event;
 * Place and SetZoom adjust the offsets silently.
 */
#include "FakeImageView.h"

#include <algorithm>
#include <cmath>

FakeImageView::FakeImageView(qint32 imageWidth, qint32 imageHeight, qint32 viewWidth, qint32 viewHeight)
    : imageWidth(imageWidth), imageHeight(imageHeight), width(viewWidth), height(viewHeight) {}

void FakeImageView::Place(qint32 l, qint32 t, qint32 w, qint32 h) {
    left = l;
    top = t;
    width = w;
    height = h;
    moveTo(scrollX, scrollY);
}

void FakeImageView::SetZoom(double factor) {
    zoom = factor;
    moveTo(scrollX, scrollY);
}

int FakeImageView::maxScrollX() const {
    // A 12000-twip picture in a 9000-twip view at zoom 1.0 gives 3000 / 15 = 200; a picture
    // smaller than the view gives 0, which keeps the upper bound for clamp from falling below 0.
    return std::max(0, static_cast<int>(std::lround((zoom * imageWidth - width) / twipsPerPixel)));
}

int FakeImageView::maxScrollY() const {
    return std::max(0, static_cast<int>(std::lround((zoom * imageHeight - height) / twipsPerPixel)));
}

bool FakeImageView::moveTo(int x, int y) {
    const int nx = std::clamp(x, 0, maxScrollX());
    const int ny = std::clamp(y, 0, maxScrollY());
    if (nx == scrollX && ny == scrollY)
        return false;
    scrollX = nx;
    scrollY = ny;
    return true;
}

void FakeImageView::SetScroll(int x, int y) {
    ++setScrollCalls;
    if (!moveTo(x, y))
        return;
    ++scrolledEvents;
    if (onScrolled)
        onScrolled();
}

void FakeImageView::userScroll(int x, int y) {
    if (!moveTo(x, y))
        return;
    ++scrolledEvents;
    if (onScrolled)
        onScrolled();
}
