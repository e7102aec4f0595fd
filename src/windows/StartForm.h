#pragma once

#include "transcription/FileKind.h"

#include <QWidget>
#include <functional>
#include <optional>

class QCheckBox;
class QLabel;
class QPushButton;

// The start screen: four step buttons that lead from choosing the scan to checking it, the skip box,
// Restore Defaults and Quit. It keeps the steps' order (which button is enabled when) and calls out
// for everything else through the std::function members, which the caller connects to the main
// window, the loader, the settings store and the statistics window.
class StartForm : public QWidget {
    Q_OBJECT
public:
    explicit StartForm(QWidget *parent = nullptr);

    // The screen's load: reads the skip setting, resets the captions and the buttons. Call it after
    // connecting the members below, and again before showing the screen for a further scan.
    void Load();
    // The main window's "Load new scan": step 1 then prepares the loaded main window again.
    void NewScan();

    // "Version X.Y.Z / date" from the build.
    static QString versionText();

    bool FirstScan = true;
    bool SettingSkip = false;
    bool Quitting = false;
    QString ImgChosen;
    std::optional<QString> TransChosen; // nothing: the transcription was refused, the run ends

    // Calls out.
    std::function<void(bool firstScan, const QString &versionText)> PrepareMainWindow; // load or Form_Load2
    // The scan's path ("" for none), or the transcription's (nothing when refused).
    std::function<std::optional<QString>(FileKind kind)> LoadFiles;
    std::function<void()> InitialiseForm1;
    std::function<void()> FocusDummyBox;       // step 4: the keys go to the main window
    std::function<void()> ShowStatisticsAlone; // no scan: the statistics window on its own
    std::function<void()> HideMainWindow;      // NewScan
    std::function<void()> QuitProgram;         // closes the statistics, main, About and Help windows
    std::function<bool()> ReadSkipSetting;     // "Global"/"SkipOpenScreen" is "Y"
    std::function<void(bool skip)> SaveSkipSetting;
    // Asks, keeps a copy and empties the store when it holds "Global"/"Version"; true when it did.
    std::function<bool()> RestoreDefaultSettings;

    // The four steps and the other buttons, as their clicks run them.
    void Stage1_Click();
    void Stage2_Click();
    void Stage3_Click();
    void Stage4_Click();
    void RestoreDefaults_Click();
    void Quit_Click();

    QPushButton *stage(int i) const; // 1..4
    QCheckBox *skipSteps() const;
    QPushButton *restoreDefaults() const;
    QPushButton *quitButton() const;
    QLabel *versionLabel() const;
    QLabel *chosenLabel(int i) const; // 1, 2: the file chosen at that step, beside its button

protected:
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void showChosen(int step, const QString &path);

    QPushButton *stage_[5] = {};
    QLabel *chosen_[3] = {};
    QCheckBox *skipSteps_;
    QPushButton *restoreDefaults_, *quit_;
    QLabel *label1_, *label3_, *picture1_;
    bool inQuit_ = false;
    bool chosenOnce_ = false; // step 1 has run since the screen's load
};
