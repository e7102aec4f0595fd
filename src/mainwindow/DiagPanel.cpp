/*
 * Shows a text in one monospaced label inside a titled box, which is built hidden and appears when
 * showText has filled, sized and placed it.
 */
#include "mainwindow/DiagPanel.h"

#include "commands/Diagnostics.h"
#include "platform/Twips.h"

#include <QLabel>
#include <QVBoxLayout>

DiagPanel::DiagPanel(QWidget *parent) : QGroupBox(QStringLiteral("Test"), parent) {
    setObjectName(QStringLiteral("DiagFrame"));
    setFocusPolicy(Qt::NoFocus);
    setAutoFillBackground(true);
    diagBox_ = new QLabel(Diagnostics::designText(), this);
    diagBox_->setObjectName(QStringLiteral("DiagBox"));
    diagBox_->setTextFormat(Qt::PlainText);
    QFont courier(QStringLiteral("Courier New"));
    courier.setStyleHint(QFont::Monospace);
    courier.setPointSizeF(8);
    diagBox_->setFont(courier);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(diagBox_);
    hide();
}

void DiagPanel::showText(const QString &text, double formWidth, double viewTop, const Twips &twips) {
    QString shown = text;
    shown.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    diagBox_->setText(shown);
    // The place below depends on the width for the new text, so the resize must come before the
    // move. With formWidth 12000 and a panel 3000 wide, the left edge lands at 12000 - 3000 - 200
    // = 8800 twips.
    adjustSize();
    const double width = twips.fromPixelsX(this->width());
    move(twips.toPixelsX(formWidth - width - 200), twips.toPixelsY(viewTop + 50));
    show();
    raise();
}
