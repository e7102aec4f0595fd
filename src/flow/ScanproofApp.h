#pragma once

#include "settings/Settings.h"
#include "state/RunState.h"
#include "transcription/FileKind.h"

#include <QDateTime>
#include <QFutureWatcher>
#include <QSize>
#include <functional>
#include <memory>
#include <optional>

class FileChooser;
class Form1;
class Prompt;
class QtTextMeasurer;
class ScanTypeChooser;
class SettingsStore;
class StartForm;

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
        std::function<void()> quit;     // ends the run (the event loop)
        std::function<QDateTime()> now; // the clock
    };

    ScanproofApp();
    explicit ScanproofApp(Services services);
    ~ScanproofApp();
    ScanproofApp(const ScanproofApp &) = delete;
    ScanproofApp &operator=(const ScanproofApp &) = delete;

    // Shows the start screen.
    void start();
    // Opens this scan and transcription as steps 1 and 2 would, and goes on as if the skip box were
    // ticked: the files are checked and reported exactly as the dialogs' choice would be.
    void openFiles(const QString &scan, const QString &transcription);

    RunState &state() { return s; }
    Form1 *mainWindow() const { return form1_; }
    StartForm *startForm() const { return startForm_; }
    const GlobalSettings &globals() const { return globals_; }
    bool ended() const { return ended_; }

    // The whole screen in twips.
    QSize screenTwips() const;

private:
    void createMainWindow();
    void wireMainWindow();
    void wireStartForm();
    void prepareMainWindow(bool firstScan, const QString &versionText);
    std::optional<QString> loadFiles(FileKind kind);
    void afterEvent();
    void formResize();
    void formUnload();
    void exitProgram();
    void findLines();

    RunState s;
    Services services_;
    std::unique_ptr<Prompt> ownPrompt_;
    std::unique_ptr<FileChooser> ownChooser_;
    std::unique_ptr<SettingsStore> ownStore_;
    std::unique_ptr<ScanTypeChooser> ownScanTypes_;
    std::unique_ptr<QtTextMeasurer> measurer_;
    std::unique_ptr<FileChooser> presetChooser_; // the command line's files, then the dialogs
    Prompt *prompt_ = nullptr;
    FileChooser *chooser_ = nullptr;
    SettingsStore *store_ = nullptr;
    GlobalSettings globals_;
    Form1 *form1_ = nullptr;
    StartForm *startForm_ = nullptr;
    bool ended_ = false;
    bool unloading_ = false;

    // The line finder, run in the background on the scan shown: one request at a time.
    std::unique_ptr<QFutureWatcher<PageLines::Found>> finder_;
    QString findingScan_;
    PageLines::Hints findingHints_;
};
