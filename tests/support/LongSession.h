#pragma once

// A long day of checking in the whole window, in pieces: the sample scan of 1995 with a transcription
// of 1000 lines, stepped through with ENTER (back to the top after the last entry), the zoom through
// every step and back, the scan turned about. Shared by the long-session test and the bench that
// follows the memory over such a day.

#include "AppRun.h"

#include "desktop/ScanView.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QSignalSpy>

namespace LongSession {

// How long the view may take to finish its background work: a busy machine (three sessions at once on
// two cores) needs many times what an idle one does, and the wait ends at the view's signal.
constexpr int IdleWaitMs = 120000;

// A transcription of 1000 lines: the header, then entries in alphabetical order.
inline bool writeTranscription(const QString &path) {
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    f.write("+INFO,test@example.org,,SEQ,BIRTHS,CP1252\r\n+S,1995,\r\n+PAGE,123\r\n");
    for (int k = 0; k < 997; ++k)
        f.write(QStringLiteral("NAME%1,John,SMITH,Leeds,4751,C36,40,0495\r\n")
                    .arg(k, 4, 10, QLatin1Char('0'))
                    .toLatin1());
    return f.error() == QFileDevice::NoError;
}

// The scan and the 1000 lines opened, its two columns chosen, and the calibration's proposals all
// taken; false when the transcription could not be written.
inline bool open(AppRun &r) {
    r.answerScanTypes({2, 1, true});
    r.prompt.fallback = [](const ScriptedPrompt::Asked &a) {
        return a.buttons == Prompt::Buttons::YesNo ? Prompt::Answer::Yes : Prompt::Answer::Ok;
    };
    const QString transcription = r.dir.filePath(QStringLiteral("1995B-0123.SCA"));
    if (!writeTranscription(transcription))
        return false;
    r.app->openFiles(QStringLiteral(SCANPROOF_SAMPLES "/1995B-0123.gif"), transcription);
    r.calibrate();
    return true;
}

// count presses of ENTER, HOME after the last entry; the view paints now and then.
inline void step(AppRun &r, int count) {
    for (int k = 0; k < count; ++k) {
        if (r.s().model.CurrentLine >= r.s().model.LineCount)
            r.key(Qt::Key_Home);
        else
            r.key(Qt::Key_Return);
        if (k % 200 == 0)
            QCoreApplication::processEvents();
    }
}

// In by every zoom step (F11), then out by every one (F12).
inline void zoomAll(AppRun &r) {
    for (int k = 0; k < 30 && r.s().form.ZoomInEnabled; ++k) {
        r.key(Qt::Key_F11);
        QCoreApplication::processEvents();
    }
    for (int k = 0; k < 30 && r.s().form.ZoomOutEnabled; ++k) {
        r.key(Qt::Key_F12);
        QCoreApplication::processEvents();
    }
}

// turns clicks of the rotation buttons, left and right in turn (an even number ends where it began).
inline void turnAbout(AppRun &r, int turns = 100) {
    for (int k = 0; k < turns; ++k) {
        r.click(k % 2 ? "RotateRight" : "RotateLeft");
        QCoreApplication::processEvents();
    }
}

// Until the view has finished its background work: its idle signal, when it is busy now, and again
// when what the last job's end posted (a frame) starts more; false when it is still busy after boundMs.
inline bool waitIdle(ScanView *view, int boundMs = IdleWaitMs) {
    QSignalSpy idle(view, &ScanView::idle);
    const QDeadlineTimer deadline(boundMs);
    for (;;) {
        while (view->isBusy())
            if (deadline.hasExpired() || !idle.wait(int(qMax<qint64>(1, deadline.remainingTime()))))
                return false;
        QCoreApplication::processEvents();
        if (!view->isBusy())
            return true;
    }
}

} // namespace LongSession
