/*
 * Shows the help text one page at a time in a window of fixed size, with buttons to step through
 * the pages and to hide it. The constructor builds the controls and shows page 0; after that each
 * step goes through ShowHelpPage, which keeps page_, the texts and the buttons in agreement.
 * Hiding and closing both report through onHidden, but only closing destroys the window.
 */
#include "windows/HelpWindow.h"

#include "desktop/ScreenFit.h"
#include "help/HelpPages.h"
#include "platform/Twips.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {
QFont verdana(double points) {
    QFont f(QStringLiteral("Verdana"));
    // The hint lets Qt pick another sans-serif face where Verdana is not installed.
    f.setStyleHint(QFont::SansSerif);
    f.setPointSizeF(points);
    return f;
}
} // namespace

HelpWindow::HelpWindow(const QString &settingsFile, QWidget *parent)
    : QWidget(parent, Qt::Window), settingsFile_(settingsFile) {
    setObjectName(QStringLiteral("Help"));
    setWindowTitle(QStringLiteral("Scanproof Help"));
    // An accepted close deletes the object, so a plain pointer to it must not be used afterwards.
    setAttribute(Qt::WA_DeleteOnClose);
    const Twips tw = Twips::ofScreen(QGuiApplication::primaryScreen());
    const auto place = [&tw](QWidget *w, int left, int top, int width, int height) {
        w->setGeometry(tw.toPixels(left, top, width, height));
    };
    // The children are placed by fixed coordinates with no layout to move them, so the window
    // cannot be resized.
    setFixedSize(tw.toPixelsX(6540), tw.toPixelsY(3195));

    label1_ = new QLabel(this);
    label1_->setObjectName(QStringLiteral("Label1"));
    label1_->setFont(verdana(14.25));
    label1_->setWordWrap(true);
    label1_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    place(label1_, 120, 120, 6375, 735);

    text1_ = new QPlainTextEdit(this);
    text1_->setObjectName(QStringLiteral("Text1"));
    text1_->setFont(verdana(8.25));
    text1_->setReadOnly(true);
    place(text1_, 120, 960, 6255, 1575);

    previous_ = new QPushButton(QStringLiteral("Previous"), this);
    previous_->setObjectName(QStringLiteral("Previous"));
    place(previous_, 240, 2640, 1095, 375);
    next_ = new QPushButton(QStringLiteral("Next"), this);
    next_->setObjectName(QStringLiteral("Next"));
    place(next_, 1440, 2640, 1095, 375);
    hide_ = new QPushButton(QStringLiteral("Hide"), this);
    hide_->setObjectName(QStringLiteral("Hide"));
    place(hide_, 5640, 2640, 735, 375);

    connect(previous_, &QPushButton::clicked, this, [this] { ShowHelpPage(-1); });
    connect(next_, &QPushButton::clicked, this, [this] { ShowHelpPage(+1); });
    connect(hide_, &QPushButton::clicked, this, &HelpWindow::Hide_Click);

    page_ = 0;
    // Must follow the creation of the label, text box and buttons, because ShowHelpPage writes to
    // them all.
    ShowHelpPage(0);
    // Placed by the program, not left to the window manager, which may set it partly past the
    // screen's foot; a window moved by the user afterwards stays where it was put.
    ScreenFit::centre(*this);
}

void HelpWindow::ShowHelpPage(int step) {
    const int last = HelpPages::count() - 1;
    // A step past either end stays on the end page: from page 0, -1 gives 0 again. The clamp needs
    // at least one page, or its upper bound falls below 0.
    const int page = std::clamp(page_ + step, 0, last);
    const HelpPages::Page p = HelpPages::page(page, settingsFile_);
    label1_->setText(p.title);
    text1_->setPlainText(p.text);
    page_ = page;
    previous_->setEnabled(page >= 1);
    next_->setEnabled(page < last);
}

void HelpWindow::Hide_Click() {
    // QWidget::hide raises no close event, so onHidden is called here; the window survives with
    // its page kept.
    hide();
    if (onHidden)
        onHidden();
}

void HelpWindow::closeEvent(QCloseEvent *event) {
    if (onHidden)
        onHidden();
    event->accept();
}
