/*
 * Lays out a fixed-size dialog from positions in twips, turned into pixels for the primary screen,
 * and lets its texts grow before the final size is taken. OK and the window's close control both
 * end it and can both run onOk.
 */
#include "windows/AboutBox.h"

#include "desktop/WholeText.h"
#include "help/AboutText.h"
#include "platform/Twips.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <algorithm>

AboutBox::AboutBox(const QString &versionText, QWidget *parent) : QDialog(parent) {
    setObjectName(QStringLiteral("AboutScanproof"));
    setWindowTitle(QStringLiteral("Scanproof"));
    const Twips tw = Twips::ofScreen(QGuiApplication::primaryScreen());
    const auto place = [&tw](QWidget *w, int left, int top, int width, int height) {
        w->setGeometry(tw.toPixels(left, top, width, height));
    };

    auto *label1 = new QLabel(AboutText::programName(), this);
    label1->setObjectName(QStringLiteral("Label1"));
    QFont courier(QStringLiteral("Courier New"));
    courier.setStyleHint(QFont::Monospace);
    courier.setPointSizeF(24);
    courier.setBold(true);
    label1->setFont(courier);
    place(label1, 270, 240, 3135, 495);

    version_ = new QLabel(AboutText::version(versionText), this);
    version_->setObjectName(QStringLiteral("Version"));
    place(version_, 240, 960, 3255, 255);

    ok_ = new QPushButton(QStringLiteral("OK"), this);
    ok_->setObjectName(QStringLiteral("OK"));
    ok_->setDefault(true);
    place(ok_, 1440, 1440, 855, 375);

    label2_ = new QLabel(AboutText::moreInformation(), this);
    label2_->setObjectName(QStringLiteral("Label2"));
    label2_->setWordWrap(true);
    label2_->setTextFormat(Qt::RichText);
    label2_->setOpenExternalLinks(true);
    label2_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    place(label2_, 0, 2040, 3735, 495);

    // The designed heights are the least: each text shows whole at the screen's fonts and scale,
    // and the box grows below the last line by the designed margin.
    WholeText::growDown(*label1);
    WholeText::growDown(*version_);
    WholeText::growDown(*label2_);
    // The designed gap is 135 twips, or 9 pixels at 96 dpi, where a pixel is 15 twips.
    const int margin = tw.toPixelsY(2670 - 2040 - 495);
    // label2_ must have grown by now, as its bottom edge can set the height. QRect::bottom() is
    // the last row inside, hence the 1.
    setFixedSize(tw.toPixelsX(3795), std::max(tw.toPixelsY(2670), label2_->geometry().bottom() + 1 + margin));

    connect(ok_, &QPushButton::clicked, this, [this] {
        // The box leaves the screen before onOk runs; accept() then ends the dialog with the
        // Accepted result.
        hide();
        if (onOk)
            onOk();
        accept();
    });
}

void AboutBox::closeEvent(QCloseEvent *event) {
    // Without a visible parent the box just closes and onOk is not run.
    if (onOk && parentWidget() && parentWidget()->isVisible())
        onOk();
    QDialog::closeEvent(event);
}
