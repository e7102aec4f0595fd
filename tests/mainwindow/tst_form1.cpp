/*
 * Checks the Form1 window against the RunState it is built on. Each test makes its own RunState
 * and Form1, so no test depends on another's leftovers. A test usually binds handlers, changes
 * fields of the state, lets the window catch up through syncFromState, handle or a resize, and
 * then reads the widgets it finds by object name. In the other direction it sends clicks, keys and
 * drags and records what the handlers receive. The state counts in twips, 15 to a pixel, so
 * expected rectangles go through pixels().
 */
#include "commands/CalibrationFlow.h"
#include "commands/Commands.h"
#include "desktop/ScanView.h"
#include "mainwindow/Form1.h"
#include "mainwindow/RecordBoxWidget.h"
#include "presentation/WindowLayout.h"
#include "state/RunState.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QScrollBar>
#include <QSignalSpy>
#include <QtTest>

namespace {

// Turns twips into pixels, rounding each of the four numbers on its own. The right edge is
// therefore rounded left plus rounded width: pixels(4400, 0, 100, 780) gives x 293, width 7 and
// height 52.
QRect pixels(int l, int t, int w, int h) {
    return QRect(qRound(l / 15.0), qRound(t / 15.0), qRound(w / 15.0), qRound(h / 15.0));
}

// Captions of a menu's items in order, "-" for a separator, "Caption >" for a submenu, "[x]" for a
// checked item and "(off)" for a disabled one.
QStringList items(QMenu *menu) {
    QStringList out;
    for (QAction *a : menu->actions()) {
        // The text is taken raw, so a mnemonic ampersand or a tab added to a caption would show up
        // here and fail the comparison.
        QString t = a->isSeparator() ? QStringLiteral("-") : a->text();
        if (a->menu())
            t += QStringLiteral(" >");
        if (a->isChecked())
            t += QStringLiteral(" [x]");
        if (!a->isEnabled())
            t += QStringLiteral(" (off)");
        out << t;
    }
    return out;
}

// Every command bound to a handler that does nothing: without one a control stays disabled.
void connectAll(Form1 &w) {
    // Separators stand in the command table as well but have nothing to run, so they are passed
    // over.
    for (const Command &c : Commands::table())
        if (!c.isSeparator())
            w.bind(c.id, [] {});
    // The sync comes after the bindings, so that the controls are enabled or disabled with the
    // handlers already in place.
    w.syncFromState();
}

// Finds a menu of the menu bar by its exact title. The result is null when no title matches or
// when the matching action opens no menu.
QMenu *topMenu(Form1 &w, const QString &title) {
    for (QAction *a : w.menuBar()->actions())
        if (a->text() == title)
            return a->menu();
    return nullptr;
}

} // namespace

// Qt Test runs the private slots in the order they are declared, initTestCase once before the
// others. A slot whose name ends in _data fills the rows for the slot of the same name, which then
// runs once for each row with a fresh window.
class TestForm1 : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void menusAsDesigned();
    void footerAsDesigned_data();
    void footerAsDesigned();
    void footerFitsTheSmallestWindow();
    void footerFollowsArrangedLayout();
    void syncShowsTheBox();
    void longInstructionShowsWhole();
    void keyPressReachesHandlerOnce_data();
    void keyPressReachesHandlerOnce();
    void buttonClickCallsBackAndKeepsFocus_data();
    void buttonClickCallsBackAndKeepsFocus();
    void menuItemCallsBackAndKeepsFocus();
    void resizePlacesViewAndFooter();
    void narrowWindowWrapsTheFooter();
    void statusLineGetsItsRoom_data();
    void statusLineGetsItsRoom();
    void boxClippedToTheView();
    void boxMouseReportsTwips();
    void unconnectedControlsStayDisabled();
};

void TestForm1::initTestCase() {
    // Moves the writable locations of QStandardPaths to test directories before the first window
    // is made, so that files kept there do not mix with the user's own.
    QStandardPaths::setTestModeEnabled(true);
}

void TestForm1::menusAsDesigned() {
    RunState s;
    Form1 w(s);
    connectAll(w);
    QStringList titles;
    for (QAction *a : w.menuBar()->actions())
        titles << a->text();
    // A failed QCOMPARE leaves the test function, so the topMenu lookups below run only once the
    // three titles are known to be there.
    QCOMPARE(titles, (QStringList{"Options", "Image Options", "Help"}));

    QMenu *options = topMenu(w, "Options");
    // connectAll has given every command a handler, so an "(off)" here comes from the fresh
    // RunState and not from a command without a handler.
    QCOMPARE(items(options),
             (QStringList{"Load new scan", "-", "Re-calibrate (off)", "Reload transcription file",
                          "Next changed entry (off)", "Next doubtful entry (off)",
                          "Previous doubtful entry (off)", "-", "Show repeated surnames (off)",
                          "Show statistics (off)", "-", "Text box colour >", "-", "Exit"}));
    QMenu *colours = options->findChild<QMenu *>("MenuTextBoxColour");
    // findChild gives null when nothing has that object name, and items() would dereference it.
    QVERIFY(colours);
    // The one checked colour follows BoxColourIndex in the state; menuItemCallsBackAndKeepsFocus
    // moves the mark to the sixth entry.
    QCOMPARE(items(colours), (QStringList{"Orange [x]", "Grey", "Mauve", "Blue", "Green", "Brown"}));

    QMenu *image = topMenu(w, "Image Options");
    QCOMPARE(items(image), (QStringList{"Zoom >", "-", "Magnifier", "Negative", "Mirror image",
                                        "Anti alias [x]", "Smoothing [x]", "-", "Adjust image ...",
                                        "Auto levels", "Brightness, contrast, gamma >"}));
    QCOMPARE(items(image->findChild<QMenu *>("MenuAdjust")),
             (QStringList{"Brightness down", "Brightness up", "Contrast down", "Contrast up", "Gamma down",
                          "Gamma up", "-", "Reset"}));
    QCOMPARE(w.findChild<QAction *>("MenuBrightnessDown")->shortcut(), QKeySequence(Qt::Key_F5));
    QCOMPARE(w.findChild<QAction *>("MenuGammaUp")->shortcut(), QKeySequence(Qt::Key_F10));
    // The zoom captions spell out their keys as plain text, while the shortcut is a separate
    // property of the action. A change of key has to be made in both, and here in both
    // expectations.
    QCOMPARE(items(image->findChild<QMenu *>("MenuZoom")), (QStringList{"Zoom in (F11)", "Zoom out (F12)"}));
    QCOMPARE(w.findChild<QAction *>("MenuZoomIn")->shortcut(), QKeySequence(Qt::Key_F11));
    QCOMPARE(w.findChild<QAction *>("MenuZoomOut")->shortcut(), QKeySequence(Qt::Key_F12));

    QCOMPARE(items(topMenu(w, "Help")),
             (QStringList{"Commands help ...", "Image properties ...", "About Scanproof ..."}));
}

void TestForm1::footerAsDesigned_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QRect>("place"); // pixels inside its parent at 96 DPI, from the layout
    // Expected with all handlers bound and a fresh RunState, so a false row is a control that the
    // state itself switches off at the start.
    QTest::addColumn<bool>("enabled");
    // The places are taken from a default FooterLayout and the WindowLayout functions, not written
    // out as numbers. A changed design moves the expectation with it; what the test proves is that
    // the widgets follow the layout.
    const FooterLayout f;
    const auto px = [](const Place &p) { return pixels(p.Left, p.Top, p.Width, p.Height); };
    QTest::newRow("AdjCols") << "AdjCols"
                             << "Adjust columns" << px(f.AdjCols) << true;
    QTest::newRow("RotateFrame") << "RotateFrame"
                                 << "Rotate" << px(f.RotateFrame) << true;
    QTest::newRow("Frame2") << "Frame2"
                            << "Zoom" << px(f.Frame2) << true;
    QTest::newRow("Frame3") << "Frame3"
                            << "Go to top of column" << px(f.Frame3) << true;
    QTest::newRow("Frame4") << "Frame4"
                            << "Record" << px(f.Frame4) << true;
    QTest::newRow("ShowStats") << "ShowStats"
                               << "Show statistics" << px(f.ShowStats) << false;
    QTest::newRow("ExitButton") << "ExitButton"
                                << "Exit" << px(f.ExitButton) << true;
    QTest::newRow("AdjCol0") << "AdjCol0"
                             << "<" << px(WindowLayout::AdjCol(0)) << false;
    QTest::newRow("AdjCol3") << "AdjCol3"
                             << ">" << px(WindowLayout::AdjCol(3)) << false;
    QTest::newRow("RotateRight") << "RotateRight"
                                 << "R" << px(WindowLayout::RotateRight()) << true;
    QTest::newRow("ZoomIn") << "ZoomIn"
                            << "In (F11)" << px(WindowLayout::ZoomIn()) << true;
    QTest::newRow("ZoomOut") << "ZoomOut"
                             << "Out (F12)" << px(WindowLayout::ZoomOut()) << true;
    QTest::newRow("TopCol1") << "TopCol1"
                             << "1" << px(WindowLayout::TopCol(1)) << false;
    QTest::newRow("TopCol6") << "TopCol6"
                             << "6" << px(WindowLayout::TopCol(6)) << false;
    QTest::newRow("PrevRec") << "PrevRec"
                             << "Prev" << px(WindowLayout::PrevRec()) << true;
    QTest::newRow("NextRec") << "NextRec"
                             << "Next" << px(WindowLayout::NextRec()) << true;
}

void TestForm1::footerAsDesigned() {
    QFETCH(QString, name);
    QFETCH(QString, caption);
    QFETCH(QRect, place);
    QFETCH(bool, enabled);
    RunState s;
    Form1 w(s);
    connectAll(w);
    // The expected rectangles divide by 15, which is right only at 96 DPI (1440 twips to the inch
    // / 96 = 15). On another display setting this fails first and says why.
    QCOMPARE(s.twips.PerPixelX, 15.0);
    QWidget *c = w.findChild<QWidget *>(name);
    QVERIFY(c);
    // Buttons carry their caption as text. The frames are read through the property system under
    // "title", so the test does not depend on their class.
    if (auto *b = qobject_cast<QAbstractButton *>(c))
        QCOMPARE(b->text(), caption);
    else
        QCOMPARE(c->property("title").toString(), caption);
    // geometry() is relative to the parent, so a button is checked against its place inside its
    // frame, and a frame against its place in the footer.
    QCOMPARE(c->geometry(), place);
    QCOMPARE(c->isEnabled(), enabled);
}

void TestForm1::footerFitsTheSmallestWindow() {
    RunState s;
    Form1 w(s);
    connectAll(w);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    w.resize(200, 100); // held at the window's minimum
    QTRY_VERIFY(w.width() >= w.minimumWidth());
    QWidget *exit = w.findChild<QWidget *>("ExitButton");
    // The point one pixel past the button's right side is mapped into the window, so it may equal
    // the window's width but not exceed it.
    QVERIFY(exit->mapTo(&w, QPoint(exit->width(), 0)).x() <= w.width());
    QVERIFY(w.view()->height() > 0);
    // The captions of the "Adjust columns" buttons stand level with them.
    for (const auto &[label, button] :
         {std::pair{"AdjColText0", "AdjCol1"}, std::pair{"AdjColText1", "AdjCol3"}})
        QCOMPARE(w.findChild<QWidget *>(label)->geometry().center().y(),
                 w.findChild<QWidget *>(button)->geometry().center().y());
}

void TestForm1::footerFollowsArrangedLayout() {
    RunState s;
    Form1 w(s);
    connectAll(w);
    // This changes only the numbers in the state. No widget moves until the sync that follows.
    WindowLayout::ArrangeFooter(s.footer, false);
    w.syncFromState();
    QCOMPARE(w.findChild<QWidget *>("RotateFrame")->x(), qRound(s.footer.RotateFrame.Left / 15.0));
    // With false passed, the "Adjust columns" frame is hidden and the Rotate frame starts at the
    // left edge that frame had, so no gap stays open.
    QCOMPARE(w.findChild<QWidget *>("RotateFrame")->x(), w.findChild<QWidget *>("AdjCols")->x());
    QCOMPARE(w.findChild<QWidget *>("ExitButton")->x(), qRound(s.footer.ExitButton.Left / 15.0));
    QVERIFY(w.findChild<QWidget *>("AdjCols")->isHidden());
}

void TestForm1::syncShowsTheBox() {
    RunState s;
    Form1 w(s);
    connectAll(w);
    w.show();
    s.box.Visible = true;
    s.box.Left = 1500;
    s.box.Top = 3000;
    s.box.Width = 4500;
    s.box.Height = 780;
    s.box.BackColor = QColor(192, 158, 103);
    // The numbers are left, top, width and height in twips inside the box, followed by the text
    // and the point size. The parts fill the box exactly: 2250 + 2150 = 4400, where the resize
    // handle begins, and 4400 + 100 = 4500, the box's width.
    s.box.NameBox = {0, 0, 2250, 300, "SMITH  John", 12, true};
    s.box.DistBox = {2250, 0, 2150, 300, "Leeds 9b 123", 12, true};
    s.box.NotesBox = {0, 300, 4400, 480, "first\rsecond", 8.25, true};
    s.box.ResizeBox = {4400, 0, 100, 780, "", 8.25, true};
    s.form.RdFrameVisible = true;
    s.form.RdFrameLeft = 1500;
    // The resume notice sits directly under the box: top 3000 + height 780 = 3780.
    s.form.RdFrameTop = 3780;
    w.syncFromState();

    RecordBoxWidget *box = w.recordBox();
    QVERIFY(box->isVisible());
    QCOMPARE(box->geometry(), pixels(1500, 3000, 4500, 780));
    QCOMPARE(box->palette().color(QPalette::Window), QColor(192, 158, 103));
    for (int i = 0; i < 3; ++i)
        QCOMPARE(box->label(i)->palette().color(QPalette::Window), QColor(192, 158, 103));
    QCOMPARE(box->label(RecordBoxWidget::NameBox)->text(), QString("SMITH  John"));
    QCOMPARE(box->label(RecordBoxWidget::NameBox)->font().pointSizeF(), 12.0);
    QVERIFY(box->label(RecordBoxWidget::NameBox)->font().bold());
    QCOMPARE(box->label(RecordBoxWidget::DistBox)->geometry(), pixels(2250, 0, 2150, 300));
    // The state separates lines with a carriage return, and the label must get a newline in its
    // place to break there. Both lines are short enough for the label, so word wrap stays off.
    QCOMPARE(box->label(RecordBoxWidget::NotesBox)->text(), QString("first\nsecond"));
    QVERIFY(!box->label(RecordBoxWidget::NotesBox)->wordWrap());
    QCOMPARE(box->resizeHandle()->geometry(), pixels(4400, 0, 100, 780));

    auto *rd = w.findChild<QLabel *>("RdFrame");
    QVERIFY(rd->isVisible());
    QCOMPARE(rd->text(), QString("Press any key to resume"));
    // The test sets only the left and top of this notice. Its size comes out as 2760 x 300 twips,
    // that is 184 x 20 pixels.
    QCOMPARE(rd->geometry(), pixels(1500, 3780, 2760, 300));
    QCOMPARE(rd->palette().color(QPalette::Window), QColor(255, 255, 0));

    s.box.Visible = false;
    s.form.RdFrameVisible = false;
    w.syncFromState();
    QVERIFY(box->isHidden());
    QVERIFY(rd->isHidden());
}

void TestForm1::longInstructionShowsWhole() {
    // The first calibration instruction in a box as narrow as a three-column page gives it.
    RunState s;
    // No handlers are bound here: the box is shown from the state alone.
    Form1 w(s);
    w.show();
    const QString instruction = CalibrationFlow::firstEntryInstruction(s.layout);
    s.box.Visible = true;
    s.box.Left = 1500;
    s.box.Top = 3000;
    // In pixels the box is 267 wide and the notes label 260, with 50 of height for the notes (750
    // / 15). The instruction has to wrap to be readable there.
    s.box.Width = 4000;
    s.box.Height = 1050;
    s.box.NameBox = {0, 0, 2000, 300, "SMITH  John", 10, true};
    s.box.NotesBox = {0, 300, 3900, 750, instruction + "\r ", 8.25, true};
    w.syncFromState();
    QLabel *notes = w.recordBox()->label(RecordBoxWidget::NotesBox);
    // Every word is drawn inside the label, and the label inside the box.
    const QRect needed =
        QFontMetrics(notes->font())
            .boundingRect(QRect(0, 0, notes->width(), 100000), Qt::TextWordWrap, notes->text());
    QVERIFY(notes->wordWrap());
    QVERIFY(needed.width() <= notes->width());
    QVERIFY(needed.height() <= notes->height());
    // QRect::bottom() is the last row inside the rectangle, so it must be strictly less than the
    // box's height.
    QVERIFY(notes->geometry().bottom() < w.recordBox()->height());
    QVERIFY(notes->text().contains("then press the ENTER key"));
    // The box still stands where the state puts it.
    QCOMPARE(w.recordBox()->geometry().topLeft(), pixels(1500, 3000, 0, 0).topLeft());
    // A short note keeps the designed height.
    s.box.Height = 600;
    // The same label is used again with a short text, which shows that wrapping and height are
    // worked out anew at each sync. Room made for the long instruction must not stay behind: 300 +
    // 300 = 600 twips, or 40 pixels.
    s.box.NotesBox = {0, 300, 3900, 300, "note\r ", 8.25, true};
    w.syncFromState();
    QVERIFY(!notes->wordWrap());
    QCOMPARE(w.recordBox()->height(), qRound(600 / 15.0));
}

void TestForm1::keyPressReachesHandlerOnce_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("mods");
    // Chooses the widget that receives the key, the dummy box or the window itself. The handler
    // must hear of it once either way.
    QTest::addColumn<bool>("toDummyBox");
    QTest::newRow("F11, a menu shortcut") << int(Qt::Key_F11) << Qt::KeyboardModifiers() << true;
    QTest::newRow("R, a menu shortcut") << int(Qt::Key_R) << Qt::KeyboardModifiers() << true;
    QTest::newRow("ALT+Right") << int(Qt::Key_Right) << Qt::KeyboardModifiers(Qt::AltModifier) << true;
    // Qt would normally use Tab to move the focus to the next control. Here it has to arrive as an
    // ordinary key, with the focus left where it was.
    QTest::newRow("Tab stays") << int(Qt::Key_Tab) << Qt::KeyboardModifiers() << true;
    QTest::newRow("Enter to the window") << int(Qt::Key_Return) << Qt::KeyboardModifiers() << false;
}

void TestForm1::keyPressReachesHandlerOnce() {
    QFETCH(int, key);
    QFETCH(Qt::KeyboardModifiers, mods);
    QFETCH(bool, toDummyBox);
    RunState s;
    Form1 w(s);
    connectAll(w);
    QList<QPair<int, Qt::KeyboardModifiers>> keys;
    int menuRuns = 0;
    w.keyHandler = [&](int k, Qt::KeyboardModifiers m) { keys.append({k, m}); };
    // Replaces the empty handlers from connectAll with a counter for the commands behind the F11
    // and R shortcuts. If a key ran its menu item as well as the key handler, the count would show
    // it.
    for (CommandId id : {CommandId::ZoomIn, CommandId::Reload})
        w.bind(id, [&] { ++menuRuns; });
    w.show();
    w.activateWindow();
    // Focus and shortcuts work only in the active window, so the key is not sent before the window
    // has become active.
    QVERIFY(QTest::qWaitForWindowActive(&w));
    w.focusDummyBox();
    QTest::keyClick(toDummyBox ? static_cast<QWidget *>(w.dummyBox()) : &w, Qt::Key(key), mods);
    // A modifier's own key press comes first, as a key of its own.
    if (mods & Qt::AltModifier)
        QCOMPARE(keys.takeFirst().first, int(Qt::Key_Alt));
    QCOMPARE(keys.size(), 1);
    QCOMPARE(keys.first().first, key);
    QCOMPARE(keys.first().second, mods);
    QCOMPARE(menuRuns, 0);
    QCOMPARE(w.focusWidget(), w.dummyBox());
    // A letter such as R must be consumed by the key handler and not typed into the dummy box.
    // Blanks are allowed there, hence the trim.
    QVERIFY(w.dummyBox()->text().trimmed().isEmpty());
}

void TestForm1::buttonClickCallsBackAndKeepsFocus_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("expected");
    QTest::newRow("Next") << "NextRec"
                          << "next";
    QTest::newRow("Prev") << "PrevRec"
                          << "prev";
    QTest::newRow("TopCol 3") << "TopCol3"
                              << "top 3";
    QTest::newRow("AdjCol 2") << "AdjCol2"
                              << "adj 2";
    QTest::newRow("Rotate left") << "RotateLeft"
                                 << "rotate L";
    QTest::newRow("Zoom out") << "ZoomOut"
                              << "zoom out";
    QTest::newRow("Show statistics") << "ShowStats"
                                     << "stats";
    QTest::newRow("Exit") << "ExitButton"
                          << "exit";
}

void TestForm1::buttonClickCallsBackAndKeepsFocus() {
    QFETCH(QString, name);
    QFETCH(QString, expected);
    RunState s;
    // The column buttons and the statistics button are off in a fresh state, and a disabled button
    // swallows its click. They are switched on before connectAll syncs the window.
    s.form.TopColEnabled.fill(true);
    s.form.AdjColsVisible = true;
    s.form.AdjColVisible.fill(true);
    s.form.AdjColEnabled.fill(true);
    s.form.ShowStatsEnabled = true;
    Form1 w(s);
    connectAll(w);
    QStringList calls;
    // Each handler writes its own word. Comparing the whole list then catches a click that reaches
    // the wrong command as well as one reported twice.
    w.bind(CommandId::NextRec, [&] { calls << "next"; });
    w.bind(CommandId::PrevRec, [&] { calls << "prev"; });
    w.bind(CommandId::TopCol3, [&] { calls << "top 3"; });
    w.bind(CommandId::AdjCol2, [&] { calls << "adj 2"; });
    w.bind(CommandId::RotateLeft, [&] { calls << "rotate L"; });
    w.bind(CommandId::ZoomOut, [&] { calls << "zoom out"; });
    w.bind(CommandId::ShowStats, [&] { calls << "stats"; });
    w.bind(CommandId::Exit, [&] { calls << "exit"; });
    w.show();
    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    auto *b = w.findChild<QAbstractButton *>(name);
    QVERIFY(b && b->isEnabled());
    QTest::mouseClick(b, Qt::LeftButton);
    QCOMPARE(calls, QStringList{expected});
    // Clicking must not leave the focus on the button, because later keys are expected at the
    // dummy box.
    QCOMPARE(w.focusWidget(), w.dummyBox());
}

void TestForm1::menuItemCallsBackAndKeepsFocus() {
    RunState s;
    Form1 w(s);
    connectAll(w);
    QList<int> colours;
    int negatives = 0;
    // Relies on the six colour commands having consecutive ids: i = 6 gives BoxColour1 + 5. The
    // lambda copies i, since the loop variable is gone by the time the handler runs.
    for (int i = 1; i <= 6; ++i)
        w.bind(CommandId(int(CommandId::BoxColour1) + i - 1), [&, i] {
            colours << i;
            // The handler changes only the state. The test makes no sync of its own, so the check
            // mark seen below proves that the window syncs itself after running a command.
            s.form.BoxColourIndex = i;
        });
    w.bind(CommandId::Negative, [&] { ++negatives; }); // leaves the state's check alone
    w.show();
    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    w.findChild<QAction *>("MenuBoxColour6")->trigger();
    QCOMPARE(colours, QList<int>{6});
    QVERIFY(w.findChild<QAction *>("MenuBoxColour6")->isChecked());
    QVERIFY(!w.findChild<QAction *>("MenuBoxColour1")->isChecked());
    // The check mark shows the state, not the click.
    w.findChild<QAction *>("MenuNegative")->trigger();
    QCOMPARE(negatives, 1);
    // Triggering a checkable action flips its mark by itself. The handler left the state alone, so
    // the window has to put the mark back.
    QVERIFY(!w.findChild<QAction *>("MenuNegative")->isChecked());
    QCOMPARE(w.focusWidget(), w.dummyBox());
}

void TestForm1::resizePlacesViewAndFooter() {
    RunState s;
    Form1 w(s);
    connectAll(w);
    int resized = 0;
    w.onResize = [&] { ++resized; };
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    w.resize(1200, 600);
    QTRY_VERIFY(resized > 0);
    QTRY_COMPARE(w.width(), 1200);
    // Placed on the client area: the footer along its foot, no band under it, the view above.
    const QSize client = w.clientArea()->size();
    QWidget *foot = w.findChild<QWidget *>("FootFrame");
    QCOMPARE(foot->geometry(), QRect(0, client.height() - 41, client.width(), 41));
    // In twips: the client height less the footer's 615 (41 pixels) and a gap of 10 above and 10
    // below the view. With a client height of 578 this is 8670 - 635 = 8035, which rounds to 536
    // pixels.
    const int viewH = client.height() * 15 - 615 - 10 - 10;
    QCOMPARE(w.view()->geometry(), pixels(15, 10, client.width() * 15 - 30, viewH));
    // The resize also writes to the state: the resume notice is given the same top left corner as
    // the view, 15 and 10 twips.
    QCOMPARE(s.form.RdFrameLeft, 15);
    QCOMPARE(s.form.RdFrameTop, 10);
}

// Narrower than the footer and the status line's room, the window keeps it whole in two rows: the
// status line's place above, the frames and buttons under it from the left edge, and the view
// gives up the room for them.
void TestForm1::narrowWindowWrapsTheFooter() {
    RunState s;
    s.form.AdjColsVisible = true;
    Form1 w(s);
    connectAll(w);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    // Lifts the window's own least size, which could otherwise hold it wider than the 700 pixels
    // asked for.
    w.setMinimumSize(0, 0);
    w.resize(700, 500);
    QTRY_COMPARE(w.width(), 700);
    const QSize client = w.clientArea()->size();
    // Two footer rows of 615 twips come off the view's height, matching the 82 pixels checked
    // below.
    const int viewH = client.height() * 15 - 2 * 615 - 10 - 10;
    QCOMPARE(w.view()->geometry(), pixels(15, 10, client.width() * 15 - 30, viewH));
    QWidget *foot = w.findChild<QWidget *>("FootFrame");
    QCOMPARE(foot->height(), 82);
    QCOMPARE(foot->geometry().bottom(), client.height() - 1);
    const QRect label = w.findChild<QWidget *>("FootLabel")->geometry();
    const QRect adjust = w.findChild<QWidget *>("AdjCols")->geometry();
    // The frames start at the left edge of the second row, one row height of 41 pixels down.
    QCOMPARE(adjust.topLeft(), QPoint(0, 41));
    QVERIFY(!adjust.intersects(label));
    for (const char *name : {"Frame4", "ShowStats", "ExitButton"}) {
        const QRect r = w.findChild<QWidget *>(name)->geometry();
        QVERIFY2(r.right() < w.clientArea()->width() && r.bottom() < foot->height(), name);
    }
    // Wide enough for the footer and the status line's least room: one row.
    w.resize(1200, 500);
    QTRY_COMPARE(foot->height(), 41);
    // Back in one row, the frame returns to its designed left edge: 4040 / 15 = 269.33, so pixel
    // 269.
    QCOMPARE(w.findChild<QWidget *>("AdjCols")->geometry().topLeft(), pixels(4040, 0, 0, 0).topLeft());
}

// The footer keeps its rows, and the view its height, when the page reading's status line comes and
// goes: at the designed width the line has its place beside "Line .. of .." from the start, and in
// a window with room, beside the Exit button.
void TestForm1::statusLineGetsItsRoom_data() {
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("footHeight");
    QTest::newRow("designed width") << 1000 << 82;
    QTest::newRow("wide") << 1200 << 41;
}

void TestForm1::statusLineGetsItsRoom() {
    QFETCH(int, width);
    QFETCH(int, footHeight);
    RunState s;
    Form1 w(s);
    connectAll(w);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    w.resize(width, 600);
    QTRY_COMPARE(w.width(), width);
    QWidget *foot = w.findChild<QWidget *>("FootFrame");
    QCOMPARE(foot->height(), footHeight);
    // The view's place before any status text is the reference. Each text in turn, and the empty
    // one that takes the line away, must leave it unchanged.
    const QRect view = w.view()->geometry();
    auto *status = w.findChild<QLabel *>("ReadingStatus");
    for (const char *text : {"Reading the page: 10 of 375 entries",
                             "Page read: 375 entries, 12 doubtful (D: next, SHIFT+D: previous)", ""}) {
        s.reading.status = QLatin1String(text);
        // Setting the text alters only the state, and handle is what makes the window take it up.
        // Running the pending events then lets a delayed layout finish before the sizes are read.
        w.handle({});
        QCoreApplication::processEvents();
        QCOMPARE(foot->height(), footHeight);
        QCOMPARE(w.view()->geometry(), view);
        QVERIFY(!status->geometry().intersects(w.findChild<QWidget *>("FootLabel")->geometry()));
        QVERIFY(!status->geometry().intersects(w.findChild<QWidget *>("ExitButton")->geometry()));
        QVERIFY(status->width() >= WindowLayout::StatusLeastWidth / 15);
        // The height the text needs when wrapped to the label's width must not exceed the label's
        // height. On failure the message gives the label's size.
        QVERIFY2(status->heightForWidth(status->width()) <= status->height(),
                 qPrintable(QStringLiteral("%1 x %2").arg(status->width()).arg(status->height())));
    }
}

// The box is shown only where it lies over the scan view's viewport: not over the view's scroll
// bars, nor over the footer and its "Line .. of .." text.
void TestForm1::boxClippedToTheView() {
    RunState s;
    Form1 w(s);
    connectAll(w);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    w.resize(1000, 400);
    QTRY_COMPARE(w.width(), 1000);
    // The spy is set up before the file is named, so a load that finishes quickly is still
    // recorded.
    QSignalSpy loaded(w.view(), &ScanView::loadFinished);
    w.view()->setFileName(QStringLiteral(SCANPROOF_SAMPLES "/1866B3-0244.jpg"));
    QVERIFY(loaded.wait(20000));
    w.view()->SetZoom(1.0);
    QTRY_VERIFY(w.view()->verticalScrollBar()->isVisible());
    s.box.FootLabel = QStringLiteral(" Line 4 of 40,  VRX entry 4 of 38\r  GARDNER, Sarah");
    // A strong magenta, so that the box's pixels can be told from the scan and the footer by
    // colour alone.
    s.box.BackColor = QColor(255, 0, 255);
    s.box.Visible = true;
    // The viewport's geometry is relative to the view. Adding the view's position brings it into
    // the coordinates in which the box is placed.
    const QRect viewport = w.view()->viewport()->geometry().translated(w.view()->pos());
    // Across the view's right edge and down over the footer.
    s.box.Left = qRound(s.twips.fromPixelsX(viewport.right() - 100));
    s.box.Top = qRound(s.twips.fromPixelsY(viewport.bottom() - 10));
    // 4000 x 1500 twips are 267 x 100 pixels. Starting 100 pixels from the viewport's right edge
    // and 10 from its bottom, the box runs well past both.
    s.box.Width = 4000;
    s.box.Height = 1500;
    s.box.NameBox = BoxLabel{0, 0, 2000, 300, QStringLiteral("GARDNER, Sarah"), 9.75, true};
    w.syncFromState();
    QRect shown = w.recordBox()->geometry();
    // The box keeps its full geometry even where it is not shown, so its rectangle alone cannot
    // prove the clipping. The drawn pixels have to be examined.
    QVERIFY(shown.right() > viewport.right() && shown.bottom() > viewport.bottom());
    const QImage shot = w.clientArea()->grab().toImage();
    const auto boxColoured = [&](int x, int y) {
        // On a scaled screen the grabbed image has more pixels than the widget has units, so the
        // coordinates are multiplied by the image's pixel ratio.
        return shot.pixelColor(qRound(x * shot.devicePixelRatio()), qRound(y * shot.devicePixelRatio())) ==
               s.box.BackColor;
    };
    int inside = 0, outside = 0;
    // The box reaches below the client area, where the picture has no pixels, so the loops stop at
    // the client area's edges.
    for (int y = shown.top(); y <= shown.bottom() && y < w.clientArea()->height(); ++y)
        for (int x = shown.left(); x <= shown.right() && x < w.clientArea()->width(); ++x)
            if (boxColoured(x, y))
                ++(viewport.contains(x, y) ? inside : outside);
    // Without this, a box that was not drawn at all would pass the check for no pixels outside.
    QVERIFY(inside > 0);
    QCOMPARE(outside, 0);
    // Wholly inside: nothing is cut. A cut entry shows whole in the box's tooltip.
    s.box.Left = 300;
    s.box.Top = 300;
    s.box.WholeEntry = QStringLiteral("GARDNER, Sa?ah  Dewsbury  9b  673");
    w.syncFromState();
    // In Qt an empty mask means that the widget is not clipped, so the mask set for the earlier
    // position must have been removed.
    QVERIFY(w.recordBox()->mask().isEmpty());
    QCOMPARE(w.recordBox()->toolTip(), s.box.WholeEntry);
}

void TestForm1::boxMouseReportsTwips() {
    RunState s;
    s.box.Visible = true;
    s.box.Width = 3000;
    s.box.Height = 300;
    s.box.NameBox = {0, 0, 1500, 300, "A", 10, true};
    s.box.DistBox = {1500, 0, 1400, 300, "B", 10, true};
    s.box.ResizeBox = {2900, 0, 100, 300, "", 8.25, true};
    Form1 w(s);
    connectAll(w);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QList<QVariantList> calls;
    // The label handlers receive the label's index and a position in twips; the handlers of the
    // resize handle receive only x. Everything goes into one list, so order and number are checked
    // too.
    w.Box_MouseDown = [&](int l, double x, double y) { calls << QVariantList{"down", l, x, y}; };
    w.Box_DragDrop = [&](int l, double x, double y) { calls << QVariantList{"drop", l, x, y}; };
    w.ResizeBox_MouseDown = [&](double x) { calls << QVariantList{"rdown", x}; };
    w.ResizeBox_MouseMove = [&](double x) { calls << QVariantList{"rmove", x}; };
    w.ResizeBox_MouseUp = [&](double x) { calls << QVariantList{"rup", x}; };

    QLabel *dist = w.recordBox()->label(RecordBoxWidget::DistBox);
    QTest::mousePress(dist, Qt::LeftButton, {}, QPoint(10, 4));
    QTest::mouseRelease(dist, Qt::LeftButton, {}, QPoint(10, 4));
    // Index 1 is the DistBox. The position is counted from that label's own corner, not the box's:
    // 10 x 15 = 150 and 4 x 15 = 60.
    QCOMPARE(calls.value(0), (QVariantList{"down", 1, 150.0, 60.0}));
    QCOMPARE(w.focusWidget(), w.dummyBox());

    QMimeData mime;
    // The drag is recognised by its MIME type alone; its data is left empty.
    mime.setData(RecordBoxWidget::MimeType, QByteArray());
    QDragEnterEvent enter(QPoint(20, 8), Qt::MoveAction, &mime, Qt::LeftButton, {});
    QApplication::sendEvent(dist, &enter);
    QVERIFY(enter.isAccepted());
    QDropEvent drop(QPointF(20, 8), Qt::MoveAction, &mime, Qt::LeftButton, {});
    QApplication::sendEvent(dist, &drop);
    QCOMPARE(calls.value(1), (QVariantList{"drop", 1, 300.0, 120.0}));
    QMimeData other;
    other.setText("not a box");
    QDropEvent stranger(QPointF(20, 8), Qt::MoveAction, &other, Qt::LeftButton, {});
    QApplication::sendEvent(dist, &stranger);
    // The foreign drop added nothing, and neither did the release after the press: still one press
    // and one drop.
    QCOMPARE(calls.size(), 2);

    QWidget *handle = w.recordBox()->resizeHandle();
    QTest::mouseMove(handle, QPoint(3, 3)); // not held: not reported
    QTest::mousePress(handle, Qt::LeftButton, {}, QPoint(2, 3));
    // The handle is only 7 pixels wide, but while the button is held the movement is reported
    // beyond its edge, without limiting it: 40 x 15 = 600 twips.
    QTest::mouseMove(handle, QPoint(40, 3));
    QTest::mouseRelease(handle, Qt::LeftButton, {}, QPoint(40, 3));
    // Taking everything from the third entry on also shows that the movement before the press was
    // not recorded.
    QCOMPARE(calls.mid(2), (QList<QVariantList>{{"rdown", 30.0}, {"rmove", 600.0}, {"rup", 600.0}}));
}

void TestForm1::unconnectedControlsStayDisabled() {
    RunState s;
    Form1 w(s);
    // The only command given a handler, so its button can be compared with others that have none.
    w.bind(CommandId::RotateLeft, [] {});
    w.syncFromState();
    QVERIFY(w.findChild<QAbstractButton *>("RotateLeft")->isEnabled());
    QVERIFY(!w.findChild<QAbstractButton *>("RotateRight")->isEnabled());
    QVERIFY(!w.findChild<QAction *>("MenuNewScan")->isEnabled());
    s.form.ShowStatsEnabled = true; // enabled by the state, but nothing shows the statistics yet
    w.syncFromState();
    // A control needs both a handler and the state's consent; either one alone leaves it disabled.
    QVERIFY(!w.findChild<QAbstractButton *>("ShowStats")->isEnabled());
}

QTEST_MAIN(TestForm1)
#include "tst_form1.moc"
