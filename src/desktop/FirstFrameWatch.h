#pragma once

#include <QObject>

class ScanView;

// For measuring a launch from outside: once any scan view in the application paints its first frame
// of a scan with nothing of it shaded (its top while the rest is decoded, or the whole), writes
// "first frame" on a line of standard output and ends the event loop. The process's own start is the
// one that waits, so a benchmark times from starting the program to that line, start-up included.
class FirstFrameWatch : public QObject {
public:
    explicit FirstFrameWatch(QObject *parent = nullptr);
    bool eventFilter(QObject *watched, QEvent *event) override;

    // Whether a frame of view shows the scan with nothing shaded.
    static bool showsScan(const ScanView &view);

private:
    ScanView *view_ = nullptr;
    bool told_ = false;
};
