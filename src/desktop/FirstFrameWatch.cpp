/*
 * Picks up the first scan view whose event passes through the filter, then tests each frame it
 * paints until one shows the scan unshaded.
 */
#include "desktop/FirstFrameWatch.h"

#include "desktop/ScanView.h"

#include <QCoreApplication>

#include <cstdio>

FirstFrameWatch::FirstFrameWatch(QObject *parent) : QObject(parent) {}

bool FirstFrameWatch::showsScan(const ScanView &view) {
    // LoadComplete is also true before any load, when the image is still null.
    return !view.lastFrameShaded() && (view.topRows() > 0 || (view.LoadComplete() && !view.image().isNull()));
}

bool FirstFrameWatch::eventFilter(QObject *watched, QEvent *) {
    if (!view_)
        if (auto *v = qobject_cast<ScanView *>(watched)) {
            view_ = v; // from its first event, so before any paint
            connect(v, &ScanView::Painted, this, [this] {
                if (told_ || !showsScan(*view_))
                    return;
                told_ = true;
                std::fputs("first frame\n", stdout);
                std::fflush(stdout);
                QCoreApplication::exit(0);
            });
        }
    // False lets the event go on to its receiver.
    return false;
}
