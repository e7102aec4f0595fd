// The reading of the printed page in the background: started once the columns are known, kept
// through zooms and steps, stopped and started again when the transcription, the scan or the
// columns change. The job runs on the application's own pool at a low priority; its progress and
// its answer come back through the watcher's queued signals, each handled as an event of its own.
#include "windows/ScanproofApp.h"

#include "desktop/ScanView.h"
#include "flow/PageReadingRun.h"
#include "mainwindow/Form1.h"
#include "pagereading/TesseractReader.h"
#include "platform/ThreadPriority.h"

#include <QThread>
#include <QTimer>
#include <QtConcurrent>

void ScanproofApp::scheduleReading() {
    if (readingQueued_ || !form1_ || ended_ || !s.im || !s.im->LoadComplete() || s.im->ErrorCode() != 0)
        return;
    const QImage &image = form1_->view()->image();
    const auto ask = PageReadingRun::ask(s, image.size(), s.im->ZoomFactor());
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
    const auto ask = PageReadingRun::ask(s, image.size(), s.im->ZoomFactor());
    if (s.reading.phase != PrintReading::Phase::Idle && !(ask && PageReadingRun::same(s.reading, s, *ask)))
        stopReading();
    if (!ask || s.reading.phase != PrintReading::Phase::Idle)
        return;

    PageReadingRun::started(s, *ask);
    reading_ = std::make_unique<QFutureWatcher<ReadingAnswer>>();
    QFutureWatcher<ReadingAnswer> *watcher = reading_.get();
    QObject::connect(watcher, &QFutureWatcherBase::progressValueChanged, form1_, [this, watcher](int done) {
        const int total = watcher->progressMaximum();
        form1_->handle([&] { PageReadingRun::progressed(s.reading, done, total); });
    });
    QObject::connect(watcher, &QFutureWatcherBase::finished, form1_, [this, watcher] {
        const ReadingAnswer answer =
            watcher->future().resultCount() > 0 ? watcher->result() : ReadingAnswer();
        reading_.release()->deleteLater(); // it is still telling of its end
        form1_->handle([&] {
            if (!answer.unavailable.isEmpty())
                PageReadingRun::unavailable(s, answer.unavailable);
            else
                PageReadingRun::finished(s, answer.result);
        });
    });
    watcher->setFuture(
        QtConcurrent::run(&readingPool_, [input = PageReadingRun::input(s, *ask, image), from = ask->fromLine,
                                          readers = services_.readers,
                                          check = checkTesseract_](QPromise<ReadingAnswer> &promise) {
            lowerThisThreadsPriority();
            ReadingAnswer answer;
            if (check && !TesseractReader::available(&answer.unavailable)) {
                promise.addResult(answer);
                return;
            }
            if (promise.isCanceled())
                return;
            PageReading job(input, readers);
            job.setThreads(PageReading::besideWindow(QThread::idealThreadCount()));
            job.setWrapAround(true);
            bool ranged = false;
            job.setProgress([&](const EntryRead &, int done, int total) {
                if (promise.isCanceled())
                    job.cancel();
                if (!ranged) {
                    promise.setProgressRange(0, total);
                    ranged = true;
                }
                promise.setProgressValue(done);
            });
            answer.result = job.run(from);
            promise.addResult(answer);
        }));
}

void ScanproofApp::stopReading() {
    if (reading_) {
        // Its answer is dropped; the job stops after the entry it is reading.
        reading_->disconnect();
        reading_->cancel();
        reading_.release()->deleteLater();
    }
    if (s.reading.phase != PrintReading::Phase::Idle)
        PageReadingRun::stopped(s);
}
