/*
 * Ties the program together: it holds the run state s, owns or borrows the services, and connects
 * both windows to the functions that work on s. The start screen comes first and calls back
 * through the functions set in wireStartForm; the main window is made when PrepareMainWindow is
 * first called. Its clicks and keys go to commands that change s, and sync() has the window take
 * up the state. With a main window the run ends in formUnload, which saves the settings; without
 * one, exitProgram ends it directly. The flags unloading_ and ended_ keep the end from running
 * twice.
 */
#include "flow/ScanproofApp.h"

#include "alignment/BoxMouse.h"
#include "alignment/KeepInView.h"
#include "alignment/KeyCommands.h"
#include "alignment/PageGeometry.h"
#include "alignment/RecordButtons.h"
#include "alignment/Rotation.h"
#include "alignment/Zoom.h"
#include "flow/Loading.h"
#include "flow/SaveRun.h"
#include "flow/StartForm.h"
#include "flow/Startup.h"
#include "mainwindow/Form1.h"
#include "mainwindow/ScanTypesDialog.h"
#include "platform/ImageErrorText.h"
#include "platform/ImageInfoDialog.h"
#include "platform/QtFileChooser.h"
#include "platform/QtPrompt.h"
#include "platform/QtTextMeasurer.h"
#include "platform/ScanView.h"
#include "presentation/BoxColours.h"
#include "presentation/Stepping.h"
#include "settings/SettingsStore.h"
#include "transcription/ScanTypes.h"

#include <QApplication>
#include <QCheckBox>
#include <QFileInfo>
#include <QPushButton>
#include <QScreen>

namespace {

void flip(bool &checked) {
    checked = !checked;
}

const QString Global = QStringLiteral("Global");

// Answers the first requests with the files given on the command line, then opens the dialogs.
class PresetChooser : public FileChooser {
public:
    // Keeps a reference to the next chooser, which therefore has to live at least as long as this
    // one.
    PresetChooser(QStringList files, FileChooser &next) : files_(std::move(files)), next_(next) {}
    QString choose(const Request &request) override {
        // Files are handed out in the order given, whatever the request asks for. An empty name
        // uses up its turn too, and no dialog opens for it.
        return files_.isEmpty() ? next_.choose(request) : files_.takeFirst();
    }

private:
    QStringList files_;
    FileChooser &next_;
};

// The version text as the store keeps it: without the leading "Version ".
QString storedVersion(const QString &versionText) {
    // The 8 is the length of the prefix with its space; a text without the prefix is returned
    // unchanged.
    return versionText.startsWith(QLatin1String("Version ")) ? versionText.mid(8) : versionText;
}

} // namespace

ScanproofApp::ScanproofApp() : ScanproofApp(Services()) {}

// A service that is not supplied is created here and owned by the application. Supplied ones are
// only borrowed, so they must outlive it.
ScanproofApp::ScanproofApp(Services services) : services_(std::move(services)) {
    if (!services_.prompt)
        ownPrompt_ = std::make_unique<QtPrompt>();
    if (!services_.chooser)
        ownChooser_ = std::make_unique<QtFileChooser>();
    if (!services_.store)
        ownStore_ = std::make_unique<SettingsStore>();
    if (!services_.quit)
        services_.quit = [] { QCoreApplication::quit(); };
    if (!services_.now)
        services_.now = [] { return QDateTime::currentDateTime(); };
    // From here on the rest of the class uses these plain pointers and need not know who owns the
    // object.
    prompt_ = services_.prompt ? services_.prompt : ownPrompt_.get();
    chooser_ = services_.chooser ? services_.chooser : ownChooser_.get();
    store_ = services_.store ? services_.store : ownStore_.get();
    s.prompt = prompt_;

    startForm_ = new StartForm;
    // The start form is closed when the run ends but deleted in the destructor; if closing deleted
    // it as well, startForm_ would be left dangling.
    startForm_->setAttribute(Qt::WA_DeleteOnClose, false);
    wireStartForm();
}

// When the run ended on the start screen there is no main window, and deleting the null pointer
// does nothing.
ScanproofApp::~ScanproofApp() {
    // The main window's hooks point into s; it goes first.
    delete form1_;
    delete startForm_;
}

QSize ScanproofApp::screenTwips() const {
    const QScreen *screen = QGuiApplication::primaryScreen();
    // Without a screen a size of 1600 by 1000 pixels is assumed. At 15 twips a pixel, a screen of
    // 1920 by 1080 gives 28800 by 16200.
    const QSize px = screen ? screen->size() : QSize(1600, 1000);
    return QSize(qRound(px.width() * s.TwipsPerPixelX), qRound(px.height() * s.TwipsPerPixelY));
}

void ScanproofApp::start() {
    startForm_->Load();
    startForm_->show();
    startForm_->raise();
    startForm_->activateWindow();
}

void ScanproofApp::openFiles(const QString &scan, const QString &transcription) {
    // Full paths, as a dialog gives them: the history keeps the folders for the next run.
    const auto full = [](const QString &path) {
        // An empty path stays empty but keeps its place in the list, so that the transcription is
        // still the second answer when no scan was given.
        return path.isEmpty() ? path : QFileInfo(path).absoluteFilePath();
    };
    // Must be in place before Stage1_Click, because loadFiles prefers it to the ordinary chooser.
    // It stays for the rest of the run and passes requests on once its two names are used up.
    presetChooser_ = std::make_unique<PresetChooser>(QStringList{full(scan), full(transcription)}, *chooser_);
    startForm_->Load();
    startForm_->show();
    // The check box reports its change during setChecked, so the flag has to be raised before that
    // call and lowered after it.
    startForm_->SettingSkip = true; // ticked for this run only, not remembered
    startForm_->skipSteps()->setChecked(true);
    startForm_->SettingSkip = false;
    startForm_->Stage1_Click();
}

// The functions set here capture this object and are kept by the start form, which the destructor
// deletes before the members they use are gone.
void ScanproofApp::wireStartForm() {
    StartForm &f = *startForm_;
    f.PrepareMainWindow = [this](bool firstScan, const QString &versionText) {
        prepareMainWindow(firstScan, versionText);
    };
    f.LoadFiles = [this](const QString &kind) { return loadFiles(kind); };
    f.InitialiseForm1 = [this] {
        // Loading can end the run through the exit function it is given, and the start screen may
        // still go on to this step afterwards.
        if (ended_)
            return;
        Startup::InitialiseForm1(s, globals_, screenTwips());
        sync();
    };
    f.FocusDummyBox = [this] {
        if (!form1_ || ended_)
            return;
        form1_->activateWindow();
        form1_->focusDummyBox();
    };
    f.ShowStatisticsAlone = [this] {
        // The statistics window is not there yet: without a scan there is nothing to check against.
        prompt_->tell(QStringLiteral("No scanned image was chosen, so there is nothing to line up."));
        exitProgram();
    };
    f.HideMainWindow = [this] {
        if (form1_)
            form1_->hide();
    };
    f.QuitProgram = [this] { exitProgram(); };
    f.ReadSkipSetting = [this] {
        // A setting that was never saved reads as N, and anything other than exactly Y counts as
        // not skipping.
        return store_->GetSetting(Global, QStringLiteral("SkipOpenScreen"), QStringLiteral("N")) ==
               QLatin1String("Y");
    };
    f.SaveSkipSetting = [this](bool skip) {
        store_->SaveSetting(Global, QStringLiteral("SkipOpenScreen"),
                            skip ? QStringLiteral("Y") : QStringLiteral("N"));
        QString error;
        if (!store_->sync(error))
            prompt_->tell(error);
    };
    f.RestoreDefaultSettings = [this] {
        // A stored Version is the sign that settings were saved before; without it nothing is
        // deleted or written.
        if (!store_->exists(Global, QStringLiteral("Version")))
            return;
        store_->DeleteSetting();
        QString error;
        if (!store_->sync(error))
            prompt_->tell(error);
    };
}

// The first call makes the window and loads the settings. A later call resets the state for
// another scan, unless firstScan says it is still the first; then just the version text and the
// display are brought up to date.
void ScanproofApp::prepareMainWindow(bool firstScan, const QString &versionText) {
    if (!form1_) {
        // Comes before the settings and Form_Load, since it fills in s.im, s.measure and the hooks
        // of the state they work on.
        createMainWindow();
        // Form_Load: the settings once per run, then the per-scan reset.
        GetDefaults(*store_, screenTwips(), *prompt_, globals_, s.history);
        Startup::Form_Load(s, globals_);
    } else if (!firstScan) {
        Startup::Form_Load2(s);
    }
    s.VersionText = versionText;
    sync();
}

void ScanproofApp::createMainWindow() {
    form1_ = new Form1(s);
    s.im = form1_->view();
    // The state gets a plain pointer to the measurer, while measurer_ owns it for as long as the
    // application lives.
    measurer_ = std::make_unique<QtTextMeasurer>(s.TwipsPerPixelX);
    s.measure = measurer_.get();
    // A prompt or chooser supplied from outside may be of another class; the cast then gives null
    // and it is left without a parent window.
    if (auto *qtPrompt = dynamic_cast<QtPrompt *>(prompt_))
        qtPrompt->setParent(form1_);
    if (auto *qtChooser = dynamic_cast<QtFileChooser *>(chooser_))
        qtChooser->setOwner(startForm_);
    wireMainWindow();
}

void ScanproofApp::wireMainWindow() {
    Form1 &w = *form1_;
    ScanView *view = w.view();

    s.hooks.ShowScanTypes = [this] { showScanTypes(); };
    // The window is first put back to its normal state, as a maximised one has no free size or
    // place. The twips in s.form are then divided into pixels: 15000 at 15 twips a pixel is 1000.
    s.hooks.PlaceWindow = [this] {
        const double tx = s.TwipsPerPixelX, ty = s.TwipsPerPixelY;
        form1_->setWindowState(Qt::WindowNoState);
        form1_->resize(qRound(s.form.Width / tx), qRound(s.form.Height / ty));
        form1_->move(qRound(s.form.Left / tx), qRound(s.form.Top / ty));
        form1_->layoutWindow();
    };
    s.hooks.ShowMainWindow = [this] {
        form1_->show();
        form1_->raise();
    };
    s.hooks.StartStage4Focus = [this] {
        if (startForm_->isVisible())
            startForm_->stage(4)->setFocus();
    };

    w.keyHandler = [this](int key, Qt::KeyboardModifiers mods) {
        // The three flags go in the order Shift, Alt, keypad; being plain truth values, they could
        // be swapped without the compiler noticing.
        KeyCommands::Form_KeyDown(s, key, mods & Qt::ShiftModifier, mods & Qt::AltModifier,
                                  mods & Qt::KeypadModifier);
    };
    w.onResize = [this] { formResize(); };
    w.onClose = [this] { formUnload(); };

    w.NextRec_Click = [this] { RecordButtons::NextRec_Click(s); };
    w.PrevRec_Click = [this] { RecordButtons::PrevRec_Click(s); };
    w.TopCol_Click = [this](int i) { RecordButtons::TopCol_Click(s, i); };
    w.AdjCol_Click = [this](int i) { RecordButtons::AdjCol_Click(s, i); };
    // The button and the menu item get the same function, so the two cannot drift apart.
    w.ZoomIn_Click = w.MenuZoomIn_Click = [this] { Zoom::ZoomIn_Click(s); };
    w.ZoomOut_Click = w.MenuZoomOut_Click = [this] { Zoom::ZoomOut_Click(s); };
    // Leaving by button or menu closes the window instead of quitting directly, so that onClose
    // runs formUnload and the settings are saved.
    w.ExitButton_Click = w.MenuExit_Click = [this] { form1_->close(); };
    w.MenuCalibrate_Click = [this] { RecordButtons::MenuCalibrate_Click(s); };
    w.RotateLeft_Click = [this] { Rotation::RotateLeft_Click(s); };
    w.RotateRight_Click = [this] { Rotation::RotateRight_Click(s); };
    w.MenuBoxColour_Click = [this](int i) { BoxColours::ApplyBoxColour(s, i); };
    w.MenuShowRptSurnames_Click = [this] {
        s.form.MenuShowRptSurnamesChecked = !s.form.MenuShowRptSurnamesChecked;
        Stepping::ShowRecord(s, 0);
    };
    w.MenuMagnifier_Click = [this] {
        flip(s.form.MenuMagnifierChecked);
        s.im->SetMagnifier(s.form.MenuMagnifierChecked);
    };
    w.MenuNegative_Click = [this] {
        flip(s.form.MenuNegativeChecked);
        // Negate and Mirror take no value, so the tick and the picture stay in step only if both
        // are turned over together. The magnifier, anti-alias and smoothing calls are given the
        // new tick instead.
        s.im->Negate();
    };
    w.menuMirror_Click = [this] {
        flip(s.form.MenuMirrorChecked);
        s.im->Mirror();
    };
    w.MenuAntiAlias_Click = [this] {
        flip(s.form.MenuAntiAliasChecked);
        s.im->SetAntiAlias(s.form.MenuAntiAliasChecked);
    };
    w.MenuSmoothing_Click = [this] {
        flip(s.form.MenuSmoothingChecked);
        s.im->SetSmoothing(s.form.MenuSmoothingChecked);
    };
    w.MenuAboutImage_Click = [this] {
        ImageInfoDialog dialog(*form1_->view(), form1_);
        dialog.exec();
        if (s.im->ErrorCode() != 0)
            prompt_->tell(ShowImageErrorText(s.im->ErrorCode(), QStringLiteral("ShInfo")));
    };

    w.Box_MouseDown = [this](int label, double x, double y) {
        BoxMouse::grab(s, static_cast<BoxMouse::Label>(label), x, y);
    };
    w.Box_DragDrop = [this](int label, double x, double y) {
        // A drop that is not accepted returns false, and the view is then not moved to follow the
        // box.
        if (BoxMouse::dropOnLabel(s, static_cast<BoxMouse::Label>(label), x, y))
            KeepInView::EnsureFrameVisible(s);
    };
    w.im_DragDrop = [this](double x, double y) {
        if (BoxMouse::dropOnView(s, x, y))
            KeepInView::EnsureFrameVisible(s);
    };
    w.ResizeBox_MouseDown = [this](double) { BoxMouse::resizePress(s); };
    w.ResizeBox_MouseMove = [this](double x) { BoxMouse::resizeMove(s, x); };
    w.ResizeBox_MouseUp = [this](double) { BoxMouse::resizeRelease(s); };

    // With form1_ as the context object, Qt drops the connection when the window is destroyed.
    // Scrolling while the window is still hidden, as during start-up, is ignored.
    QObject::connect(view, &ScanView::Scrolled, form1_, [this] {
        if (form1_->isVisible()) {
            KeepInView::OnScrolled(s);
            sync();
        }
    });
}

void ScanproofApp::sync() {
    // Callable at any time: before the main window exists there is nothing to bring up to date.
    if (form1_)
        form1_->syncFromState();
}

QString ScanproofApp::loadFiles(const QString &kind) {
    // Once the run has ended no chooser may open any more. Kind J gets an empty answer and the
    // other kinds get the quit answer.
    if (ended_)
        return kind == QLatin1String("J") ? QString() : Transcription::Quit();
    FileChooser &chooser = presetChooser_ ? *presetChooser_ : *chooser_;
    // Qt stacks override cursors, so each set needs its restore. A return added between the two
    // would leave the wait cursor on.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const QString result = Loading::LoadFiles(
        s, chooser, kind, [this] { exitProgram(); },
        [this](const QString &caption) { s.form.Caption = caption; });
    QApplication::restoreOverrideCursor();
    sync();
    return result;
}

void ScanproofApp::showScanTypes() {
    // Over the main window once it shows; at start-up it is still hidden and the start screen is in front.
    ScanTypesDialog dialog(form1_ && form1_->isVisible() ? static_cast<QWidget *>(form1_) : startForm_);
    dialog.fill(s.layout.ScanType, s.layout.NumColumns, s.layout.SurnameOwnLine);
    dialog.onClosed = [this](const ScanTypesDialog::Choice &c) {
        // The line jumps depend on the layout, so they are worked out again when SetScanTypes
        // returns true; otherwise they are left alone.
        if (ScanTypes::SetScanTypes(s.layout, c.columns, c.page, c.surnameOwnLine))
            PageGeometry::CalcLineJump(s);
    };
    // exec() runs an event loop of its own, so other handlers still run while the dialog is up;
    // the flag lets them see that. It must be lowered as soon as exec() returns.
    s.ScanTypesOpen = true;
    dialog.exec();
    s.ScanTypesOpen = false;
    if (form1_)
        form1_->focusDummyBox();
}

void ScanproofApp::formResize() {
    // A resize can arrive before a picture is loaded, and then there is no frame to keep in view.
    if (s.im && s.im->ImageWidth() > 0)
        KeepInView::EnsureFrameVisible(s);
    if (s.zoom.FitScale != 0)
        Zoom::ApplyZoom(s, 0);
    RunState::call(s.hooks.DiagBoxRefresh);
}

void ScanproofApp::formUnload() {
    // Closing the start form or showing a message below can lead back here, so the flag is raised
    // before any of that and a second call does nothing.
    if (unloading_)
        return;
    unloading_ = true;
    // The placement to remember is the window's own, in twips.
    const QRect frame = form1_->frameGeometry();
    // The place comes from the frame and the size from the area inside it, matching what move()
    // and resize() expect in PlaceWindow. Taking both from the frame would make the window grow by
    // its borders at each run.
    const QSize size = form1_->size();
    s.form.Left = qRound(frame.x() * s.TwipsPerPixelX);
    s.form.Top = qRound(frame.y() * s.TwipsPerPixelY);
    s.form.Width = qRound(size.width() * s.TwipsPerPixelX);
    s.form.Height = qRound(size.height() * s.TwipsPerPixelY);
    // The placement has to be in s.form by now, because SaveDefaults reads it from there.
    const SaveResult saved =
        SaveRun::SaveDefaults(*store_, s, globals_, storedVersion(s.VersionText), services_.now());
    // A failed save is reported but does not stop the program from ending.
    if (!saved.error.isEmpty())
        prompt_->tell(saved.error);
    startForm_->Quitting = true;
    startForm_->close();
    // Set before quit(), so that start screen functions still called on the way out find the run
    // ended and return early.
    ended_ = true;
    services_.quit();
}

void ScanproofApp::exitProgram() {
    if (ended_)
        return;
    if (form1_) {
        form1_->close(); // its unload saves and ends the run
        // In case closing did not reach formUnload, it is called directly. If an unload is already
        // under way, its own flag makes this call return at once.
        if (!ended_)
            formUnload();
        return;
    }
    // With no main window there is no scan record or placement to keep, so the run ends here
    // without saving.
    startForm_->Quitting = true;
    startForm_->close();
    ended_ = true;
    services_.quit();
}
