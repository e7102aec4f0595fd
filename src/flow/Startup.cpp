#include "flow/Startup.h"

#include "commands/CalibrationFlow.h"
#include "geometry/PageGeometry.h"
#include "geometry/Zoom.h"
#include "platform/ImageView.h"
#include "presentation/BoxColours.h"
#include "presentation/WindowLayout.h"
#include "settings/ScanHistory.h"
#include "settings/Settings.h"
#include "state/RunState.h"
#include "transcription/Numeric.h"
#include "transcription/PeriodLayouts.h"
#include "transcription/ScanTypes.h"

#include <algorithm>

namespace Startup {

float boxPerCentFor(int scanType, int numColumns) {
    const bool twoPages = ScanTypes::isDoublePage(scanType);
    if (numColumns <= 1)
        return twoPages ? 0.3f : 0.6f;
    if (numColumns == 2)
        return twoPages ? 0.24f : 0.48f;
    return twoPages ? 0.15f : 0.3f;
}

float defaultZoomPercent(int scanType, int numColumns) {
    const bool twoPages = ScanTypes::isDoublePage(scanType);
    if (numColumns <= 1)
        return twoPages ? 200 : 100;
    if (numColumns == 2)
        return twoPages ? 300 : 150;
    return twoPages ? 400 : 200;
}

void Form_Load(RunState &s, const GlobalSettings &globals) {
    s.form.BoxColourIndex = globals.TextBoxColour;
    s.box.BackColor = BoxColours::colour(globals.TextBoxColour);
    s.form.MenuShowRptSurnamesChecked = globals.ShowRptSurnames;
    s.BoxDesignHeight = 735;
    s.footer.FooterShift = 0;
    s.layout.SurnameOwnLine = false;
    Form_Load2(s);
}

void Form_Load2(RunState &s) {
    s.calib.reset(); // AwaitResume, Resizing, OwnScroll off; CalibIncomplete on; columns uncalibrated
    s.RotationAngle = 0;
    s.RotateHintShown = false;
    s.layout.NumColumns = 3;
    s.layout.ScanType = ScanTypes::WholePage;
    s.layout.AskScanType = false;
    s.layout.ScanTypeChosen = false;
    s.StatsView = 0;
    s.StatsClicked = false;
    s.model.CurrentLine = 0;
    s.calib.FrameFontSize = Numeric::round16(9.75); // the designed label font
    s.zoom = ZoomState();

    // The view keeps negative and mirror across loads: undo the last picture's, so that the next one
    // shows as stored and its remembered options are applied to it afresh.
    if (s.im && s.form.Display.Negative)
        s.im->Negate();
    if (s.im && s.form.MenuMirrorChecked)
        s.im->Mirror();
    s.form.Display.Negative = false;
    s.form.MenuMirrorChecked = false;
    s.form.Display.Adjust = ImageAdjust();
    if (s.im)
        s.im->SetAdjust(s.form.Display.Adjust);
    s.Changes = EntryChanges();

    s.form.AdjColsVisible = false;
    s.form.AdjColEnabled.fill(false);
    s.form.AdjColVisible.fill(false);
    s.form.AdjColTextVisible.fill(false);
    s.form.AdjColText[0].clear();
    s.form.AdjColText[1].clear();
    WindowLayout::ArrangeFooter(s.footer, s.form.AdjColsVisible);
}

void InitialiseForm1(RunState &s, const GlobalSettings &globals, QSize screenTwips, const Window &window) {
    // 1-2: the period layout, the line jumps it implies, and the scan type when it is uncertain.
    if (PeriodLayouts::SetupIndexLayout(s.model, s.layout, rememberedLayout(s.history))) {
        s.history.HistIndex = 0;
        s.history.HistFallback = 0;
    }
    s.box.FontFace = PeriodLayouts::BoxFontFace(s.layout, s.box.FontFace);
    PageGeometry::CalcLineJump(s.model, s.layout, s.calib.ColFirst);
    if (s.layout.AskScanType) {
        CalibrationFlow::AskScanTypes(s);
        s.layout.AskScanType = false;
    }

    // 3-4: the window's size from the settings, then its layout.
    const int sw = screenTwips.width();
    const int sh = screenTwips.height();
    s.form.Width = (globals.FormWidth > 100 && globals.FormWidth < sw - 200) ? globals.FormWidth : sw - 200;
    s.form.Height =
        (globals.FormHeight > 100 && globals.FormHeight < sh - 600) ? globals.FormHeight : sh - 600;
    s.form.Left = globals.FormLeft;
    s.form.Top = globals.FormTop;
    if (window.place)
        window.place();

    // 6-8: the box's width for this layout, its texts emptied.
    s.calib.BoxPerCent = boxPerCentFor(s.layout.ScanType, s.layout.NumColumns);
    s.box.Width = Numeric::round32(s.im->ZoomFactor() * s.im->ImageWidth() * s.calib.BoxPerCent);
    if (s.im->Width() < s.box.Width + s.calib.PosnLeft)
        s.box.Width = Numeric::round32((s.im->Width() - s.calib.PosnLeft) * 0.95);
    s.box.NameBox.Caption.clear();
    s.box.DistBox.Caption.clear();
    s.notes.set(Notes::Clear, QString());
    s.box.NotesBox.Caption = s.notes.caption();

    // 9: the window shows, the keys go to it.
    if (window.show)
        window.show();

    // 10: the zoom at which the scan's width fills the view, and the range around it.
    s.im->SetZoom(1.0);
    s.zoom.ViewWidth = s.im->Width();
    const double imageWidth = s.im->ZoomFactor() * s.im->ImageWidth();
    s.zoom.FitScale = imageWidth > 0 ? float(s.zoom.ViewWidth * 100.0 / imageWidth) : 100.0f;
    s.zoom.MinScale = s.zoom.FitScale / 10;
    s.zoom.MaxScale = s.zoom.FitScale * 8;
    s.zoom.Scale = s.zoom.FitScale;

    // 11-12: the remembered zoom when it is a sensible one, else the layout's.
    const int recordIndex = s.history.current();
    const ScanRecord &record = s.history.currentRecord();
    if (recordIndex > 0 && record.Scale >= s.zoom.MinScale && record.Scale <= s.zoom.FitScale * 4.1f)
        // At MinScale the percent may round to just under 10, which ApplyZoom would not take as one.
        Zoom::ApplyZoom(s, std::max(10.0, record.Scale * 100.0 / s.zoom.FitScale));
    else
        Zoom::ApplyZoom(s, defaultZoomPercent(s.layout.ScanType, s.layout.NumColumns));

    // 13: the image options of the remembered scan (an empty record: anti-alias and smoothing on).
    ScanDisplay &shown = s.form.Display;
    shown = record.Display;
    shown.Adjust = shown.Adjust.bounded();
    s.im->SetAntiAlias(shown.AntiAlias);
    if (shown.Negative)
        s.im->Negate();
    s.im->SetAdjust(shown.Adjust);
    s.im->SetSmoothing(shown.Smoothing);

    // 14: surnames on their own line, as remembered for this scan.
    if (record.SurnameOwnLine) {
        s.layout.SurnameOwnLine = *record.SurnameOwnLine;
        PageGeometry::CalcLineJump(s.model, s.layout, s.calib.ColFirst);
    }

    // 15: the magnifier is a setting of the program, not of the scan.
    s.form.MenuMagnifierChecked = globals.Magnifier;
    s.im->SetMagnifier(s.form.MenuMagnifierChecked);

    // 16: "Adjust columns" for the positions this period places by tab.
    const bool age = s.layout.tabAge >= 1 && s.layout.tabAge <= 98;
    const bool dist = s.layout.tabDist >= 1 && s.layout.tabDist <= 98;
    s.form.AdjColEnabled = {age, age, dist, dist};
    s.form.AdjColTextEnabled = {age, dist};
    if (age || dist) {
        s.form.AdjColsVisible = true;
        s.form.AdjColText[0] =
            s.model.IndexEvent == QLatin1String("D") ? QStringLiteral("Age") : QStringLiteral("MdnN");
        s.form.AdjColText[1] = QStringLiteral("Dist");
        s.form.AdjColTextVisible = {true, true};
        s.form.AdjColVisible.fill(true);
        WindowLayout::ArrangeFooter(s.footer, true);
    }

    // 17: the calibration.
    s.calib.CalibStage = 0;
    CalibrationFlow::CalibrateTextbox(s);
}

} // namespace Startup
