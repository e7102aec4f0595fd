/*
 * Builds the main window and keeps it in step with the RunState it is given. Input from menus,
 * buttons, the scan view, the record box and the keyboard goes through handle(), which passes the
 * work to the event runner or, without one, runs it and refreshes the window. The refresh,
 * syncFromState(), copies the state into the widgets, so handlers change the state rather than the
 * widgets. layoutWindow() divides the client area between view and footer and then refreshes,
 * while keepOnScreen() fits the window to the screen once its frame is known. The state is held by
 * reference and must outlive the window.
 */
#include "mainwindow/Form1.h"

#include "commands/EventRun.h"

#include "commands/Commands.h"
#include "desktop/ScanView.h"
#include "desktop/ScreenFit.h"
#include "mainwindow/DiagPanel.h"
#include "mainwindow/RecordBoxWidget.h"
#include "presentation/WindowLayout.h"
#include "state/RunState.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QStyleOptionButton>
#include <QTimer>
#include <QtMath>
#include <algorithm>

namespace {

// A footer button: the caption wraps onto a second line where the button is too narrow for it
// ("Show statistics"), and small buttons keep their whole face for the text.
class FooterButton : public QPushButton {
public:
    FooterButton(const QString &caption, QWidget *parent) : QPushButton(caption, parent) {
        setFocusPolicy(Qt::NoFocus); // the keys stay with DummyBox
    }

protected:
    // The style draws the button's face without its caption, because it would set the caption on
    // one line. The caption is then drawn over the whole button with word wrap.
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

// The sizes used here are fractions of a point (8.25, 6.75, 1.5), so they are set as a real
// number. The style hint leads Qt to another sans serif font where Arial is not installed.
QFont arial(double points) {
    QFont f(QStringLiteral("Arial"));
    f.setStyleHint(QFont::SansSerif);
    f.setPointSizeF(points);
    return f;
}

} // namespace

// Ties a table entry to the widgets made from it. One entry can yield a menu item, a button or
// both, so either pointer may be null. The widgets belong to their Qt parents, not to this struct.
struct Form1::Control {
    const Command *command;
    QAction *action = nullptr;         // a menu item
    QAbstractButton *button = nullptr; // a footer button
};

Form1::Form1(RunState &state, QWidget *parent) : QMainWindow(parent), s(state) {
    setWindowTitle(s.form.Caption);
    // Set before any child is made, since the positions below are given in twips and converted
    // with these factors.
    s.twips = Twips::ofScreen(QGuiApplication::primaryScreen());

    client_ = new QWidget(this);
    client_->setObjectName(QStringLiteral("ClientArea"));
    setCentralWidget(client_);

    im_ = new ScanView(client_);
    im_->setObjectName(QStringLiteral("im"));
    im_->setTwipsPerPixel(s.twips.PerPixelX, s.twips.PerPixelY);

    box_ = new RecordBoxWidget(client_);
    box_->setTwips(s.twips);

    rdFrame_ = new QLabel(QStringLiteral("Press any key to resume"), client_);
    rdFrame_->setObjectName(QStringLiteral("RdFrame"));
    // A label leaves its background unpainted by default; without this the yellow set below would
    // not show.
    rdFrame_->setAutoFillBackground(true);
    {
        QPalette pal = rdFrame_->palette();
        pal.setColor(QPalette::Window, QColor(255, 255, 0));
        pal.setColor(QPalette::WindowText, palette().color(QPalette::WindowText));
        rdFrame_->setPalette(pal);
    }
    rdFrame_->hide();

    diag_ = new DiagPanel(client_);

    // The order counts: buildCommands() puts its buttons into the frames made by buildFooter(),
    // and keepOnScreen() measures the menu bar that buildCommands() fills.
    buildFooter();
    buildCommands();
    keepOnScreen();

    // The view's own events.
    connect(im_, &ScanView::FocusTaken, this, [this] {
        // A modal dialog (the scan types) keeps its own focus.
        if (!QApplication::activeModalWidget())
            focusDummyBox();
    });
    // Called directly and not through handle(), which would refresh the widgets in the middle of a
    // paint.
    connect(im_, &ScanView::Painted, this, [this] {
        if (Form_Paint)
            Form_Paint();
    });
    // The hooks are tested when the event comes, not when it is connected, so they can be set
    // after construction or left empty.
    connect(im_, &ScanView::Scrolled, this, [this] {
        if (im_Scrolled)
            handle(im_Scrolled);
    });
    connect(im_, &ScanView::DragDrop, this, [this](QPoint twips) {
        if (im_DragDrop)
            handle([&] { im_DragDrop(twips.x(), twips.y()); });
    });

    box_->onGrab = [this](int label, double x, double y) {
        if (Box_MouseDown)
            handle([&] { Box_MouseDown(label, x, y); });
    };
    box_->onDrop = [this](int label, double x, double y) {
        if (Box_DragDrop)
            handle([&] { Box_DragDrop(label, x, y); });
    };
    box_->onResizeDown = [this](double x) {
        if (ResizeBox_MouseDown)
            handle([&] { ResizeBox_MouseDown(x); });
    };
    box_->onResizeMove = [this](double x) {
        if (ResizeBox_MouseMove)
            handle([&] { ResizeBox_MouseMove(x); });
    };
    box_->onResizeUp = [this](double x) {
        if (ResizeBox_MouseUp)
            handle([&] { ResizeBox_MouseUp(x); });
    };

    // Installed on the application, so key presses are seen before whichever widget has the focus;
    // eventFilter() narrows them down to this window.
    qApp->installEventFilter(this);
    syncFromState();
}

Form1::~Form1() {
    // Taken off first, so that no event reaches eventFilter() while the members it uses are being
    // destroyed.
    qApp->removeEventFilter(this);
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
DiagPanel *Form1::diagPanel() const {
    return diag_;
}

void Form1::focusDummyBox() {
    dummyBox_->setFocus(Qt::OtherFocusReason);
}

// Binding an id again replaces its handler. The command's controls are enabled at the next
// syncFromState(), not here.
void Form1::bind(CommandId id, std::function<void()> handler) {
    handlers_[id] = std::move(handler);
}

// Returns a copy, empty when nothing is bound. Test it before calling, as calling an empty
// std::function throws.
std::function<void()> Form1::handler(CommandId id) const {
    const auto h = handlers_.find(id);
    return h == handlers_.end() ? std::function<void()>() : h->second;
}

// The way in for input that may change the state. The callers' lambdas refer to their arguments by
// reference, so the work has to be done before this returns.
void Form1::handle(const std::function<void()> &work) {
    if (events) {
        events->run(work);
        return;
    }
    // A window on its own (no application behind it) still shows what the work did.
    if (work)
        work();
    syncFromState();
    focusDummyBox();
}

void Form1::run(CommandId id) {
    // An id with no handler is passed over, without even a refresh.
    const auto h = handlers_.find(id);
    if (h != handlers_.end())
        handle(h->second);
}

// Finds the menu for a path or makes it, parents first. For "Options/Text box colour" the slash is
// at 7: the title is "Text box colour", and the call for "Options" finds or creates the parent. A
// path without a slash goes on the menu bar. Menus thus appear in the order the commands first
// need them.
QMenu *Form1::menu(const QString &path) {
    if (QMenu *m = menus_.value(path))
        return m;
    const int slash = path.lastIndexOf(QLatin1Char('/'));
    const QString title = path.mid(slash + 1);
    QMenu *m = slash < 0 ? menuBar()->addMenu(title) : menu(path.left(slash))->addMenu(title);
    for (const Commands::MenuName &n : Commands::menus())
        if (path == QLatin1String(n.path))
            m->setObjectName(QLatin1String(n.name));
    menus_.insert(path, m);
    return m;
}

void Form1::buildCommands() {
    for (const Command &c : Commands::table()) {
        if (c.isSeparator()) {
            menu(c.item.menu)->addSeparator();
            continue;
        }
        // Keeps the address of the table's entry, so the entries must stay in place as long as the
        // window lives.
        Control control{&c};
        if (!c.item.menu.isEmpty()) {
            QAction *a = menu(c.item.menu)->addAction(c.item.caption);
            a->setObjectName(c.item.name);
            a->setCheckable(bool(c.checked));
            // The keys are shown beside the item; they reach keyHandler, so the shortcut is bound only
            // to the menu and never fires from the window.
            if (!c.keys.empty()) {
                a->setShortcuts(QList<QKeySequence>(c.keys.begin(), c.keys.end()));
                a->setShortcutContext(Qt::WidgetShortcut);
            }
            // The id is captured by value, since the loop's reference moves on to the next entry.
            connect(a, &QAction::triggered, this, [this, id = c.id] { run(id); });
            control.action = a;
        }
        const Command::Button &button = c.button;
        if (!button.frame.isEmpty()) {
            // A frame name that is not registered puts the button straight into the footer.
            auto *b = new FooterButton(button.caption, frames_.value(button.frame, footFrame_));
            b->setObjectName(button.name);
            if (!button.accessibleName.isEmpty()) {
                b->setAccessibleName(button.accessibleName);
                b->setAccessibleDescription(button.accessibleDescription);
            }
            // Relative to the button's own frame, so buttons inside a group box move along with it
            // and need no placing later.
            b->setGeometry(s.twips.toPixels(button.place.Left, button.place.Top, button.place.Width,
                                            button.place.Height));
            connect(b, &QAbstractButton::clicked, this, [this, id = c.id] { run(id); });
            control.button = b;
            if (button.frame == QLatin1String("FootFrame"))
                frames_.insert(button.name, b); // placed by the footer's layout, as the frames are
        }
        if (control.action || control.button)
            controls_.push_back(control);
    }
    dummyBox_->lower(); // FootLabel covers it
}

void Form1::buildFooter() {
    footFrame_ = new QWidget(client_);
    footFrame_->setObjectName(QStringLiteral("FootFrame"));
    footFrame_->setFont(arial(8.25));
    frames_.insert(QStringLiteral("FootFrame"), footFrame_);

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
    // Plain text, so that characters such as < in the footer text are shown and not read as
    // markup.
    footLabel_->setTextFormat(Qt::PlainText);
    footLabel_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    footLabel_->setWordWrap(true);

    readingStatus_ = new QLabel(footFrame_);
    readingStatus_->setObjectName(QStringLiteral("ReadingStatus"));
    readingStatus_->setTextFormat(Qt::PlainText);
    readingStatus_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    readingStatus_->setWordWrap(true);

    // These names are the keys by which the buttons' frames, placeFooter() and syncFromState()
    // find the boxes; a name changed here must change there too.
    const std::pair<const char *, const char *> frames[] = {{"AdjCols", "Adjust columns"},
                                                            {"RotateFrame", "Rotate"},
                                                            {"Frame2", "Zoom"},
                                                            {"Frame3", "Go to top of column"},
                                                            {"Frame4", "Record"}};
    for (const auto &[name, caption] : frames) {
        auto *g = new QGroupBox(QLatin1String(caption), footFrame_);
        g->setObjectName(QLatin1String(name));
        g->setFocusPolicy(Qt::NoFocus);
        frames_.insert(QLatin1String(name), g);
    }
    for (int i = 0; i < 2; ++i) {
        adjColText_[i] = new QLabel(frames_.value(QStringLiteral("AdjCols")));
        adjColText_[i]->setObjectName(QStringLiteral("AdjColText%1").arg(i));
        adjColText_[i]->setFont(arial(6.75));
        const Place at = WindowLayout::AdjColText(i);
        adjColText_[i]->setGeometry(s.twips.toPixels(at.Left, at.Top, at.Width, at.Height));
    }
}

// Works in twips from the state's footer layout. It also reads the footer's present width, so
// layoutWindow() sizes the footer before it refreshes.
void Form1::placeFooter() {
    auto place = [this](QWidget *w, const Place &at) {
        w->setGeometry(s.twips.toPixels(at.Left, at.Top, at.Width, at.Height));
    };
    const FooterLayout &f = s.footer;
    place(footLabel_, f.FootLabel);
    place(dummyBox_, f.DummyBox);
    // In two rows the frames and buttons stand under FootLabel, from the left edge.
    const auto row = [this](Place at) {
        // A shift of 0 means one row. With a shift of 3000, a frame at Left 3500 moves to 500 and
        // down by the height of one row.
        if (footShiftLeft_ != 0) {
            at.Left -= footShiftLeft_;
            at.Top += WindowLayout::FootFrameHeight;
        }
        return at;
    };
    const std::pair<const char *, const Place *> places[] = {
        {"AdjCols", &f.AdjCols},      {"RotateFrame", &f.RotateFrame}, {"Frame2", &f.Frame2},
        {"Frame3", &f.Frame3},        {"Frame4", &f.Frame4},           {"ShowStats", &f.ShowStats},
        {"ExitButton", &f.ExitButton}};
    // A name without a widget is skipped, so a button missing from the command table does no harm
    // here.
    for (const auto &[name, at] : places)
        if (QWidget *w = frames_.value(QLatin1String(name)))
            place(w, row(*at));
    // The reading's status line: right of the Exit button, or right of FootLabel over two rows.
    const qint32 gap = 120;
    const Place exit = row(f.ExitButton);
    Place status =
        footShiftLeft_ != 0
            ? Place{f.FootLabel.Left + f.FootLabel.Width + gap, f.FootLabel.Top, 0, f.FootLabel.Height}
            : Place{exit.Left + exit.Width + gap, f.FootLabel.Top, 0, f.FootLabel.Height};
    // Takes what is left up to the footer's edge. In a footer 12000 wide with the status at 9000
    // that is 12000 - 9000 - 120 = 2880; at 9100 it would be -20, so it becomes 0.
    status.Width = std::max<qint32>(0, qRound(s.twips.fromPixelsX(footFrame_->width())) - status.Left - gap);
    place(readingStatus_, status);
}

// Copies from the state to the widgets and never back, so it can be repeated at will. A change
// made to a widget directly is lost at the next call.
void Form1::syncFromState() {
    const FormModel &m = s.form;
    setWindowTitle(m.Caption);

    placeFooter();
    frames_.value(QStringLiteral("AdjCols"))->setVisible(m.AdjColsVisible);
    for (int i = 0; i < 2; ++i) {
        adjColText_[i]->setText(m.AdjColText[i]);
        adjColText_[i]->setVisible(m.AdjColTextVisible[i]);
        adjColText_[i]->setEnabled(m.AdjColTextEnabled[i]);
    }

    // Every command's controls from the state; those of one nothing is bound to stay disabled.
    for (const Control &c : controls_) {
        const Command &cmd = *c.command;
        // Counts the entry, not its content: an empty function that was bound also enables the
        // controls.
        const bool bound = handlers_.count(cmd.id) > 0;
        const bool enabled = !cmd.enabled || cmd.enabled(s);
        // setChecked() raises toggled and not triggered, so bringing a tick up to date does not
        // run the command again.
        if (c.action) {
            c.action->setEnabled(bound && enabled);
            if (cmd.checked)
                c.action->setChecked(cmd.checked(s));
        }
        if (c.button) {
            // A button's own test, where it has one, takes the place of the command's test and is
            // not combined with it.
            c.button->setEnabled(bound && (cmd.button.enabled ? cmd.button.enabled(s) : enabled));
            if (cmd.button.visible)
                c.button->setVisible(cmd.button.visible(s));
        }
    }

    QString foot = s.box.FootLabel;
    // Lines in the state end in CR, while QLabel breaks at LF. The change is made on a copy.
    foot.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    footLabel_->setText(foot);
    readingStatus_->setText(s.reading.status);
    readingStatus_->setToolTip(s.reading.status);

    box_->show(s.box);
    // The viewport's rectangle is relative to the view and the box lives in the client area, so
    // the view's position is added: with the view at (10, 20), a viewport at (1, 1) becomes (11,
    // 21).
    box_->clipTo(im_->viewport()->geometry().translated(im_->pos()));
    const Transcription &model = s.model;
    // Lines count from 1. The range is tested before at() is called, and a line without an entry
    // number falls back to the captions shown in the box.
    if (model.CurrentLine >= 1 && model.CurrentLine <= model.LineCount &&
        model.at(model.CurrentLine).EntryNo > 0) {
        const TransLine &e = model.at(model.CurrentLine);
        box_->setEntry(QStringList{e.Surname, e.Forenames, e.ThirdCol, e.District, e.Volume, e.PageRef}.join(
            QLatin1Char(' ')));
    } else {
        box_->setEntry(s.box.NameBox.Caption + QLatin1Char(' ') + s.box.DistBox.Caption);
    }

    rdFrame_->setGeometry(s.twips.toPixels(m.RdFrameLeft, m.RdFrameTop, WindowLayout::RdFrameWidth,
                                           WindowLayout::RdFrameHeight));
    rdFrame_->setVisible(m.RdFrameVisible);
    // Brought to the front, as it shares its parent with the view and the box, which could cover
    // it.
    if (m.RdFrameVisible)
        rdFrame_->raise();

    // Hidden, the panel keeps its text and place.
    if (m.DiagFrameVisible)
        diag_->showText(m.DiagText, s.twips.fromPixelsX(frameGeometry().width()), im_->Top(), s.twips);
    else
        diag_->hide();
}

void Form1::layoutWindow() {
    // The client area as it stands for the window's size now, also while the window is hidden and
    // its own layout has not yet run.
    if (!isVisible() && layout()) {
        layout()->invalidate();
        layout()->activate();
    }
    const QSize client = client_->size();
    const qint32 clientWidth = qRound(s.twips.fromPixelsX(client.width()));
    const auto rows = WindowLayout::footerRows(s.footer, s.form.AdjColsVisible, clientWidth);
    // Kept for placeFooter(), which takes 0 to mean a single row.
    footShiftLeft_ = rows.rows > 1 ? rows.shiftLeft : 0;
    const auto p =
        WindowLayout::resize(clientWidth, qRound(s.twips.fromPixelsY(client.height())), rows.height);
    im_->Place(p.view.Left, p.view.Top, p.view.Width, p.view.Height);
    // Put into the state, because the refresh below places the notice from there.
    s.form.RdFrameLeft = p.RdFrameLeft;
    s.form.RdFrameTop = p.RdFrameTop;
    // The footer ends at the client area's foot, to the pixel, whatever the twips rounded to.
    const QRect foot =
        s.twips.toPixels(p.footFrame.Left, p.footFrame.Top, p.footFrame.Width, p.footFrame.Height);
    // Only the height of the converted rectangle is used. In a client area 700 pixels high a
    // footer of 95 starts at 605, leaving no gap below it.
    footFrame_->setGeometry(QRect(0, client.height() - foot.height(), client.width(), foot.height()));
    syncFromState();
    // Called last, when the view and the footer have their new places.
    if (onResize)
        onResize();
}

bool Form1::eventFilter(QObject *watched, QEvent *event) {
    const auto type = event->type();
    if (type == QEvent::KeyPress || type == QEvent::ShortcutOverride) {
        auto *w = qobject_cast<QWidget *>(watched);
        // Dialogs are windows of their own and an open menu is a popup, so both keep their keys.
        if (w && w->window() == this && isActiveWindow() && !QApplication::activePopupWidget()) {
            // Claiming the shortcut override keeps menu shortcuts from acting on the key as well.
            event->accept();
            // A press arrives as a shortcut override and then as a key press. Both are claimed,
            // but the handler runs on the second, so it is called once.
            if (type == QEvent::KeyPress && keyHandler) {
                auto *k = static_cast<QKeyEvent *>(event);
                handle([&] { keyHandler(k->key(), k->modifiers()); });
            }
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

void Form1::moveEvent(QMoveEvent *event) {
    QMainWindow::moveEvent(event);
    // The window manager's frame may come after the first fit, and be larger than was guessed.
    if (fitWhenFramed_ && ScreenFit::framed(*this))
        keepOnScreen();
}

void Form1::resizeEvent(QResizeEvent *event) {
    QMainWindow::resizeEvent(event);
    if (fitWhenFramed_ && ScreenFit::framed(*this))
        keepOnScreen();
    // A minimised window keeps its last layout; changeEvent() lays it out again when it is
    // restored.
    if (!isMinimized())
        layoutWindow();
}

void Form1::changeEvent(QEvent *event) {
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange) {
        if (isMinimized()) {
            if (onMinimised)
                onMinimised();
        } else {
            layoutWindow();
        }
    }
}

void Form1::closeEvent(QCloseEvent *event) {
    if (onClose)
        onClose();
    // Accepted whatever onClose did, so that hook can save or tidy up but cannot keep the window
    // open.
    event->accept();
}

void Form1::keepOnScreen() {
    const QScreen *sc = screen() ? screen() : QGuiApplication::primaryScreen();
    if (!sc)
        return;
    const QRect area = sc->availableGeometry();
    // Cleared before the resize and move below, whose events would otherwise call this method
    // again.
    if (ScreenFit::framed(*this))
        fitWhenFramed_ = false;
    const QMargins frame = ScreenFit::frameOf(*this);
    // The room inside the frame: an area of 1920 x 1040 with margins of 4 at the sides and bottom
    // and 30 on top leaves 1912 x 1006.
    const QSize room = area.size().shrunkBy(frame);
    // The least size is the client area's; the menu bar stands above it.
    const int menuHeight = menuBar()->isVisible() || !isVisible() ? menuBar()->sizeHint().height() : 0;
    const QSize clientRoom = room - QSize(0, menuHeight);
    const QSize least =
        WindowLayout::minimumWindow(WindowLayout::twoRowWidth(s.footer, s.form.AdjColsVisible),
                                    QSize(qFloor(s.twips.fromPixelsX(clientRoom.width())),
                                          qFloor(s.twips.fromPixelsY(clientRoom.height()))));
    // Held to the room available, so that on a small screen the least size cannot push the window
    // over the edge.
    setMinimumSize(
        (QSize(s.twips.toPixelsX(least.width()), s.twips.toPixelsY(least.height())) + QSize(0, menuHeight))
            .boundedTo(room));
    // The least size above still applies, but size and place are left to the window manager.
    if (isMaximized() || isFullScreen())
        return;
    // For a top-level window pos() includes the frame and size() does not, so the margins are
    // added here and taken off again before resizing.
    const QRect outer(pos(), size().grownBy(frame));
    const QRect fitted = WindowLayout::fitInto(outer, area);
    if (fitted.size() != outer.size())
        resize(fitted.size().shrunkBy(frame));
    if (fitted.topLeft() != outer.topLeft())
        move(fitted.topLeft());
}

void Form1::showEvent(QShowEvent *event) {
    QMainWindow::showEvent(event);
    // Each showing starts the fitting anew. If the frame is still unknown when the timer fires,
    // the next move or resize event tries again.
    fitWhenFramed_ = true;
    // The window manager's frame is known once the window shows.
    QTimer::singleShot(0, this, [this] { keepOnScreen(); });
}

void Form1::paintEvent(QPaintEvent *event) {
    QMainWindow::paintEvent(event);
    if (Form_Paint)
        Form_Paint();
}
