// The reading of the printed page in the background: started once the columns are known, kept
// through zooms and steps, stopped and started again when the transcription, the scan or the
// columns change. The job (PageReadingRun::job) runs through the window's JobRunner on the
// application's own pool at a low priority; its progress and its answer land as events of their
// own, and only while the reading they were made for is the one asked for.
#include "windows/ScanproofApp.h"

#include "desktop/ScanView.h"
#include "flow/PageReadingRun.h"
#include "flow/WindowJobs.h"
#include "mainwindow/Form1.h"
#include "threads/JobRunner.h"

#include <QTimer>

void ScanproofApp::scheduleReading() {
    if (readingQueued_ || !form1_ || ended_ || !s.im || !s.im->LoadComplete() || s.im->ErrorCode() != 0)
        return;
    const QImage &image = form1_->view()->image();
    // Hidden, the window is between scans (Load new scan): what it shows is no longer asked for.
    const auto ask =
        form1_->isVisible() ? PageReadingRun::ask(s, image.size(), s.im->ZoomFactor()) : std::nullopt;
    const bool idle = s.reading.phase == PrintReading::Phase::Idle;
    if (ask ? idle || !PageReadingRun::same(s.reading, s, *ask) : !idle) {
        // After this event, as one of its own: the key, zoom or frame that ended here is not held up.
        readingQueued_ = true;
        QTimer::singleShot(0, form1_, [this] {
            readingQueued_ = false;
            if (form1_ && !ended_)
                form1_->handle([this] { readPage(); });
        });
    }
}

void ScanproofApp::readPage() {
    if (!form1_ || ended_ || !s.im || !s.im->LoadComplete() || s.im->ErrorCode() != 0)
        return;
    const QImage &image = form1_->view()->image();
    // Hidden, the window is between scans (Load new scan): what it shows is no longer asked for.
    const auto ask =
        form1_->isVisible() ? PageReadingRun::ask(s, image.size(), s.im->ZoomFactor()) : std::nullopt;
    if (s.reading.phase != PrintReading::Phase::Idle && !(ask && PageReadingRun::same(s.reading, s, *ask)))
        stopReading();
    if (!ask || s.reading.phase != PrintReading::Phase::Idle)
        return;
    PageReadingRun::started(s, *ask);
    jobs_->start(WindowJobs::ReadingPage,
                 PageReadingRun::job(s, *ask, image, services_.readers, checkTesseract_, &readingPool_));
}

void ScanproofApp::stopReading() {
    // Its answer is dropped; the job stops after the entry it is reading.
    jobs_->cancel(WindowJobs::ReadingPage);
    if (s.reading.phase != PrintReading::Phase::Idle)
        PageReadingRun::stopped(s);
}
