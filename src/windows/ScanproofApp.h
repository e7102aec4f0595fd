#pragma once

#include "pagereading/PageReading.h"
#include "settings/Settings.h"
#include "state/RunState.h"
#include "transcription/FileKind.h"

#include <QDateTime>
#include <QPointer>
#include <QSize>
#include <QThreadPool>
#include <functional>
#include <memory>
#include <optional>

struct CommandLine;
class DialogRunner;
class FileChooser;
class EventRun;
class Form1;
class Form3;
class HelpWindow;
class TranscriptionWatch;
class Prompt;
class QtTextMeasurer;
class ReportPrinter;
class ScanTypeChooser;
class SettingsStore;
class StartForm;
class JobRunner;

// One run of the program: the start screen, the main window and the state they share, wired to the
// procedures. The services a test wants to script (messages, file dialogs, the settings file, the
// end of the run, the clock) can be handed in; whatever is not given is the real one.
class ScanproofApp {
public:
    struct Services {
        Prompt *prompt = nullptr;
        FileChooser *chooser = nullptr;
        SettingsStore *store = nullptr;
        ScanTypeChooser *scanTypes = nullptr;
        ReportPrinter *printer = nullptr;
        std::function<void()> quit;      // ends the run (the event loop)
        std::function<QDateTime()> now;  // the clock
        DialogRunner *dialogs = nullptr; // the About box
        FieldReaderFactory readers;      // the page reader's; empty: Tesseract's
        // The line finder, on a thread of its own, asked to stop by cancelled; empty: PageLines::read.
        std::function<PageLines::Reading(const QImage &, const std::function<bool()> &cancelled)> findLines;
        // Whether a page whose print lines it up is calibrated without keys; empty: always.
        std::function<bool()> lineUpFromPrint;
    };

    ScanproofApp();
    explicit ScanproofApp(Services services);
    ~ScanproofApp();
    ScanproofApp(const ScanproofApp &) = delete;
    ScanproofApp &operator=(const ScanproofApp &) = delete;

    // Shows the start screen.
    void start();
    // Opens this scan and transcription as steps 1 and 2 would, and goes on as if the skip box were
    // ticked: the files are checked and reported exactly as the dialogs' choice would be. With no
    // scan the transcription's statistics open on their own; with no transcription the start screen
    // asks for it, beside the scan.
    void openFiles(const QString &scan, const QString &transcription);
    // What the command line asked for in a window: its files opened, or its error in a message box
    // (started from a file manager there is no terminal to show it on), after which the run ends.
    void openCommandLine(const CommandLine &commandLine);

    RunState &state() { return s; }
    Form1 *mainWindow() const { return form1_; }
    StartForm *startForm() const { return startForm_; }
    Form3 *statisticsWindow() const { return form3_; } // null until first used
    const GlobalSettings &globals() const { return globals_; }
    bool ended() const { return ended_; }
    // The background work of the window: the line finder, the piece tops and the page reading.
    JobRunner &jobs() { return *jobs_; }

    HelpWindow *helpWindow() const; // nullptr until the commands help is first opened
    TranscriptionWatch *transcriptionWatch() const { return watch_.get(); }

    // The whole screen in twips.
    QSize screenTwips() const;

private:
    void createMainWindow();
    void wireMainWindow();
    void wireStartForm();
    void prepareMainWindow(bool firstScan, const QString &versionText);
    std::optional<QString> loadFiles(FileKind kind);
    void eventPending(); // what the application adds to the end of every event
    void formResize();
    void saveDefaults(); // the settings with the window's placement and the scan being checked
    void formUnload();
    void exitProgram();
    // The work the state now wants in the background started, and what it no longer wants
    // cancelled: asked at the end of every event.
    void askForJobs();
    void findLines();
    // On a scan of part of a page, the entries at its columns' tops, read after the finder's answer.
    void readPieceTops();
    // A page whose lines, entries and first names agree lined up without keys (LineUpFromPrint).
    void lineUpFromPrint();
    // The reading of the page (ScanproofReading.cpp).
    void scheduleReading();
    void readPage();
    void stopReading();
    // Every job cancelled and the reading forgotten: a new scan, a reload, the end of the run.
    void stopAllJobs();

    // The main window's commands that reach beyond it (ScanproofAppCommands.cpp).
    void wireWindowCommands();
    void reloadTranscription();
    void newScan();
    void showCommandsHelp();
    void showAbout();
    void toggleDiagnostics();
    void refreshDiagnostics();
    void closeOwnWindows();
    void watchTranscription(const QString &path);
    void scheduleChangeCheck();
    void changeCheck();

    // The Statistics window (ScanproofStatistics.cpp).
    Form3 &statistics();
    void showStatistics();
    void showStatisticsAlone();
    void refreshStatistics();
    void printStatistics();
    void closeStatistics();

    RunState s;
    Services services_;
    std::unique_ptr<Prompt> ownPrompt_;
    std::unique_ptr<FileChooser> ownChooser_;
    std::unique_ptr<SettingsStore> ownStore_;
    std::unique_ptr<ScanTypeChooser> ownScanTypes_;
    std::unique_ptr<ReportPrinter> ownPrinter_;
    std::unique_ptr<QtTextMeasurer> measurer_;
    std::unique_ptr<DialogRunner> ownDialogs_;
    std::unique_ptr<TranscriptionWatch> watch_;
    std::unique_ptr<FileChooser> presetChooser_; // the command line's files, then the dialogs
    Prompt *prompt_ = nullptr;
    DialogRunner *dialogs_ = nullptr;
    QPointer<HelpWindow> help_;
    bool reloading_ = false;
    bool changeCheckQueued_ = false;
    FileChooser *chooser_ = nullptr;
    SettingsStore *store_ = nullptr;
    ReportPrinter *printer_ = nullptr;
    GlobalSettings globals_;
    Form1 *form1_ = nullptr;
    std::unique_ptr<EventRun> events_; // runs and ends every event of form1_
    StartForm *startForm_ = nullptr;
    Form3 *form3_ = nullptr;
    bool ended_ = false;
    bool unloading_ = false;

    // The page reading, on a pool of its own (the scan view and the line finder use the global one).
    QThreadPool readingPool_;
    // After the pool: it goes first, its jobs cancelled and waited for.
    std::unique_ptr<JobRunner> jobs_;
    bool readingQueued_ = false;
    bool checkTesseract_ = false; // the reader is Tesseract's: its language file is looked for first
};
