#pragma once

#include <QMainWindow>
#include <array>
#include <functional>
#include <vector>

struct RunState;
class ScanView;
class RecordBoxWidget;
class QAbstractButton;
class QAction;
class QGroupBox;
class QLabel;
class QLineEdit;

// The main window: the scan view, the floating record box and pause notice, the footer and the
// menu bar. It only shows RunState (syncFromState) and reports what the user does through the
// std::function members below, which the caller connects to the procedures. After every button,
// menu and mouse handler the keyboard focus goes back to the hidden DummyBox.
//
// Keys: while this window is active, every key press meant for it goes to keyHandler (Qt key code
// and modifiers) and nowhere else, so no control and no menu shortcut acts on it as well.
//
// Places: everything is placed in twips from the state (the footer from s.footer, the box from
// s.box); twips per pixel = 1440 / the screen's logical DPI, written to the state at construction.
class Form1 : public QMainWindow {
    Q_OBJECT
public:
    explicit Form1(RunState &s, QWidget *parent = nullptr);
    ~Form1() override;

    // Copies s.form, s.footer and s.box to the widgets: enabled flags, checks, captions, places,
    // the box's geometry, colour and labels, the pause notice.
    void syncFromState();
    void focusDummyBox();
    // Form_Resize's placing part: view, pause notice and footer from the window's outer size, then
    // onResize. Called by the resize event; the caller may call it after sizing the window.
    void layoutWindow();

    ScanView *view() const;
    RecordBoxWidget *recordBox() const;
    QWidget *clientArea() const; // the space of s.box.Left/Top and of the view's Left/Top
    QLineEdit *dummyBox() const;

    // Keys, resize, minimise, close and repaint.
    std::function<void(int key, Qt::KeyboardModifiers mods)> keyHandler;
    std::function<void()> onResize;    // after the view and the footer were placed
    std::function<void()> onMinimised; // the window was minimised (nothing was laid out)
    std::function<void()> onClose;     // the window is closing (Form_Unload)
    std::function<void()> Form_Paint;  // the window or the view repainted

    // Footer buttons.
    std::function<void()> NextRec_Click, PrevRec_Click;
    std::function<void(int index)> TopCol_Click; // 1..6
    std::function<void(int index)> AdjCol_Click; // 0..3
    std::function<void()> RotateLeft_Click, RotateRight_Click;
    std::function<void()> ZoomIn_Click, ZoomOut_Click;
    std::function<void()> ShowStats_Click, ExitButton_Click;

    // Menu items.
    std::function<void()> MenuNewScan_Click, MenuCalibrate_Click, MenuReloadSCAFile_Click;
    std::function<void()> MenuShowRptSurnames_Click, MenuShowStats_Click, MenuExit_Click;
    std::function<void(int index)> MenuBoxColour_Click; // 1..6
    std::function<void()> MenuZoomIn_Click, MenuZoomOut_Click;
    std::function<void()> MenuMagnifier_Click, MenuNegative_Click, menuMirror_Click;
    std::function<void()> MenuAntiAlias_Click, MenuSmoothing_Click;
    std::function<void()> MenuCommandsHelp_Click, MenuAboutImage_Click, MenuAbout_Click;

    // The record box and the view (twips; see RecordBoxWidget). Label: 0 NameBox, 1 DistBox, 2 NotesBox.
    std::function<void(int label, double x, double y)> Box_MouseDown;
    std::function<void(int label, double x, double y)> Box_DragDrop;
    std::function<void(double x, double y)> im_DragDrop; // relative to the view
    std::function<void(double x)> ResizeBox_MouseDown, ResizeBox_MouseMove, ResizeBox_MouseUp;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void buildMenus();
    void buildFooter();
    void placeFooter();
    // Runs a handler and gives the keys back to the window.
    void run(const std::function<void()> &f);
    QAction *addItem(QMenu *menu, const QString &name, const QString &caption,
                     const std::function<void()> &handler);

    RunState &s;
    QWidget *client_;
    ScanView *im_;
    RecordBoxWidget *box_;
    QLabel *rdFrame_;
    QWidget *footFrame_;
    QLabel *footLabel_;
    QLineEdit *dummyBox_;
    QGroupBox *adjCols_, *rotateFrame_, *frame2_, *frame3_, *frame4_;
    std::array<QLabel *, 2> adjColText_{};
    std::array<QAbstractButton *, 4> adjCol_{};
    std::array<QAbstractButton *, 7> topCol_{}; // 1..6
    QAbstractButton *zoomIn_, *zoomOut_, *showStats_, *exitButton_;
    QAction *menuCalibrate_, *menuShowRptSurnames_, *menuShowStats_;
    QAction *menuMagnifier_, *menuNegative_, *menuMirror_, *menuAntiAlias_, *menuSmoothing_;
    QAction *menuZoomIn_, *menuZoomOut_;
    std::array<QAction *, 7> menuBoxColour_{}; // 1..6
    // Controls whose work is connected later, found once; each stays disabled until it is.
    std::vector<std::pair<QObject *, const std::function<void()> *>> connectedLater_;
    int handling_ = 0; // inside a key, button or menu handler: the screen is brought up to date at its end
};
