#pragma once

#include <QGroupBox>

class QLabel;
struct Twips;

// The diagnostics panel ("Test") over the top right corner of the scan view; ALT+D shows it.
class DiagPanel : public QGroupBox {
    Q_OBJECT
public:
    explicit DiagPanel(QWidget *parent = nullptr);

    // The text (lines joined by CR), then the panel placed 200 twips in from the window's right edge
    // (formWidth, outer, twips) and 50 below the view's top (twips on the client area), in front.
    void showText(const QString &text, double formWidth, double viewTop, const Twips &twips);

    QLabel *label() const { return diagBox_; }

private:
    QLabel *diagBox_;
};
