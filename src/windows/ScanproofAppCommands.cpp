// The main window's commands that reach beyond the window itself: the reload and the watch on the
// transcription, a new scan, the commands help, the About box, the diagnostics panel and the Adjust
// image dialog.

#include "commands/CommandId.h"
#include "commands/Diagnostics.h"
#include "desktop/ScreenFit.h"
#include "flow/Reload.h"
#include "flow/TranscriptionWatch.h"
#include "help/HelpPages.h"
#include "mainwindow/DiagPanel.h"
#include "mainwindow/Form1.h"
#include "platform/DialogRunner.h"
#include "platform/ImageView.h"
#include "platform/Prompt.h"
#include "settings/SettingsStore.h"
#include "windows/AboutBox.h"
#include "windows/AdjustDialog.h"
#include "windows/Form3.h"
#include "windows/HelpWindow.h"
#include "windows/ScanproofApp.h"
#include "windows/StartForm.h"

#include <QApplication>
#include <QTimer>

HelpWindow *ScanproofApp::helpWindow() const {
    return help_;
}

void ScanproofApp::wireWindowCommands() {
    Form1 &w = *form1_;
    w.bind(CommandId::Reload, [this] { reloadTranscription(); });
    w.bind(CommandId::NewScan, [this] { newScan(); });
    w.bind(CommandId::CommandsHelp, [this] { showCommandsHelp(); });
    w.bind(CommandId::About, [this] { showAbout(); });
    w.bind(CommandId::ToggleDiagnostics, [this] { toggleDiagnostics(); });
    w.bind(CommandId::AdjustImage, [this] {
        // The scan follows the sliders while the dialog is open; Cancel hands back where it began.
        AdjustDialog dialog(s.form.Display.Adjust, form1_);
        dialog.onChange = [this](const ImageAdjust &a) {
            s.form.Display.Adjust = a;
            s.im->SetAdjust(a);
        };
        dialogs_->run(dialog);
        form1_->focusDummyBox();
    });
    w.Form_Paint = [this] { scheduleChangeCheck(); };
}

void ScanproofApp::reloadTranscription() {
    if (reloading_)
        return;
    reloading_ = true; // the reader's questions must not let the change check in
    const Reload::Outcome outcome = Reload::MenuReloadSCAFile_Click(s);
    reloading_ = false;
    // What runs was made for the typing read before; the end of this event asks for it again.
    if (outcome == Reload::Outcome::Reloaded || outcome == Reload::Outcome::Recalibrating)
        stopAllJobs();
}

void ScanproofApp::newScan() {
    if (s.calib.CalibStage != 0) {
        prompt_->tell(QStringLiteral("Cannot load new scan while you are calibrating"));
        return;
    }
    saveDefaults();
    stopAllJobs();
    s.form.RdFrameVisible = false;
    watchTranscription(QString());
    // The statistics go with the scan they counted; shown again, they count the next one.
    if (form3_)
        form3_->hide();
    startForm_->Load();
    // In the middle of the screen, as at the start, wherever the main window was.
    ScreenFit::centre(*startForm_);
    startForm_->show();
    startForm_->raise();
    startForm_->activateWindow();
    startForm_->NewScan();
}

void ScanproofApp::showCommandsHelp() {
    if (!help_) {
        const QString file =
            store_->fileName().isEmpty() ? HelpPages::defaultSettingsFile() : store_->fileName();
        help_ = new HelpWindow(file, form1_);
        help_->onHidden = [this] {
            if (form1_ && form1_->isVisible()) {
                form1_->activateWindow();
                form1_->focusDummyBox();
            }
        };
    }
    help_->show();
    help_->raise();
}

void ScanproofApp::showAbout() {
    AboutBox about(s.VersionText, form1_);
    about.onOk = [this] { form1_->focusDummyBox(); };
    dialogs_->run(about);
}

void ScanproofApp::toggleDiagnostics() {
    s.form.DiagFrameVisible = !s.form.DiagFrameVisible;
}

void ScanproofApp::refreshDiagnostics() {
    if (!form1_ || !s.form.DiagFrameVisible)
        return;
    const QSize screen = screenTwips();
    const QRect frame = form1_->frameGeometry();
    Diagnostics::Screen measured;
    measured.height = screen.height();
    measured.width = screen.width();
    measured.formHeight = qRound(s.twips.fromPixelsY(frame.height()));
    measured.formWidth = qRound(s.twips.fromPixelsX(frame.width()));
    measured.formTop = qRound(s.twips.fromPixelsY(frame.y()));
    measured.formLeft = qRound(s.twips.fromPixelsX(frame.x()));
    s.form.DiagText = Diagnostics::DiagBoxText(Diagnostics::gather(s, measured));
}

void ScanproofApp::closeOwnWindows() {
    if (help_) {
        help_->onHidden = nullptr; // the main window is going; nothing to give the keys back to
        help_->close();
    }
    s.form.DiagFrameVisible = false;
    if (form1_)
        form1_->diagPanel()->hide();
}

void ScanproofApp::watchTranscription(const QString &path) {
    if (!watch_) {
        watch_ = std::make_unique<TranscriptionWatch>();
        watch_->changed = [this] { changeCheck(); };
    }
    watch_->watch(path);
}

void ScanproofApp::scheduleChangeCheck() {
    // Asked from inside a paint: the notice is laid out once the paint is over.
    if (changeCheckQueued_ || !form1_)
        return;
    changeCheckQueued_ = true;
    QTimer::singleShot(0, form1_, [this] {
        changeCheckQueued_ = false;
        changeCheck();
    });
}

void ScanproofApp::changeCheck() {
    // While a question is open the next repaint after it will look again.
    if (!form1_ || !form1_->isVisible() || reloading_ || ended_ || QApplication::activeModalWidget())
        return;
    if (Reload::TransFileChanged(s))
        form1_->handle([this] { Reload::CheckForChange(s); });
}
