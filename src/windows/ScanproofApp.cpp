#include "windows/ScanproofApp.h"

#include "commands/EventRun.h"

#include "commands/CalibrationFlow.h"
#include "commands/Commands.h"
#include "commands/KeyCommands.h"
#include "desktop/ImageInfoDialog.h"
#include "desktop/QtDialogRunner.h"
#include "desktop/QtFileChooser.h"
#include "desktop/QtPrompt.h"
#include "desktop/QtReportPrinter.h"
#include "desktop/ScanView.h"
#include "flow/CommandLine.h"
#include "flow/LineUpFromPrint.h"
#include "flow/Loading.h"
#include "flow/PageReadingRun.h"
#include "flow/SaveRun.h"
#include "flow/Startup.h"
#include "flow/TranscriptionWatch.h"
#include "flow/WindowJobs.h"
#include "geometry/BoxMouse.h"
#include "geometry/KeepInView.h"
#include "geometry/LineProposals.h"
#include "geometry/PageGeometry.h"
#include "geometry/Zoom.h"
#include "mainwindow/Form1.h"
#include "mainwindow/QtScanTypeChooser.h"
#include "pagereading/TesseractReader.h"
#include "platform/ImageErrorText.h"
#include "platform/QtTextMeasurer.h"
#include "settings/RestoreDefaults.h"
#include "settings/SettingsStore.h"
#include "threads/JobRunner.h"
#include "windows/Form3.h"
#include "windows/StartForm.h"

#include <QApplication>
#include <QCheckBox>
#include <QFileInfo>
#include <QPushButton>
#include <QScreen>

namespace {

// Answers the first requests with the files given on the command line, then opens the dialogs (after
// a scan given alone, the transcription's opens beside the scan: Loading::ChooseFile).
class PresetChooser : public FileChooser {
public:
    PresetChooser(QStringList files, FileChooser &next) : files_(std::move(files)), next_(next) {}
    QString choose(const Request &request) override {
        return files_.isEmpty() ? next_.choose(request) : files_.takeFirst();
    }

private:
    QStringList files_;
    FileChooser &next_;
};

// The version text as the store keeps it: without the leading "Version ".
QString storedVersion(const QString &versionText) {
    return versionText.startsWith(QLatin1String("Version ")) ? versionText.mid(8) : versionText;
}

} // namespace

ScanproofApp::ScanproofApp() : ScanproofApp(Services()) {}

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
    prompt_ = services_.prompt ? services_.prompt : ownPrompt_.get();
    chooser_ = services_.chooser ? services_.chooser : ownChooser_.get();
    store_ = services_.store ? services_.store : ownStore_.get();
    s.prompt = prompt_;
    if (!services_.scanTypes) {
        // Over the main window once it shows; at start-up it is still hidden and the start screen is in
        // front.
        ownScanTypes_ = std::make_unique<QtScanTypeChooser>([this]() -> QWidget * {
            return form1_ && form1_->isVisible() ? static_cast<QWidget *>(form1_) : startForm_;
        });
    }
    s.scanTypes = services_.scanTypes ? services_.scanTypes : ownScanTypes_.get();
    if (!services_.printer)
        ownPrinter_ = std::make_unique<QtReportPrinter>();
    printer_ = services_.printer ? services_.printer : ownPrinter_.get();
    if (!services_.dialogs)
        ownDialogs_ = std::make_unique<QtDialogRunner>();
    dialogs_ = services_.dialogs ? services_.dialogs : ownDialogs_.get();

    if (!services_.readers) {
        services_.readers = TesseractReader::factory();
        checkTesseract_ = true;
    }
    // One reading at a time; it spreads over the machine's threads itself.
    readingPool_.setMaxThreadCount(1);
    // Each answer lands as an event of the main window's, whose end asks for the work wanted next.
    jobs_ = std::make_unique<JobRunner>([this](const std::function<void()> &land) {
        if (form1_ && !ended_)
            form1_->handle(land);
    });

    startForm_ = new StartForm;
    startForm_->setAttribute(Qt::WA_DeleteOnClose, false);
    wireStartForm();
}

ScanproofApp::~ScanproofApp() {
    // What still runs is stopped and waited for; its answer has nowhere to go.
    jobs_->cancelAll();
    jobs_->waitForIdle();
    readingPool_.waitForDone();
    // The main window and the statistics show s; they go first (the help window with the main window).
    delete form3_;
    delete form1_;
    delete startForm_;
}

QSize ScanproofApp::screenTwips() const {
    const QScreen *screen = QGuiApplication::primaryScreen();
    const QSize px = screen ? screen->size() : QSize(1600, 1000);
    return QSize(qRound(s.twips.fromPixelsX(px.width())), qRound(s.twips.fromPixelsY(px.height())));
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
        return path.isEmpty() ? path : QFileInfo(path).absoluteFilePath();
    };
    const QStringList given =
        transcription.isEmpty() ? QStringList{full(scan)} : QStringList{full(scan), full(transcription)};
    presetChooser_ = std::make_unique<PresetChooser>(given, *chooser_);
    startForm_->Load();
    startForm_->show();
    startForm_->SettingSkip = true; // ticked for this run only, not remembered
    startForm_->skipSteps()->setChecked(true);
    startForm_->SettingSkip = false;
    startForm_->Stage1_Click();
}

void ScanproofApp::openCommandLine(const CommandLine &commandLine) {
    if (commandLine.mode == CommandLine::Mode::Error) {
        QString text = commandLine.error;
        if (!text.isEmpty())
            text[0] = text[0].toUpper();
        prompt_->tell(QStringLiteral("Scanproof cannot start with what it was given.\r\r%1.").arg(text));
        ended_ = true;
        return;
    }
    if (commandLine.files.isEmpty())
        start();
    else
        openFiles(commandLine.scan, commandLine.transcription);
}

void ScanproofApp::wireStartForm() {
    StartForm &f = *startForm_;
    f.PrepareMainWindow = [this](bool firstScan, const QString &versionText) {
        prepareMainWindow(firstScan, versionText);
    };
    f.LoadFiles = [this](FileKind kind) { return loadFiles(kind); };
    f.InitialiseForm1 = [this] {
        if (ended_)
            return;
        Startup::Window window;
        window.place = [this] {
            form1_->setWindowState(Qt::WindowNoState);
            form1_->resize(s.twips.toPixelsX(s.form.Width), s.twips.toPixelsY(s.form.Height));
            form1_->move(s.twips.toPixelsX(s.form.Left), s.twips.toPixelsY(s.form.Top));
            form1_->keepOnScreen();
            form1_->layoutWindow();
        };
        window.show = [this] {
            form1_->show();
            form1_->raise();
        };
        form1_->handle([&] { Startup::InitialiseForm1(s, globals_, screenTwips(), window); });
    };
    f.FocusDummyBox = [this] {
        if (!form1_ || ended_)
            return;
        form1_->activateWindow();
        form1_->focusDummyBox();
    };
    f.ShowStatisticsAlone = [this] { showStatisticsAlone(); };
    f.HideMainWindow = [this] {
        if (form1_)
            form1_->hide();
    };
    f.QuitProgram = [this] { exitProgram(); };
    f.ReadSkipSetting = [this] { return ReadSkipOpenScreen(*store_); };
    f.SaveSkipSetting = [this](bool skip) {
        const QString error = SaveSkipOpenScreen(*store_, skip);
        if (!error.isEmpty())
            prompt_->tell(error);
    };
    f.RestoreDefaultSettings = [this] { return RestoreDefaults(*store_, *prompt_); };
}

void ScanproofApp::prepareMainWindow(bool firstScan, const QString &versionText) {
    if (!form1_) {
        createMainWindow();
        // Form_Load: the settings once per run, then the per-scan reset.
        form1_->handle([&] {
            GetDefaults(*store_, screenTwips(), *prompt_, globals_, s.history);
            Startup::Form_Load(s, globals_);
            s.VersionText = versionText;
        });
    } else {
        form1_->handle([&] {
            if (!firstScan)
                Startup::Form_Load2(s);
            s.VersionText = versionText;
        });
    }
}

void ScanproofApp::createMainWindow() {
    form1_ = new Form1(s);
    s.im = form1_->view();
    measurer_ = std::make_unique<QtTextMeasurer>(s.twips.PerPixelX);
    s.measure = measurer_.get();
    if (auto *qtPrompt = dynamic_cast<QtPrompt *>(prompt_))
        qtPrompt->setParent(form1_);
    if (auto *qtChooser = dynamic_cast<QtFileChooser *>(chooser_))
        qtChooser->setOwner(startForm_);
    wireMainWindow();
}

void ScanproofApp::wireMainWindow() {
    Form1 &w = *form1_;
    events_ = std::make_unique<EventRun>(s, EventRun::Ends{[this] { eventPending(); },
                                                           [this] { form1_->syncFromState(); },
                                                           [this] { form1_->focusDummyBox(); }});
    w.events = events_.get();

    w.keyHandler = [this](int key, Qt::KeyboardModifiers mods) {
        const CommandId forApp = KeyCommands::Form_KeyDown(s, key, mods & Qt::ShiftModifier,
                                                           mods & Qt::AltModifier, mods & Qt::KeypadModifier);
        if (const auto run = form1_->handler(forApp))
            run();
    };
    w.onResize = [this] { form1_->handle([this] { formResize(); }); };
    w.onClose = [this] { formUnload(); };
    w.im_Scrolled = [this] {
        if (form1_->isVisible())
            KeepInView::OnScrolled(s.calib, s.box, s.form, *s.im);
    };

    // What each command does: the table's own handler where it has one, else the application's.
    for (const Command &c : Commands::table())
        if (c.run)
            w.bind(c.id, [this, run = c.run] { run(s); });
    w.bind(CommandId::ShowStats, [this] { showStatistics(); });
    w.bind(CommandId::Exit, [this] { form1_->close(); });
    w.bind(CommandId::ImageProperties, [this] {
        ImageInfoDialog dialog(*form1_->view(), form1_);
        dialog.exec();
        if (s.im->ErrorCode() != 0)
            prompt_->tell(ShowImageErrorText(s.im->ErrorCode(), QStringLiteral("ShInfo")));
    });

    w.Box_MouseDown = [this](int label, double x, double y) {
        BoxMouse::grab(s.calib, s.box, static_cast<BoxMouse::Label>(label), x, y);
    };
    w.Box_DragDrop = [this](int label, double x, double y) {
        BoxMouse::dropOnLabel(s.calib, s.box, *s.im, s.twips, static_cast<BoxMouse::Label>(label), x, y);
        LineProposals::snapDrop(s);
        s.pending.keepInView = s.pending.dropped = true;
    };
    w.im_DragDrop = [this](double x, double y) {
        BoxMouse::dropOnView(s.calib, *s.im, s.twips, x, y);
        LineProposals::snapDrop(s);
        s.pending.keepInView = s.pending.dropped = true;
    };
    w.ResizeBox_MouseDown = [this](double) { BoxMouse::resizePress(s.calib); };
    w.ResizeBox_MouseMove = [this](double x) { BoxMouse::resizeMove(s, x); };
    w.ResizeBox_MouseUp = [this](double) { BoxMouse::resizeRelease(s.calib); };
    wireWindowCommands();
}

void ScanproofApp::eventPending() {
    askForJobs();
    if (s.pending.stats) {
        s.pending.stats = false;
        refreshStatistics();
    }
    if (s.pending.calibrated) {
        s.pending.calibrated = false;
        // The lining up done, step 4 hands the keys to the main window and closes the start screen.
        if (startForm_->stage(4)->isEnabled())
            startForm_->Stage4_Click();
    }
    refreshDiagnostics();
}

std::optional<QString> ScanproofApp::loadFiles(FileKind kind) {
    if (ended_)
        return kind == FileKind::Scan ? std::optional<QString>(QString()) : std::nullopt;
    FileChooser &chooser = presetChooser_ ? *presetChooser_ : *chooser_;
    std::optional<QString> result;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    form1_->handle([&] {
        result = Loading::LoadFiles(
            s, chooser, kind, [this] { exitProgram(); },
            [this](const QString &caption) { s.form.Caption = caption; });
    });
    QApplication::restoreOverrideCursor();
    if (kind == FileKind::Transcription && result)
        watchTranscription(*result);
    // A scan taken while the rest of its picture is decoded: the line finder and the reader start once
    // it is all there, at the end of that event, and a fault found in the rest ends the run as one found
    // at once would.
    if (kind == FileKind::Scan && result && !result->isEmpty() && !s.im->LoadComplete())
        s.im->whenLoaded(form1_, [this] {
            if (form1_ && !ended_)
                form1_->handle([this] { Loading::ScanDecodeEnded(s, [this] { exitProgram(); }); });
        });
    return result;
}

void ScanproofApp::formResize() {
    if (s.im && s.im->ImageWidth() > 0)
        s.pending.keepInView = true;
    if (s.zoom.FitScale != 0)
        Zoom::ApplyZoom(s, 0);
}

void ScanproofApp::saveDefaults() {
    // The placement to remember is the window's own, in twips.
    const QRect frame = form1_->frameGeometry();
    const QSize size = form1_->size();
    s.form.Left = qRound(s.twips.fromPixelsX(frame.x()));
    s.form.Top = qRound(s.twips.fromPixelsY(frame.y()));
    s.form.Width = qRound(s.twips.fromPixelsX(size.width()));
    s.form.Height = qRound(s.twips.fromPixelsY(size.height()));
    const SaveResult saved =
        SaveRun::SaveDefaults(*store_, s, globals_, storedVersion(s.VersionText), services_.now());
    if (!saved.error.isEmpty())
        prompt_->tell(saved.error);
}

void ScanproofApp::formUnload() {
    if (unloading_)
        return;
    unloading_ = true;
    stopAllJobs();
    saveDefaults();
    closeOwnWindows();
    closeStatistics();
    startForm_->Quitting = true;
    startForm_->close();
    ended_ = true;
    services_.quit();
}

void ScanproofApp::exitProgram() {
    if (ended_)
        return;
    if (form1_) {
        form1_->close(); // its unload saves and ends the run
        if (!ended_)
            formUnload();
        return;
    }
    startForm_->Quitting = true;
    startForm_->close();
    ended_ = true;
    services_.quit();
}

void ScanproofApp::askForJobs() {
    findLines();
    readPieceTops();
    lineUpFromPrint();
    scheduleReading();
}

void ScanproofApp::stopAllJobs() {
    jobs_->cancelAll();
    if (s.reading.phase != PrintReading::Phase::Idle)
        PageReadingRun::stopped(s);
}

void ScanproofApp::findLines() {
    // A run for another scan (or another load of it) is not wanted; one for this scan is left to
    // land, whatever the event was (a stream of keys over the same scan leaves it running).
    if (const auto running = jobs_->keyOf(WindowJobs::FindingLines);
        running && *running != WindowJobs::linesKey(s))
        jobs_->cancel(WindowJobs::FindingLines);
    const QString wanted = form1_ && !ended_ ? WindowJobs::linesWanted(s) : QString();
    if (!wanted.isEmpty() && jobs_->keyOf(WindowJobs::FindingLines) != wanted)
        jobs_->start(WindowJobs::FindingLines,
                     WindowJobs::findLines(s, form1_->view()->image(), services_.findLines));
}

void ScanproofApp::readPieceTops() {
    // Likewise: the tops read for this scan, transcription and layout land even once the
    // calibration that asked for them has ended.
    if (const auto running = jobs_->keyOf(WindowJobs::ReadingTops);
        running && *running != WindowJobs::topsKey(s))
        jobs_->cancel(WindowJobs::ReadingTops);
    const QString wanted = form1_ && !ended_ ? WindowJobs::topsWanted(s) : QString();
    if (!wanted.isEmpty() && jobs_->keyOf(WindowJobs::ReadingTops) != wanted)
        jobs_->start(WindowJobs::ReadingTops,
                     WindowJobs::readTops(s, form1_->view()->image(), services_.readers, checkTesseract_));
}

void ScanproofApp::lineUpFromPrint() {
    // The decision is made once, on the first stage the lines found propose; a key that moves the box
    // or confirms the stage before it lands leaves it unlanded (its key no longer holds).
    if (const auto running = jobs_->keyOf(WindowJobs::LiningUp);
        running && *running != LineUpFromPrint::key(s))
        jobs_->cancel(WindowJobs::LiningUp);
    if (!form1_ || ended_ || jobs_->busy(WindowJobs::LiningUp) ||
        (services_.lineUpFromPrint && !services_.lineUpFromPrint()) || LineUpFromPrint::wanted(s).isEmpty())
        return;
    if (auto job = LineUpFromPrint::job(s, form1_->view()->image(), services_.readers, checkTesseract_))
        jobs_->start(WindowJobs::LiningUp, std::move(*job));
}
