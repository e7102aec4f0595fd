#pragma once

#include "commands/CommandId.h"

#include <QHash>
#include <QMainWindow>
#include <functional>
#include <unordered_map>

struct RunState;
class ScanView;
class RecordBoxWidget;
class DiagPanel;
class QLabel;
class EventRun;
class QLineEdit;
class QMenu;

// The main window: the scan view, the floating record box and pause notice, the footer and the
// menu bar, built from the command table (Commands::table). It only shows the RunState and reports what
// the user does.
//
// Events: every key, button, menu, mouse and scroll event runs through handle(), which hands it to
// the application's EventRun (its work, the refresh, the application's pending work, this window
// brought up to date once, the keyboard focus back on the hidden DummyBox).
//
// Keys: while this window is active, every key press meant for it goes to keyHandler (Qt key code
// and modifiers) and nowhere else, so no control and no menu shortcut acts on it as well.
//
// Places: everything is placed in twips from the state (the footer from s.footer, the box from
// s.box), converted with s.twips, which the window sets from the screen at construction.
class Form1 : public QMainWindow {
    Q_OBJECT
public:
    explicit Form1(RunState &s, QWidget *parent = nullptr);
    ~Form1() override;

    // What a command does when its menu item or button is used; the controls of a command nothing
    // is bound to stay disabled.
    void bind(CommandId id, std::function<void()> handler);
    // What is bound to the command; empty when nothing is.
    std::function<void()> handler(CommandId id) const;

    // Runs one event's work; see the class comment.
    void handle(const std::function<void()> &work);

    // Copies s.form, s.footer and s.box to the widgets: enabled flags, checks, captions, places,
    // the box's geometry, colour and labels, the pause notice.
    void syncFromState();
    void focusDummyBox();
    // Form_Resize's placing part: view, pause notice and footer from the client area's size, then
    // onResize. Called by the resize event; the caller may call it after sizing the window.
    void layoutWindow();
    // Keeps the window, its least size included, inside the available area of its screen: it is
    // moved, and shrunk where it is larger.
    void keepOnScreen();

    ScanView *view() const;
    RecordBoxWidget *recordBox() const;
    QWidget *clientArea() const; // the space of s.box.Left/Top and of the view's Left/Top
    QLineEdit *dummyBox() const;
    DiagPanel *diagPanel() const;

    EventRun *events = nullptr; // what runs and ends every event handled here

    // Keys, resize, minimise, close and repaint.
    std::function<void(int key, Qt::KeyboardModifiers mods)> keyHandler;
    std::function<void()> onResize;    // after the view and the footer were placed
    std::function<void()> onMinimised; // the window was minimised (nothing was laid out)
    std::function<void()> onClose;     // the window is closing (Form_Unload)
    std::function<void()> Form_Paint;  // the window or the view repainted
    std::function<void()> im_Scrolled; // the view's scroll position changed

    // The record box and the view (twips; see RecordBoxWidget). Label: 0 NameBox, 1 DistBox, 2 NotesBox.
    std::function<void(int label, double x, double y)> Box_MouseDown;
    std::function<void(int label, double x, double y)> Box_DragDrop;
    std::function<void(double x, double y)> im_DragDrop; // relative to the view
    std::function<void(double x)> ResizeBox_MouseDown, ResizeBox_MouseMove, ResizeBox_MouseUp;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void moveEvent(QMoveEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    struct Control;
    void buildFooter();
    void buildCommands();
    QMenu *menu(const QString &path);
    void placeFooter();
    void run(CommandId id);

    RunState &s;
    QWidget *client_;
    ScanView *im_;
    RecordBoxWidget *box_;
    QLabel *rdFrame_;
    DiagPanel *diag_;
    QWidget *footFrame_;
    QLabel *footLabel_;
    QLabel *readingStatus_; // the page reading's progress or outcome, where the footer has room
    QLineEdit *dummyBox_;
    QLabel *adjColText_[2];
    QHash<QString, QWidget *> frames_; // the footer's frames by name, FootFrame itself too
    QHash<QString, QMenu *> menus_;    // by path
    bool fitWhenFramed_ = false;       // shown, fitted to the screen again once its frame is known
    int footShiftLeft_ = 0;            // the footer's second row: twips its frames move left (0: one row)
    std::vector<Control> controls_;    // one per command with a menu item or a button, in table order
    std::unordered_map<CommandId, std::function<void()>> handlers_;
};
