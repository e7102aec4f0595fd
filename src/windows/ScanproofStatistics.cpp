// The Statistics window's part of the run: created on first use, shown beside the main window or
// on its own, brought up to date at the end of the events that change what it counts, closed at exit.
#include "windows/ScanproofApp.h"

#include "mainwindow/Form1.h"
#include "platform/Prompt.h"
#include "settings/ScanHistory.h"
#include "statistics/PrintStats.h"
#include "statistics/StatsViews.h"
#include "windows/Form3.h"

#include <QPushButton>
#include <QTimer>

Form3 &ScanproofApp::statistics() {
    if (form3_)
        return *form3_;
    form3_ = new Form3(Form3::Sources{s.model, s.layout, s.history, s.StatsView, &s.reading});
    form3_->setAttribute(Qt::WA_DeleteOnClose, false);
    form3_->now = services_.now;
    form3_->SaveForHistory = [this] {
        // The scan being checked is saved first, so that it heads the list as record 1.
        if (form1_)
            saveDefaults();
        SetScanCurrent(s.history, s.model.ScanFile);
    };
    form3_->PrintStats = [this] { printStatistics(); };
    form3_->FocusMainWindow = [this] {
        if (!form1_ || !form1_->isVisible())
            return;
        form1_->activateWindow();
        form1_->focusDummyBox();
    };
    form3_->CloseMainWindow = [this] { exitProgram(); };
    form3_->MainWindowFrame = [this] {
        return form1_ && form1_->isVisible() ? form1_->frameGeometry() : QRect();
    };
    return *form3_;
}

void ScanproofApp::showStatistics() {
    Form3 &w = statistics();
    w.UpdateStats();
    w.show();
    w.raise();
    s.StatsClicked = true;
    // The main window's event ends by giving its keys back to DummyBox; the statistics window
    // takes the focus after that.
    QTimer::singleShot(0, &w, [&w] { w.activateWindow(); });
}

void ScanproofApp::showStatisticsAlone() {
    if (ended_)
        return;
    Form3 &w = statistics();
    w.setMode(Form3::Mode::Exit);
    w.UpdateStats();
    w.SelectOption(StatsViews::FileHeader);
    // Nothing can be flagged, nor the print read, without a scan to step through.
    w.option(StatsViews::FlaggedRecords)->setEnabled(false);
    w.option(StatsViews::Doubtful)->setEnabled(false);
    w.show();
    w.raise();
    w.activateWindow();
}

void ScanproofApp::refreshStatistics() {
    if (form3_)
        form3_->UpdateStats();
}

void ScanproofApp::printStatistics() {
    PrintStats::PrintStats(s.model, s.layout, PrintStats::Services{*prompt_, *printer_, *chooser_},
                           services_.now(), s.reading.report);
}

void ScanproofApp::closeStatistics() {
    if (!form3_)
        return;
    form3_->setMode(Form3::Mode::Die);
    form3_->close();
}
