#include "mainwindow/Form1.h"

#include "mainwindow/RecordBoxWidget.h"
#include "platform/ScanView.h"
#include "presentation/WindowLayout.h"
#include "state/RunState.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QStyleOptionButton>

namespace {

// A footer button: the caption wraps onto a second line where the button is too narrow for it
// ("Show statistics"), and small buttons keep their whole face for the text.
class FooterButton : public QPushButton {
public:
    FooterButton(const QString &caption, QWidget *parent) : QPushButton(caption, parent) {
        setFocusPolicy(Qt::NoFocus); // the keys stay with DummyBox
    }

protected:
    void paintEvent(QPaintEvent *) override {
        QPainter p(this);
        QStyleOptionButton opt;
        initStyleOption(&opt);
        opt.text.clear();
        style()->drawControl(QStyle::CE_PushButton, &opt, &p, this);
        p.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText));
        p.drawText(rect(), Qt::AlignCenter | Qt::TextWordWrap, text());
    }
};

QFont arial(double points) {
    QFont f(QStringLiteral("Arial"));
    f.setStyleHint(QFont::SansSerif);
    f.setPointSizeF(points);
    return f;
}

} // namespace

Form1::Form1(RunState &state, QWidget *parent) : QMainWindow(parent), s(state) {
    setWindowTitle(s.form.Caption);
    const QScreen *screen = QGuiApplication::primaryScreen();
    if (screen) {
        s.TwipsPerPixelX = 1440.0 / screen->logicalDotsPerInchX();
        s.TwipsPerPixelY = 1440.0 / screen->logicalDotsPerInchY();
    }

    client_ = new QWidget(this);
    client_->setObjectName(QStringLiteral("ClientArea"));
    setCentralWidget(client_);

    im_ = new ScanView(client_);
    im_->setObjectName(QStringLiteral("im"));
    im_->setTwipsPerPixel(s.TwipsPerPixelX, s.TwipsPerPixelY);

    box_ = new RecordBoxWidget(client_);
    box_->setTwipsPerPixel(s.TwipsPerPixelX, s.TwipsPerPixelY);

    rdFrame_ = new QLabel(QStringLiteral("Press any key to resume"), client_);
    rdFrame_->setObjectName(QStringLiteral("RdFrame"));
    rdFrame_->setAutoFillBackground(true);
    {
        QPalette pal = rdFrame_->palette();
        pal.setColor(QPalette::Window, QColor(255, 255, 0));
        pal.setColor(QPalette::WindowText, palette().color(QPalette::WindowText));
        rdFrame_->setPalette(pal);
    }
    rdFrame_->hide();

    buildFooter();
    buildMenus();
    const std::pair<const char *, const std::function<void()> *> later[] = {
        {"MenuNewScan", &MenuNewScan_Click},
        {"MenuReloadSCAFile", &MenuReloadSCAFile_Click},
        {"MenuShowStats", &MenuShowStats_Click},
        {"ShowStats", &ShowStats_Click},
        {"MenuCommandsHelp", &MenuCommandsHelp_Click},
        {"MenuAbout", &MenuAbout_Click},
        {"RotateLeft", &RotateLeft_Click},
        {"RotateRight", &RotateRight_Click},
    };
    for (const auto &[name, handler] : later)
        if (QObject *control = findChild<QObject *>(QLatin1String(name)))
            connectedLater_.emplace_back(control, handler);

    // The view's own events.
    connect(im_, &ScanView::FocusTaken, this, [this] {
        if (!s.ScanTypesOpen)
            focusDummyBox();
    });
    connect(im_, &ScanView::Painted, this, [this] { RunState::call(Form_Paint); });
    connect(im_, &ScanView::DragDrop, this, [this](QPoint twips) {
        if (im_DragDrop)
            run([&] { im_DragDrop(twips.x(), twips.y()); });
    });

    box_->onGrab = [this](int label, double x, double y) {
        if (Box_MouseDown)
            run([&] { Box_MouseDown(label, x, y); });
    };
    box_->onDrop = [this](int label, double x, double y) {
        if (Box_DragDrop)
            run([&] { Box_DragDrop(label, x, y); });
    };
    box_->onResizeDown = [this](double x) {
        if (ResizeBox_MouseDown)
            ResizeBox_MouseDown(x);
    };
    box_->onResizeMove = [this](double x) {
        if (ResizeBox_MouseMove)
            ResizeBox_MouseMove(x);
    };
    box_->onResizeUp = [this](double x) {
        if (ResizeBox_MouseUp)
            run([&] { ResizeBox_MouseUp(x); });
    };

    s.hooks.FocusDummyBox = [this] { focusDummyBox(); };
    // Inside a handler the procedures may change the box many times; the screen follows once, at its end.
    s.hooks.BoxChanged = [this] {
        if (handling_ == 0)
            syncFromState();
    };

    qApp->installEventFilter(this);
    syncFromState();
}

Form1::~Form1() {
    qApp->removeEventFilter(this);
    s.hooks.FocusDummyBox = nullptr;
    s.hooks.BoxChanged = nullptr;
}

ScanView *Form1::view() const {
    return im_;
}
RecordBoxWidget *Form1::recordBox() const {
    return box_;
}
QWidget *Form1::clientArea() const {
    return client_;
}
QLineEdit *Form1::dummyBox() const {
    return dummyBox_;
}

void Form1::focusDummyBox() {
    dummyBox_->setFocus(Qt::OtherFocusReason);
}

void Form1::run(const std::function<void()> &f) {
    ++handling_;
    RunState::call(f);
    --handling_;
    syncFromState();
    focusDummyBox();
}

QAction *Form1::addItem(QMenu *menu, const QString &name, const QString &caption,
                        const std::function<void()> &handler) {
    QAction *a = menu->addAction(caption);
    a->setObjectName(name);
    connect(a, &QAction::triggered, this, [this, handler] { run(handler); });
    return a;
}

void Form1::buildMenus() {
    QMenuBar *bar = menuBar();
    // Shortcuts are shown beside the items that a key also runs; the key itself goes to keyHandler,
    // so the shortcut is bound only to the menu and never fires from the window.
    auto showKey = [](QAction *a, QKeySequence key) {
        a->setShortcut(key);
        a->setShortcutContext(Qt::WidgetShortcut);
    };

    QMenu *edit = bar->addMenu(QStringLiteral("Options"));
    edit->setObjectName(QStringLiteral("MenuEdit"));
    addItem(edit, QStringLiteral("MenuNewScan"), QStringLiteral("Load new scan"),
            [this] { RunState::call(MenuNewScan_Click); });
    edit->addSeparator()->setObjectName(QStringLiteral("MenuGap1"));
    menuCalibrate_ = addItem(edit, QStringLiteral("MenuCalibrate"), QStringLiteral("Re-calibrate"),
                             [this] { RunState::call(MenuCalibrate_Click); });
    QAction *reload =
        addItem(edit, QStringLiteral("MenuReloadSCAFile"), QStringLiteral("Reload transcription file"),
                [this] { RunState::call(MenuReloadSCAFile_Click); });
    showKey(reload, QKeySequence(Qt::Key_R));
    edit->addSeparator()->setObjectName(QStringLiteral("MenuGap2"));
    menuShowRptSurnames_ =
        addItem(edit, QStringLiteral("MenuShowRptSurnames"), QStringLiteral("Show repeated surnames"),
                [this] { RunState::call(MenuShowRptSurnames_Click); });
    menuShowRptSurnames_->setCheckable(true);
    menuShowStats_ = addItem(edit, QStringLiteral("MenuShowStats"), QStringLiteral("Show statistics"),
                             [this] { RunState::call(MenuShowStats_Click); });
    edit->addSeparator()->setObjectName(QStringLiteral("MenuGap3"));
    QMenu *colours = edit->addMenu(QStringLiteral("Text box colour"));
    colours->setObjectName(QStringLiteral("MenuTextBoxColour"));
    const char *names[] = {"Orange", "Grey", "Mauve", "Blue", "Green", "Brown"};
    for (int i = 1; i <= 6; ++i) {
        menuBoxColour_[i] = addItem(colours, QStringLiteral("MenuBoxColour%1").arg(i),
                                    QString::fromLatin1(names[i - 1]), [this, i] {
                                        if (MenuBoxColour_Click)
                                            MenuBoxColour_Click(i);
                                    });
        menuBoxColour_[i]->setCheckable(true);
    }
    edit->addSeparator()->setObjectName(QStringLiteral("MenuGap4"));
    addItem(edit, QStringLiteral("MenuExit"), QStringLiteral("Exit"),
            [this] { RunState::call(MenuExit_Click); });

    QMenu *image = bar->addMenu(QStringLiteral("Image Options"));
    image->setObjectName(QStringLiteral("MenuImageOptions"));
    QMenu *zoom = image->addMenu(QStringLiteral("Zoom"));
    zoom->setObjectName(QStringLiteral("MenuZoom"));
    menuZoomIn_ = addItem(zoom, QStringLiteral("MenuZoomIn"), QStringLiteral("Zoom in (F11)"),
                          [this] { RunState::call(MenuZoomIn_Click); });
    showKey(menuZoomIn_, QKeySequence(Qt::Key_F11));
    menuZoomOut_ = addItem(zoom, QStringLiteral("MenuZoomOut"), QStringLiteral("Zoom out (F12)"),
                           [this] { RunState::call(MenuZoomOut_Click); });
    showKey(menuZoomOut_, QKeySequence(Qt::Key_F12));
    image->addSeparator()->setObjectName(QStringLiteral("MenuGap6"));
    menuMagnifier_ = addItem(image, QStringLiteral("MenuMagnifier"), QStringLiteral("Magnifier"),
                             [this] { RunState::call(MenuMagnifier_Click); });
    menuNegative_ = addItem(image, QStringLiteral("MenuNegative"), QStringLiteral("Negative"),
                            [this] { RunState::call(MenuNegative_Click); });
    menuMirror_ = addItem(image, QStringLiteral("menuMirror"), QStringLiteral("Mirror image"),
                          [this] { RunState::call(menuMirror_Click); });
    menuAntiAlias_ = addItem(image, QStringLiteral("MenuAntiAlias"), QStringLiteral("Anti alias"),
                             [this] { RunState::call(MenuAntiAlias_Click); });
    menuSmoothing_ = addItem(image, QStringLiteral("MenuSmoothing"), QStringLiteral("Smoothing"),
                             [this] { RunState::call(MenuSmoothing_Click); });
    for (QAction *a : {menuMagnifier_, menuNegative_, menuMirror_, menuAntiAlias_, menuSmoothing_})
        a->setCheckable(true);

    QMenu *help = bar->addMenu(QStringLiteral("Help"));
    help->setObjectName(QStringLiteral("MenuHelp"));
    QAction *commands = addItem(help, QStringLiteral("MenuCommandsHelp"), QStringLiteral("Commands help ..."),
                                [this] { RunState::call(MenuCommandsHelp_Click); });
    showKey(commands, QKeySequence(Qt::Key_F1));
    addItem(help, QStringLiteral("MenuAboutImage"), QStringLiteral("Image properties ..."),
            [this] { RunState::call(MenuAboutImage_Click); });
    addItem(help, QStringLiteral("MenuAbout"), QStringLiteral("About Scanproof ..."),
            [this] { RunState::call(MenuAbout_Click); });
}

void Form1::buildFooter() {
    footFrame_ = new QWidget(client_);
    footFrame_->setObjectName(QStringLiteral("FootFrame"));
    footFrame_->setFont(arial(8.25));

    // DummyBox is made invisible by its colours: text and background are the footer's own.
    dummyBox_ = new QLineEdit(QString(25, QLatin1Char(' ')), footFrame_);
    dummyBox_->setObjectName(QStringLiteral("DummyBox"));
    dummyBox_->setFrame(false);
    dummyBox_->setReadOnly(true);
    dummyBox_->setFont(arial(1.5));
    dummyBox_->setFocusPolicy(Qt::StrongFocus);
    dummyBox_->setContextMenuPolicy(Qt::NoContextMenu);
    {
        QPalette pal = dummyBox_->palette();
        const QColor face = palette().color(QPalette::Button);
        for (auto role : {QPalette::Base, QPalette::Text, QPalette::Window, QPalette::Highlight,
                          QPalette::HighlightedText})
            pal.setColor(role, face);
        dummyBox_->setPalette(pal);
    }

    footLabel_ = new QLabel(footFrame_);
    footLabel_->setObjectName(QStringLiteral("FootLabel"));
    footLabel_->setTextFormat(Qt::PlainText);
    footLabel_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    footLabel_->setWordWrap(true);

    auto frame = [this](const QString &name, const QString &caption) {
        auto *g = new QGroupBox(caption, footFrame_);
        g->setObjectName(name);
        g->setFocusPolicy(Qt::NoFocus);
        return g;
    };
    auto button = [this](QWidget *parent, const QString &name, const QString &caption, const Place &at,
                         const std::function<void()> &handler) {
        auto *b = new FooterButton(caption, parent);
        b->setObjectName(name);
        b->setGeometry(qRound(at.Left / s.TwipsPerPixelX), qRound(at.Top / s.TwipsPerPixelY),
                       qRound(at.Width / s.TwipsPerPixelX), qRound(at.Height / s.TwipsPerPixelY));
        connect(b, &QAbstractButton::clicked, this, [this, handler] { run(handler); });
        return b;
    };
    auto place = [this](QWidget *w, const Place &at) {
        w->setGeometry(qRound(at.Left / s.TwipsPerPixelX), qRound(at.Top / s.TwipsPerPixelY),
                       qRound(at.Width / s.TwipsPerPixelX), qRound(at.Height / s.TwipsPerPixelY));
    };

    adjCols_ = frame(QStringLiteral("AdjCols"), QStringLiteral("Adjust columns"));
    for (int i = 0; i < 2; ++i) {
        adjColText_[i] = new QLabel(adjCols_);
        adjColText_[i]->setObjectName(QStringLiteral("AdjColText%1").arg(i));
        adjColText_[i]->setFont(arial(6.75));
        place(adjColText_[i], WindowLayout::AdjColText(i));
    }
    for (int i = 0; i < 4; ++i)
        adjCol_[i] =
            button(adjCols_, QStringLiteral("AdjCol%1").arg(i),
                   i % 2 ? QStringLiteral(">") : QStringLiteral("<"), WindowLayout::AdjCol(i), [this, i] {
                       if (AdjCol_Click)
                           AdjCol_Click(i);
                   });

    rotateFrame_ = frame(QStringLiteral("RotateFrame"), QStringLiteral("Rotate"));
    button(rotateFrame_, QStringLiteral("RotateLeft"), QStringLiteral("L"), WindowLayout::RotateLeft(),
           [this] { RunState::call(RotateLeft_Click); });
    button(rotateFrame_, QStringLiteral("RotateRight"), QStringLiteral("R"), WindowLayout::RotateRight(),
           [this] { RunState::call(RotateRight_Click); });

    frame2_ = frame(QStringLiteral("Frame2"), QStringLiteral("Zoom"));
    zoomIn_ = button(frame2_, QStringLiteral("ZoomIn"), QStringLiteral("In (F11)"), WindowLayout::ZoomIn(),
                     [this] { RunState::call(ZoomIn_Click); });
    zoomOut_ = button(frame2_, QStringLiteral("ZoomOut"), QStringLiteral("Out (F12)"),
                      WindowLayout::ZoomOut(), [this] { RunState::call(ZoomOut_Click); });

    frame3_ = frame(QStringLiteral("Frame3"), QStringLiteral("Go to top of column"));
    for (int i = 1; i <= 6; ++i)
        topCol_[i] = button(frame3_, QStringLiteral("TopCol%1").arg(i), QString::number(i),
                            WindowLayout::TopCol(i), [this, i] {
                                if (TopCol_Click)
                                    TopCol_Click(i);
                            });

    frame4_ = frame(QStringLiteral("Frame4"), QStringLiteral("Record"));
    button(frame4_, QStringLiteral("PrevRec"), QStringLiteral("Prev"), WindowLayout::PrevRec(),
           [this] { RunState::call(PrevRec_Click); });
    button(frame4_, QStringLiteral("NextRec"), QStringLiteral("Next"), WindowLayout::NextRec(),
           [this] { RunState::call(NextRec_Click); });

    showStats_ = button(footFrame_, QStringLiteral("ShowStats"), QStringLiteral("Show statistics"), Place{},
                        [this] { RunState::call(ShowStats_Click); });
    exitButton_ = button(footFrame_, QStringLiteral("ExitButton"), QStringLiteral("Exit"), Place{},
                         [this] { RunState::call(ExitButton_Click); });

    dummyBox_->lower(); // FootLabel covers it
}

void Form1::placeFooter() {
    auto place = [this](QWidget *w, const Place &at) {
        w->setGeometry(qRound(at.Left / s.TwipsPerPixelX), qRound(at.Top / s.TwipsPerPixelY),
                       qRound(at.Width / s.TwipsPerPixelX), qRound(at.Height / s.TwipsPerPixelY));
    };
    const FooterLayout &f = s.footer;
    place(footLabel_, f.FootLabel);
    place(dummyBox_, f.DummyBox);
    place(adjCols_, f.AdjCols);
    place(rotateFrame_, f.RotateFrame);
    place(frame2_, f.Frame2);
    place(frame3_, f.Frame3);
    place(frame4_, f.Frame4);
    place(showStats_, f.ShowStats);
    place(exitButton_, f.ExitButton);
}

void Form1::syncFromState() {
    const FormModel &m = s.form;
    setWindowTitle(m.Caption);

    placeFooter();
    for (int i = 1; i <= 6; ++i) {
        topCol_[i]->setEnabled(m.TopColEnabled[i]);
        menuBoxColour_[i]->setChecked(m.BoxColourIndex == i);
    }
    menuCalibrate_->setEnabled(m.MenuCalibrateEnabled);
    menuShowRptSurnames_->setEnabled(m.MenuShowRptSurnamesEnabled);
    menuShowRptSurnames_->setChecked(m.MenuShowRptSurnamesChecked);
    zoomIn_->setEnabled(m.ZoomInEnabled);
    menuZoomIn_->setEnabled(m.ZoomInEnabled);
    zoomOut_->setEnabled(m.ZoomOutEnabled);
    menuZoomOut_->setEnabled(m.ZoomOutEnabled);

    adjCols_->setVisible(m.AdjColsVisible);
    for (int i = 0; i < 4; ++i) {
        adjCol_[i]->setEnabled(m.AdjColEnabled[i]);
        adjCol_[i]->setVisible(m.AdjColVisible[i]);
    }
    for (int i = 0; i < 2; ++i) {
        adjColText_[i]->setText(m.AdjColText[i]);
        adjColText_[i]->setVisible(m.AdjColTextVisible[i]);
        adjColText_[i]->setEnabled(m.AdjColTextEnabled[i]);
    }

    menuMagnifier_->setChecked(m.MenuMagnifierChecked);
    menuNegative_->setChecked(m.MenuNegativeChecked);
    menuMirror_->setChecked(m.MenuMirrorChecked);
    menuAntiAlias_->setChecked(m.MenuAntiAliasChecked);
    menuSmoothing_->setChecked(m.MenuSmoothingChecked);

    QString foot = s.box.FootLabel;
    foot.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    footLabel_->setText(foot);

    box_->show(s.box);

    rdFrame_->setGeometry(qRound(m.RdFrameLeft / s.TwipsPerPixelX), qRound(m.RdFrameTop / s.TwipsPerPixelY),
                          qRound(WindowLayout::RdFrameWidth / s.TwipsPerPixelX),
                          qRound(WindowLayout::RdFrameHeight / s.TwipsPerPixelY));
    rdFrame_->setVisible(m.RdFrameVisible);
    if (m.RdFrameVisible)
        rdFrame_->raise();

    // A control whose work nobody has connected stays disabled, whatever the state says.
    for (const auto &[control, handler] : connectedLater_) {
        bool enabled = bool(*handler);
        if (control == menuShowStats_)
            enabled = enabled && m.MenuShowStatsEnabled;
        else if (control == showStats_)
            enabled = enabled && m.ShowStatsEnabled;
        if (auto *a = qobject_cast<QAction *>(control))
            a->setEnabled(enabled);
        else if (auto *w = qobject_cast<QWidget *>(control))
            w->setEnabled(enabled);
    }
}

void Form1::layoutWindow() {
    const QSize outer = frameGeometry().size();
    const auto p = WindowLayout::resize(qRound(outer.width() * s.TwipsPerPixelX),
                                        qRound(outer.height() * s.TwipsPerPixelY));
    im_->Place(p.view.Left, p.view.Top, p.view.Width, p.view.Height);
    s.form.RdFrameLeft = p.RdFrameLeft;
    s.form.RdFrameTop = p.RdFrameTop;
    footFrame_->setGeometry(
        qRound(p.footFrame.Left / s.TwipsPerPixelX), qRound(p.footFrame.Top / s.TwipsPerPixelY),
        qRound(p.footFrame.Width / s.TwipsPerPixelX), qRound(p.footFrame.Height / s.TwipsPerPixelY));
    syncFromState();
    RunState::call(onResize);
}

bool Form1::eventFilter(QObject *watched, QEvent *event) {
    const auto type = event->type();
    if (type == QEvent::KeyPress || type == QEvent::ShortcutOverride) {
        auto *w = qobject_cast<QWidget *>(watched);
        if (w && w->window() == this && isActiveWindow() && !QApplication::activePopupWidget()) {
            // Claiming the shortcut override keeps menu shortcuts from acting on the key as well.
            event->accept();
            if (type == QEvent::KeyPress && keyHandler) {
                auto *k = static_cast<QKeyEvent *>(event);
                ++handling_;
                keyHandler(k->key(), k->modifiers());
                --handling_;
                syncFromState();
            }
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

void Form1::resizeEvent(QResizeEvent *event) {
    QMainWindow::resizeEvent(event);
    if (!isMinimized())
        layoutWindow();
}

void Form1::changeEvent(QEvent *event) {
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange) {
        if (isMinimized())
            RunState::call(onMinimised);
        else
            layoutWindow();
    }
}

void Form1::closeEvent(QCloseEvent *event) {
    RunState::call(onClose);
    event->accept();
}

void Form1::paintEvent(QPaintEvent *event) {
    QMainWindow::paintEvent(event);
    RunState::call(Form_Paint);
}
