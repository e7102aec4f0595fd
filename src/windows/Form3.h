#pragma once

#include "settings/ScanRecord.h"
#include "transcription/PeriodLayout.h"
#include "transcription/Transcription.h"

#include <QDateTime>
#include <QRect>
#include <QWidget>
#include <array>
#include <functional>

class QPlainTextEdit;
struct PrintReading;
class QPushButton;

// The Statistics window: the summary of the transcription being checked and one of five views of
// it (StatsViews), with Print and Hide, and the page reading's Doubtful Entries below them. It reads
// the run's model, layout, history and page reading and keeps the
// view shown in the run's StatsView; everything beyond itself it asks for through the members below.
// The window's mode is the caption of its Hide button: "Hide", "Exit" when it is the program's only
// window, "Die" while the program closes.
class Form3 : public QWidget {
    Q_OBJECT
public:
    struct Sources {
        const Transcription &model;
        const PeriodLayout &layout;
        const History &history;
        std::int16_t &StatsView;
        const PrintReading *reading = nullptr; // the Doubtful Entries view's; none: the button is hidden
    };
    enum class Mode { Hide, Exit, Die };

    explicit Form3(Sources sources, QWidget *parent = nullptr);

    // Rebuilds the summary and the view shown; centres the window over the main window the first time.
    void UpdateStats();
    void SelectOption(int opt);
    // Rebuilds the view shown (StatsView).
    void RefreshTabs();

    // The controls' clicks.
    void Options_Click(int index);
    void PrintB_Click();
    void Command1_Click();

    Mode mode() const;
    void setMode(Mode mode);

    // Calls out.
    std::function<void()> SaveForHistory;  // before the History view: the scan being checked becomes record 1
    std::function<QDateTime()> now;        // the clock of the History view
    std::function<void()> PrintStats;      // the report
    std::function<void()> FocusMainWindow; // Hide, and after printing: the keys go back to the main window
    std::function<void()> CloseMainWindow; // Exit: the program ends
    std::function<QRect()> MainWindowFrame; // where to centre; empty while the main window is not shown

    QPlainTextEdit *stats() const { return stats_; }
    QPlainTextEdit *text1() const { return text1_; }
    QPushButton *option(int index) const; // 0..5
    QPushButton *printButton() const { return printB_; }
    QPushButton *command1() const { return command1_; }

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void underline(int index);
    void centre();
    int lastView() const;

    Sources src_;
    QPlainTextEdit *stats_;
    QPlainTextEdit *text1_;
    std::array<QPushButton *, 6> options_{};
    QPushButton *printB_;
    QPushButton *command1_;
    bool centred_ = false;
};
