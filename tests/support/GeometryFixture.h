#pragma once

#include "FakeImageView.h"

#include "commands/Refresh.h"
#include "geometry/KeepInView.h"
#include "platform/ScriptedPrompt.h"
#include "platform/ScriptedScanTypeChooser.h"
#include "state/RunState.h"

#include <QStringList>
#include <utility>

// A main window's state over a fake view, for the alignment and zoom tests. The scan is 12000 x 30000
// twips at zoom 1.0 in a view of 9000 x 9000 twips placed at (15, 10); the view's Scrolled event
// goes to the real handler. Lines are added directly to the model. event() runs a procedure as the
// window runs an event: the refresh follows it.
struct GeometryFixture {
    explicit GeometryFixture(qint32 imageWidth = 12000, qint32 imageHeight = 30000, qint32 viewWidth = 9000,
                             qint32 viewHeight = 9000)
        : view(imageWidth, imageHeight, viewWidth, viewHeight) {
        s.im = &view;
        s.prompt = &prompt;
        s.scanTypes = &scanTypes;
        view.onScrolled = [this] { KeepInView::OnScrolled(s.calib, s.box, s.form, view); };
    }

    // One event as the main window runs it: the work, then the refresh at its end. What it leaves
    // to the windows (the statistics, the end of a calibration) is counted.
    template <typename Work> void event(Work &&work) {
        work();
        Refresh::AfterEvent(s);
        statsCalls += std::exchange(s.pending.stats, false);
        calibrations += std::exchange(s.pending.calibrated, false);
    }
    GeometryFixture(const GeometryFixture &) = delete;
    GeometryFixture &operator=(const GeometryFixture &) = delete;

    // An entry line; returns its line number.
    int addEntry(const QString &surname, const QString &forenames = QStringLiteral("John"),
                 const QString &thirdCol = QString()) {
        Transcription &m = s.model;
        const int n = ++m.LineCount;
        TransLine &l = m.lines[n];
        l = TransLine();
        l.Surname = surname;
        l.Forenames = forenames;
        l.ThirdCol = thirdCol;
        l.District = QStringLiteral("Leeds");
        l.EntryNo = ++m.EntryCount;
        l.LineJump = 1;
        l.LineText = surname + QStringLiteral(",") + forenames;
        return n;
    }
    // A line that is not an entry (comment, header, +PAGE); returns its line number.
    int addOther(const QString &tag = QStringLiteral("#")) {
        Transcription &m = s.model;
        const int n = ++m.LineCount;
        m.lines[n] = TransLine();
        m.lines[n].Surname = tag;
        m.lines[n].LineText = tag;
        return n;
    }
    void addEntries(int count) {
        for (int k = 0; k < count; ++k)
            addEntry(QStringLiteral("Name%1").arg(k, 4, 10, QLatin1Char('0')));
    }
    // A "+PAGE" line for printed page number page.
    int addPage(int page) {
        Transcription &m = s.model;
        const int n = addOther(QStringLiteral("+PAGE"));
        ++m.PageCount;
        m.PageNo[m.PageCount] = static_cast<qint16>(page);
        m.PageLine[m.PageCount] = static_cast<qint16>(n);
        return n;
    }
    // Columns 1..n as calibrated: top, left and first line of each.
    void calibrate(const QList<int> &tops, const QList<int> &lefts, const QList<int> &firsts) {
        for (int c = 0; c < tops.size(); ++c) {
            s.calib.ColTop[c + 1] = tops[c];
            s.calib.ColLeft[c + 1] = lefts[c];
            s.calib.ColFirst[c + 1] = firsts[c];
        }
    }

    FakeImageView view;
    RunState s;
    ScriptedPrompt prompt;
    ScriptedScanTypeChooser scanTypes;
    int statsCalls = 0;
    int calibrations = 0;
};
