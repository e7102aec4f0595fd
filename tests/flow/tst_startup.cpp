#include "GeometryFixture.h"

#include "flow/Startup.h"
#include "geometry/Zoom.h"
#include "presentation/BoxColours.h"
#include "settings/Settings.h"

#include <QtTest>

using Startup::Form_Load;
using Startup::Form_Load2;
using Startup::InitialiseForm1;

namespace {

// Sizes are in twips, 15 to a pixel here: 1920 x 15 = 28800 and 1080 x 15 = 16200. Passing the
// screen in keeps the size limits the same on whatever machine runs the tests.
const QSize Screen(28800, 16200); // 1920 x 1080 pixels

// A main window prepared for a scan of 12000 x 30000 twips in a view 9000 wide (FitScale 75), with
// a transcription of a period whose layout is certain (deaths 1900: three columns, no dialog).
struct Rig : GeometryFixture {
    // The scan-type dialog: recorded, and what it does to the layout done by onScanTypes.
    struct Dialog : ScanTypeChooser {
        // Not owned. The dialog is a member of the Rig it points to, so the pointer holds for as
        // long as the dialog exists.
        Rig *rig;
        explicit Dialog(Rig *r) : rig(r) {}
        // Logs the call before running the callback, so the list keeps the true order. The
        // callback writes straight into the layout; the two -1 values returned then leave that
        // layout standing, which layoutBoxAndZoom relies on, and the surname setting goes back as
        // it came.
        Choice choose(int, int, bool surnameOwnLine, const QString &) override {
            rig->calls << QStringLiteral("scan types");
            if (rig->onScanTypes)
                rig->onScanTypes();
            return {-1, -1, surnameOwnLine};
        }
    };

    // The dialog is built before the call list and the callback, which are declared after it. That
    // is fine because its constructor only stores the pointer and touches neither.
    explicit Rig(qint32 imageWidth = 12000, qint32 viewWidth = 9000)
        : GeometryFixture(imageWidth, 30000, viewWidth, 9000), dialog(this) {
        // The run state now points into this Rig, and the two window callbacks below capture it
        // too. A Rig must therefore stay where it was built: a copy would go on using the first
        // one's dialog and call list.
        s.scanTypes = &dialog;
        // The size is read when the window is placed, not when the callback is set. The logged
        // text therefore shows what the form held at that moment, and a size worked out too late
        // would show up in it.
        window.place = [this] {
            calls << QStringLiteral("place %1x%2").arg(s.form.Width).arg(s.form.Height);
        };
        window.show = [this] { calls << QStringLiteral("show"); };
        period(QStringLiteral("D"), 1900, 1);
        addEntries(30);
    }
    // Replaces the deaths 1900 set by the constructor. Call it before prepare(), which works out
    // the layout from these three values; the 30 entries already added stay as they are.
    void period(const QString &event, int year, int quarter) {
        s.model.IndexEvent = event;
        s.model.IndexYear = static_cast<qint16>(year);
        s.model.IndexQuarter = static_cast<qint16>(quarter);
    }
    // Makes record k the scan's own record, with a layout of its own.
    ScanRecord &remember(int k, qint16 columns = 3, qint16 scanType = 1) {
        // The reference goes into the history itself, so a test can go on changing the record
        // until it calls prepare().
        ScanRecord &r = s.history.records[k];
        r.ImgFile = QStringLiteral("1900D1-0012.jpg");
        r.NumColumns = columns;
        r.ScanType = scanType;
        r.BoxPerCent = 0.3f;
        // The index is what makes the record the scan's own. Use k from 1 up, since 0 means that
        // the scan has no record.
        s.history.HistIndex = static_cast<qint16>(k);
        return r;
    }
    // The order matters: Form_Load2 sets FitScale to 0 and the layout back to three columns, so
    // running it second would wipe out what InitialiseForm1 had settled. The history a test filled
    // in beforehand survives the reset and is read by the second step.
    void prepare() {
        event([this] { Form_Load2(s); });
        initialise();
    }
    // Separate from prepare() so that a test can start up without the reset before it.
    void initialise() {
        event([this] { InitialiseForm1(s, globals, Screen, window); });
    }
    // Matches whole entries, so a "place" call is counted only if its size is given as well.
    int count(const QString &call) const { return static_cast<int>(calls.count(call)); }

    GlobalSettings globals;
    Startup::Window window;
    Dialog dialog;
    QStringList calls;
    // Left empty, the dialog is still logged but changes nothing in the layout.
    std::function<void()> onScanTypes; // what the scan-type dialog does to the layout
};

} // namespace

// Qt Test pairs each function with the one of the same name ending in _data and runs it once per
// row. The tests build their own Rig inside the function, so no row sees the state left by
// another.
class TestStartup : public QObject {
    Q_OBJECT
private slots:
    void formLoad_data();
    void formLoad();
    void formLoad2ResetsTheScan();

    void layoutBoxAndZoom_data();
    void layoutBoxAndZoom();
    void windowSize_data();
    void windowSize();
    void fitScale_data();
    void fitScale();
    void rememberedZoom_data();
    void rememberedZoom();
    void rememberedSmallestStep_data();
    void rememberedSmallestStep();
    void imageOptions_data();
    void imageOptions();
    void surnameOwnLine_data();
    void surnameOwnLine();
    void magnifier_data();
    void magnifier();
    void adjustColumns_data();
    void adjustColumns();
    void scanTypeAskedOnce();
    void calibrationStarts();
};

void TestStartup::formLoad_data() {
    QTest::addColumn<int>("colour");
    QTest::addColumn<bool>("repeated");
    QTest::newRow("first colour, repeats shown") << 1 << true;
    QTest::newRow("blue, repeats hidden") << 4 << false;
    QTest::newRow("brown, repeats hidden") << 6 << false;
}

void TestStartup::formLoad() {
    QFETCH(int, colour);
    QFETCH(bool, repeated);
    Rig r;
    r.globals.TextBoxColour = static_cast<qint16>(colour);
    r.globals.ShowRptSurnames = repeated;
    // These three start out wrong on purpose: 100 instead of 735, true instead of false and 7
    // instead of 0. The checks below pass only if Form_Load wrote them itself.
    r.s.BoxDesignHeight = 100;
    r.s.layout.SurnameOwnLine = true;
    r.s.model.CurrentLine = 7;
    r.event([&] { Form_Load(r.s, r.globals); });
    QCOMPARE(r.s.form.BoxColourIndex, colour);
    // The form keeps the colour's number and the box the colour itself; both must come from the
    // one stored setting.
    QCOMPARE(r.s.box.BackColor, BoxColours::colour(colour));
    QCOMPARE(r.s.form.MenuShowRptSurnamesChecked, repeated);
    QCOMPARE(r.s.BoxDesignHeight, qint16(735));
    QVERIFY(!r.s.layout.SurnameOwnLine);
    // The per-scan reset ran: the current line and the footer (closed up over the hidden AdjCols).
    QCOMPARE(r.s.model.CurrentLine, qint16(0));
    QCOMPARE(r.s.footer.FooterShift, qint16(2040));
}

void TestStartup::formLoad2ResetsTheScan() {
    Rig r;
    // Everything as a finished scan leaves it, the footer opened for the "Adjust columns" frame.
    r.initialise();
    RunState &s = r.s;
    s.calib.AwaitResume = true;
    s.calib.Resizing = true;
    s.RotateHintShown = true;
    s.calib.CalibIncomplete = false;
    s.RotationAngle = 90;
    s.calib.PosnLeft = 500;
    s.calib.PosnTop = 600;
    s.calib.LineIncrTop = 200;
    // Columns are numbered from 1 to 6, so element 0 is left out here and in the check after the
    // reset.
    for (int k = 1; k <= 6; ++k) {
        s.calib.ColTop[k] = 1000 * k;
        s.calib.ColLeft[k] = 100 * k;
        s.calib.ColFirst[k] = k;
    }
    s.layout.NumColumns = 6;
    s.layout.ScanType = 40;
    s.layout.AskScanType = true;
    s.StatsView = 3;
    s.StatsClicked = true;
    s.model.CurrentLine = 12;
    s.calib.FrameFontSize = 14;
    s.form.AdjColsVisible = true;
    s.form.AdjColEnabled.fill(true);
    s.form.AdjColVisible.fill(true);
    s.form.AdjColTextVisible.fill(true);
    s.form.AdjColText = {QStringLiteral("Age"), QStringLiteral("Dist")};
    // Puts the footer back to its designed positions, as it stands when open for the frame. The
    // shift checked below is then measured from a known start, whatever the start-up above did to
    // it.
    s.footer = FooterLayout();
    // Makes sure that there is a zoom to clear. Without this, the later check for 0 could pass
    // although the reset never touched it.
    QVERIFY(s.zoom.FitScale > 0);

    Form_Load2(s);
    QVERIFY(!s.calib.AwaitResume);
    QVERIFY(!s.calib.Resizing);
    QVERIFY(!s.RotateHintShown);
    QVERIFY(s.calib.CalibIncomplete);
    QCOMPARE(s.RotationAngle, 0.f);
    QCOMPARE(s.calib.PosnLeft, 0);
    QCOMPARE(s.calib.PosnTop, 0);
    // The line step and the column values go to -1, meaning not calibrated yet, while the box
    // position goes to 0.
    QCOMPARE(s.calib.LineIncrTop, -1.f);
    for (int k = 1; k <= 6; ++k) {
        QCOMPARE(s.calib.ColTop[k], -1);
        QCOMPARE(s.calib.ColLeft[k], -1);
        QCOMPARE(s.calib.ColFirst[k], -1);
    }
    QCOMPARE(s.layout.NumColumns, qint16(3));
    QCOMPARE(s.layout.ScanType, qint16(1));
    QVERIFY(!s.layout.AskScanType);
    QCOMPARE(s.StatsView, qint16(0));
    QVERIFY(!s.StatsClicked);
    QCOMPARE(s.model.CurrentLine, qint16(0));
    QCOMPARE(s.calib.FrameFontSize, qint16(10));
    // The zoom waits for the next scan's start-up.
    QCOMPARE(s.zoom.FitScale, 0.f);

    QVERIFY(!s.form.AdjColsVisible);
    // Empty braces give an array of false values, or of empty strings for the texts. The extra
    // parentheses keep the comma inside the angle brackets from splitting the macro's arguments.
    QCOMPARE(s.form.AdjColEnabled, (std::array<bool, 4>{}));
    QCOMPARE(s.form.AdjColVisible, (std::array<bool, 4>{}));
    QCOMPARE(s.form.AdjColTextVisible, (std::array<bool, 2>{}));
    QCOMPARE(s.form.AdjColText, (std::array<QString, 2>{}));
    // The frames right of AdjCols close up over it, once.
    QCOMPARE(s.footer.FooterShift, qint16(2040));
    QCOMPARE(s.footer.RotateFrame.Left, s.footer.AdjCols.Left);
    // A fresh layout gives the designed positions to measure from, as the one in the state has
    // already moved.
    const FooterLayout designed;
    QCOMPARE(s.footer.ExitButton.Left, designed.ExitButton.Left - 2040);
    // The second reset finds the footer closed already and must not move it again. If it did, the
    // Exit button would stand 4080 left of its designed place instead of 2040.
    Form_Load2(s);
    QCOMPARE(s.footer.RotateFrame.Left, s.footer.AdjCols.Left);
    QCOMPARE(s.footer.ExitButton.Left, designed.ExitButton.Left - 2040);
}

// For the same number of columns, a double page (types 40 to 42) has half the box share and twice
// the zoom, so the box comes out equally wide on the screen. With three columns on a 12000 wide
// scan at FitScale 75, a whole page gives 12000 x 1.5 x 0.3 = 5400 and a double page 12000 x 3.0 x
// 0.15 = 5400. Change the two values together.
void TestStartup::layoutBoxAndZoom_data() {
    QTest::addColumn<int>("scanType");
    QTest::addColumn<int>("columns");
    QTest::addColumn<float>("boxPerCent");
    QTest::addColumn<float>("zoomPercent"); // of FitScale
    QTest::newRow("whole page, 1 column") << 1 << 1 << 0.6f << 100.f;
    QTest::newRow("whole page, 2 columns") << 1 << 2 << 0.48f << 150.f;
    QTest::newRow("whole page, 3 columns") << 1 << 3 << 0.3f << 200.f;
    QTest::newRow("part page, 4 columns") << 21 << 4 << 0.3f << 200.f;
    QTest::newRow("part page, 2 columns") << 32 << 2 << 0.48f << 150.f;
    QTest::newRow("double page, 1 column") << 41 << 1 << 0.3f << 200.f;
    QTest::newRow("double page, 2 columns") << 40 << 2 << 0.24f << 300.f;
    QTest::newRow("double page, 3 columns") << 42 << 3 << 0.15f << 400.f;
    QTest::newRow("double page, 6 columns") << 40 << 6 << 0.15f << 400.f;
}

// The layout as the scan-type dialog settles it; with no remembered scan the layout's zoom applies.
void TestStartup::layoutBoxAndZoom() {
    QFETCH(int, scanType);
    QFETCH(int, columns);
    QFETCH(float, boxPerCent);
    QFETCH(float, zoomPercent);
    Rig r;
    r.period(QStringLiteral("D"), 1850, 1); // a period that asks for the scan type
    // Runs in the middle of prepare(), after the reset has put the layout back to type 1 with
    // three columns. Set before prepare(), these values would be lost to that reset.
    r.onScanTypes = [&r, scanType, columns] {
        r.s.layout.ScanType = static_cast<qint16>(scanType);
        r.s.layout.NumColumns = static_cast<qint16>(columns);
    };
    r.prepare();
    QCOMPARE(r.s.layout.NumColumns, qint16(columns));
    QCOMPARE(r.s.layout.ScanType, qint16(scanType));
    QCOMPARE(r.s.calib.BoxPerCent, boxPerCent);
    QCOMPARE(r.s.zoom.FitScale, 75.f);
    // Scale is a percentage and the view's zoom a factor. At 200 % of FitScale 75, Scale is 150
    // and the view's zoom 1.5.
    QCOMPARE(r.s.zoom.Scale, 75.f * zoomPercent / 100);
    QCOMPARE(r.view.zoom, double(75.f * zoomPercent / 100) / 100);
    // The box is as wide as that share of the zoomed scan.
    QCOMPARE(r.s.box.Width, qRound(12000 * r.view.zoom * boxPerCent));
    // The two functions are also asked directly, so a failure here points to the table of values
    // and a failure only above points to how start-up applies it.
    QCOMPARE(Startup::boxPerCentFor(scanType, columns), boxPerCent);
    QCOMPARE(Startup::defaultZoomPercent(scanType, columns), zoomPercent);
}

void TestStartup::windowSize_data() {
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("expectedWidth");
    QTest::addColumn<int>("expectedHeight");
    // The screen is 28800 x 16200 twips: the limits are 28600 wide and 15600 high.
    QTest::newRow("stored size") << 14200 << 12000 << 14200 << 12000;
    // A stored size must be more than 100 to be used. Anything smaller, negative values included,
    // gives the largest size allowed, not the smallest.
    QTest::newRow("100 is too small") << 100 << 100 << 28600 << 15600;
    QTest::newRow("101 is kept") << 101 << 101 << 101 << 101;
    QTest::newRow("just below the limits") << 28599 << 15599 << 28599 << 15599;
    QTest::newRow("at the limits") << 28600 << 15600 << 28600 << 15600;
    QTest::newRow("beyond the limits") << 28700 << 15700 << 28600 << 15600;
    QTest::newRow("negative") << -5000 << -1 << 28600 << 15600;
}

void TestStartup::windowSize() {
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(int, expectedWidth);
    QFETCH(int, expectedHeight);
    Rig r;
    // The settings hold 16-bit numbers, so a row's values must stay within 32767 or the cast would
    // change them. The largest one used, 28700, fits.
    r.globals.FormWidth = static_cast<qint16>(width);
    r.globals.FormHeight = static_cast<qint16>(height);
    r.globals.FormLeft = -300; // placed as stored, unchecked
    // Lies far below the bottom of a screen 16200 high, and is still kept: only the size is
    // limited, not the position.
    r.globals.FormTop = 30000;
    r.prepare();
    QCOMPARE(r.s.form.Width, expectedWidth);
    QCOMPARE(r.s.form.Height, expectedHeight);
    QCOMPARE(r.s.form.Left, -300);
    QCOMPARE(r.s.form.Top, 30000);
    // The window is placed at that size, then shown, once each.
    QCOMPARE(r.calls, (QStringList{QStringLiteral("place %1x%2").arg(expectedWidth).arg(expectedHeight),
                                   QStringLiteral("show")}));
}

void TestStartup::fitScale_data() {
    QTest::addColumn<int>("imageWidth");
    QTest::addColumn<int>("viewWidth");
    QTest::addColumn<double>("zoomBefore"); // the view's zoom left from the last scan
    QTest::addColumn<float>("fit");
    // FitScale is the view's width as a percentage of the scan's width: 12000 / 24000 gives 50,
    // and 9000 / 6000 gives 150, so a narrow scan is enlarged to fill the view.
    QTest::newRow("scan twice the view's width") << 24000 << 12000 << 1.0 << 50.f;
    QTest::newRow("scan wider than the view") << 12000 << 9000 << 1.0 << 75.f;
    QTest::newRow("scan narrower than the view") << 6000 << 9000 << 1.0 << 150.f;
    QTest::newRow("measured at zoom 1.0") << 12000 << 9000 << 2.5 << 75.f;
}

void TestStartup::fitScale() {
    QFETCH(int, imageWidth);
    QFETCH(int, viewWidth);
    QFETCH(double, zoomBefore);
    QFETCH(float, fit);
    Rig r(imageWidth, viewWidth);
    // Set before prepare(), as if left over from the last scan. With 2.5 here the fit must still
    // be 75, so the leftover zoom may not enter the measurement.
    r.view.zoom = zoomBefore;
    r.prepare();
    QCOMPARE(r.s.zoom.ViewWidth, double(viewWidth));
    QCOMPARE(r.s.zoom.FitScale, fit);
    // The limits follow the fit rather than being fixed: FitScale 75 allows from 7.5 to 600. The
    // upper limit is wider than the one for a remembered zoom, which stops at 4.1 times the fit.
    QCOMPARE(r.s.zoom.MinScale, fit / 10);
    QCOMPARE(r.s.zoom.MaxScale, fit * 8);
}

void TestStartup::rememberedZoom_data() {
    QTest::addColumn<int>("histIndex");
    QTest::addColumn<int>("histFallback");
    QTest::addColumn<int>("record"); // the record holding the zoom
    QTest::addColumn<float>("recordScale");
    QTest::addColumn<float>("scale");
    // FitScale 75: MinScale 7.5, the largest remembered zoom used 4.1 x 75 = 307.5; the layout's
    // zoom is 200 % of FitScale, 150.
    QTest::newRow("remembered zoom") << 1 << 0 << 1 << 100.f << 100.f;
    QTest::newRow("exactly 4.1 x FitScale") << 1 << 0 << 1 << 307.5f << 307.5f;
    QTest::newRow("a little above") << 1 << 0 << 1 << 307.6f << 150.f;
    QTest::newRow("exactly MinScale") << 1 << 0 << 1 << 7.5f << 7.5f;
    QTest::newRow("a little below MinScale") << 1 << 0 << 1 << 7.4f << 150.f;
    QTest::newRow("no zoom remembered") << 1 << 0 << 1 << 0.f << 150.f;
    QTest::newRow("record 10") << 10 << 0 << 10 << 60.f << 60.f;
    // The scan has no record of its own here (index 0), so the zoom comes from the record that the
    // fallback names.
    QTest::newRow("same year and event") << 0 << 3 << 3 << 90.f << 90.f;
    // Record 3, the fallback, holds 50 and record 2 holds 120, so the result shows which of the
    // two was read.
    QTest::newRow("the scan's own record before the fallback") << 2 << 3 << 2 << 120.f << 120.f;
    // Element 0 is given a usable zoom of 100, yet the layout's 150 is expected: index 0 means
    // none, and its contents must not be read as a record.
    QTest::newRow("index 0 always falls back") << 0 << 0 << 0 << 100.f << 150.f;
}

void TestStartup::rememberedZoom() {
    QFETCH(int, histIndex);
    QFETCH(int, histFallback);
    QFETCH(int, record);
    QFETCH(float, recordScale);
    QFETCH(float, scale);
    Rig r;
    // All ten records get a valid zoom of 50, which no row expects. Reading the wrong record
    // therefore gives 50 and fails, instead of passing by chance.
    for (int k = 1; k <= 10; ++k) {
        ScanRecord &rec = r.s.history.records[k];
        rec.ImgFile = QStringLiteral("1900D1-%1.jpg").arg(k);
        rec.NumColumns = 3;
        rec.ScanType = 1;
        rec.Scale = 50;
        rec.BoxPerCent = 0.3f;
    }
    // Must come after the loop, which would otherwise set it back to 50.
    r.s.history.records[record].Scale = recordScale;
    r.s.history.HistIndex = static_cast<qint16>(histIndex);
    r.s.history.HistFallback = static_cast<qint16>(histFallback);
    r.prepare();
    QCOMPARE(r.s.zoom.FitScale, 75.f);
    QCOMPARE(r.s.zoom.Scale, scale);
    QCOMPARE(r.view.zoom, double(scale) / 100);
}

// Most of these widths give a fit that does not come out even, such as 9000 / 1007 = 893.7... %. A
// tenth of it, worked out in two ways, can then differ in the last digit, which matters for a zoom
// lying right on the lower limit.
void TestStartup::rememberedSmallestStep_data() {
    QTest::addColumn<int>("imageWidth");
    QTest::newRow("FitScale 75") << 12000;
    QTest::newRow("FitScale 893.7...") << 1007;
    QTest::newRow("FitScale 128.6...") << 7000;
    QTest::newRow("FitScale 846.7...") << 1063;
    QTest::newRow("FitScale 30") << 30000;
}

// A scan last checked zoomed right out starts there again, whatever the rounding of its FitScale.
void TestStartup::rememberedSmallestStep() {
    QFETCH(int, imageWidth);
    // This first start-up only finds out the fit and the smallest zoom step for the width; the
    // second one below gets that step as its remembered zoom.
    Rig first(imageWidth);
    first.prepare();
    const float fit = first.s.zoom.FitScale;
    const float smallest = Zoom::zoomSteps(fit)[1];
    // A step even slightly under MinScale would be refused as a remembered zoom, and the scan
    // would open at the layout's zoom, 200 % of the fit.
    QVERIFY(smallest >= first.s.zoom.MinScale);

    Rig r(imageWidth);
    r.remember(1).Scale = smallest;
    r.prepare();
    QCOMPARE(r.s.zoom.FitScale, fit);
    QCOMPARE(r.s.zoom.Scale, smallest);
    QCOMPARE(r.view.zoom, double(smallest) / 100);
    // There is no smaller step to go to, so start-up must also have turned the zoom-out control
    // off, not just set the scale.
    QVERIFY(!r.s.form.ZoomOutEnabled);
}

void TestStartup::imageOptions_data() {
    QTest::addColumn<bool>("remembered"); // false: the scan has no record
    QTest::addColumn<bool>("antiAliasOn");
    QTest::addColumn<bool>("negativeOn");
    QTest::addColumn<bool>("smoothingOn");
    // A scan without a record gets the defaults: anti-aliasing and smoothing on, negative off and
    // the adjustments of a new ImageAdjust.
    QTest::newRow("no record") << false << true << false << true;
    QTest::newRow("all on") << true << true << true << true;
    QTest::newRow("all off") << true << false << false << false;
    QTest::newRow("only negative") << true << false << true << false;
}

void TestStartup::imageOptions() {
    QFETCH(bool, remembered);
    QFETCH(bool, antiAliasOn);
    QFETCH(bool, negativeOn);
    QFETCH(bool, smoothingOn);
    Rig r;
    if (remembered) {
        ScanRecord &rec = r.remember(1);
        rec.Display.AntiAlias = antiAliasOn;
        rec.Display.Negative = negativeOn;
        rec.Display.Smoothing = smoothingOn;
        rec.Display.Adjust.brightness = -5;
        rec.Display.Adjust.gamma = 150;
        rec.Display.Adjust.autoLevels = negativeOn;
    }
    // The second value is 0 because the record above never sets it. Auto levels follow the
    // negative column, so they are tried both on and off without a column of their own.
    const ImageAdjust adjust = remembered ? ImageAdjust{-5, 0, 150, negativeOn} : ImageAdjust();
    // The view as the last scan left it, opposite to what this scan wants.
    r.view.antiAlias = !antiAliasOn;
    r.view.smoothing = !smoothingOn;
    r.s.form.Display.AntiAlias = !antiAliasOn;
    r.s.form.Display.Smoothing = !smoothingOn;
    // The form and the view start out agreeing about the negative. In the row "all on" the view
    // starts positive and one toggle makes it negative; in "all off" it starts negative, one
    // toggle undoes that and no second one may follow.
    r.s.form.Display.Negative = !negativeOn;
    r.view.negated = !negativeOn; // the view keeps its negative across a load, as ScanView does
    // Differs from both the remembered adjustments and the defaults, so leftovers from the last
    // scan cannot pass for either.
    r.view.adjust = ImageAdjust{20, 20, 50, true};
    r.s.form.Display.Adjust = r.view.adjust;
    r.prepare();
    QCOMPARE(r.s.form.Display.Adjust, adjust);
    QCOMPARE(r.view.adjust, adjust);
    QCOMPARE(r.s.form.Display.AntiAlias, antiAliasOn);
    QCOMPARE(r.view.antiAlias, antiAliasOn);
    QCOMPARE(r.s.form.Display.Smoothing, smoothingOn);
    QCOMPARE(r.view.smoothing, smoothingOn);
    QCOMPARE(r.s.form.Display.Negative, negativeOn);
    // Negate toggles: the last scan's negative is undone first, then one call inverts the new one.
    QCOMPARE(r.view.negated, negativeOn);
}

void TestStartup::surnameOwnLine_data() {
    QTest::addColumn<int>("year");       // deaths; the layout puts surnames on their own line from 1963 Q2
    QTest::addColumn<int>("remembered"); // 1 yes, 0 no, -1 nothing recorded
    QTest::addColumn<bool>("ownLine");
    QTest::newRow("Y over the period's N") << 1900 << 1 << true;
    QTest::newRow("N over the period's Y") << 1970 << 0 << false;
    QTest::newRow("nothing keeps the period's N") << 1900 << -1 << false;
    QTest::newRow("nothing keeps the period's Y") << 1970 << -1 << true;
}

void TestStartup::surnameOwnLine() {
    QFETCH(int, year);
    QFETCH(int, remembered);
    QFETCH(bool, ownLine);
    Rig r;
    r.period(QStringLiteral("D"), year, 1);
    ScanRecord &rec = r.remember(1);
    // With -1 the field stays as a new record has it, which is a third state beside yes and no.
    // For deaths 1970, a recorded no gives false while nothing recorded gives the period's true.
    if (remembered >= 0)
        rec.SurnameOwnLine = remembered == 1;
    r.prepare();
    QCOMPARE(r.s.layout.SurnameOwnLine, ownLine);
    // The line jumps follow: every entry starts a new surname here, one line more on its own line.
    for (int n = 1; n <= r.s.model.LineCount; ++n)
        QCOMPARE(r.s.model.lines[n].LineJump, qint16(ownLine ? 2 : 1));
}

void TestStartup::magnifier_data() {
    QTest::addColumn<bool>("on");
    QTest::newRow("on") << true;
    QTest::newRow("off") << false;
}

void TestStartup::magnifier() {
    QFETCH(bool, on);
    Rig r;
    r.globals.Magnifier = on;
    // The view and the menu tick both start opposite to the setting, so start-up has to write both
    // of them, also when the magnifier is off.
    r.view.magnifier = !on;
    r.s.form.MenuMagnifierChecked = !on;
    r.prepare();
    QCOMPARE(r.s.form.MenuMagnifierChecked, on);
    QCOMPARE(r.view.magnifier, on);
}

void TestStartup::adjustColumns_data() {
    QTest::addColumn<QString>("event");
    QTest::addColumn<int>("year");
    QTest::addColumn<int>("quarter");
    QTest::addColumn<int>("tabAge"); // -1: as the period has it
    QTest::addColumn<int>("tabDist");
    QTest::addColumn<bool>("visible");
    QTest::addColumn<QString>("ageText");
    QTest::addColumn<QList<bool>>("enabled"); // AdjCol(0..3), AdjColText(0..1)
    const QList<bool> none{false, false, false, false, false, false};
    const QList<bool> all{true, true, true, true, true, true};
    // The first pair of controls and the first text belong to the age column, the second pair and
    // second text to the district. District only therefore leaves items 2, 3 and 5 enabled.
    const QList<bool> distOnly{false, false, true, true, false, true};
    QTest::newRow("deaths 1910: age and district") << "D" << 1910 << 3 << -1 << -1 << true << "Age" << all;
    QTest::newRow("marriages 1912: maiden name and district")
        << "M" << 1912 << 1 << -1 << -1 << true << "MdnN" << all;
    // The first text is still filled in when its pair is disabled. It follows the event: "Age" for
    // deaths, "MdnN" for marriages and births.
    QTest::newRow("births 1837: district only") << "B" << 1837 << 3 << -1 << -1 << true << "MdnN" << distOnly;
    // The 1850s death layout asks for the scan type; the dialog's answer leaves these tabs.
    QTest::newRow("deaths, age 0, district 30") << "D" << 1850 << 1 << 0 << 30 << true << "Age" << distOnly;
    // The two tabs stand on either side of a limit: 98 still counts as a column that can be
    // adjusted, 99 does not. At the lower end, 0 does not count either.
    QTest::newRow("deaths, age 98, district 99") << "D" << 1850 << 1 << 98 << 99 << true << "Age"
                                                 << QList<bool>{true, true, false, false, true, false};
    QTest::newRow("deaths 1900: neither") << "D" << 1900 << 1 << -1 << -1 << false << "" << none;
    QTest::newRow("deaths 1866: both at 0") << "D" << 1866 << 1 << -1 << -1 << false << "" << none;
}

void TestStartup::adjustColumns() {
    QFETCH(QString, event);
    QFETCH(int, year);
    QFETCH(int, quarter);
    QFETCH(int, tabAge);
    QFETCH(int, tabDist);
    QFETCH(bool, visible);
    QFETCH(QString, ageText);
    QFETCH(QList<bool>, enabled);
    Rig r;
    r.period(event, year, quarter);
    if (tabAge >= 0)
        r.onScanTypes = [&r, tabAge, tabDist] {
            r.s.layout.tabAge = static_cast<qint16>(tabAge);
            r.s.layout.tabDist = static_cast<qint16>(tabDist);
        };
    r.prepare();
    // Confirms that the dialog ran. Otherwise the row's tabs would never have been set, and the
    // checks would be looking at the period's own.
    if (tabAge >= 0)
        QCOMPARE(r.count("scan types"), 1);
    const FormModel &f = r.s.form;
    QCOMPARE(f.AdjColsVisible, visible);
    QCOMPARE((QList<bool>{f.AdjColEnabled[0], f.AdjColEnabled[1], f.AdjColEnabled[2], f.AdjColEnabled[3],
                          f.AdjColTextEnabled[0], f.AdjColTextEnabled[1]}),
             enabled);
    QCOMPARE(f.AdjColText[0], ageText);
    QCOMPARE(f.AdjColText[1], visible ? QString("Dist") : QString());
    // Shown with all its controls, a pair that does not apply disabled; the footer opens for it.
    QCOMPARE(f.AdjColVisible, (std::array<bool, 4>{visible, visible, visible, visible}));
    QCOMPARE(f.AdjColTextVisible, (std::array<bool, 2>{visible, visible}));
    // The reset in prepare() has already closed the footer by 2040. A visible frame must therefore
    // bring RotateFrame back to its designed place, while a hidden one leaves it where AdjCols
    // starts.
    QCOMPARE(r.s.footer.RotateFrame.Left,
             visible ? FooterLayout().RotateFrame.Left : r.s.footer.AdjCols.Left);
}

void TestStartup::scanTypeAskedOnce() {
    Rig r;
    r.period(QStringLiteral("D"), 1850, 1); // the layout of these years is uncertain
    r.prepare();
    QCOMPARE(r.count("scan types"), 1);
    // The request is cleared once it has been answered, so it does not stay pending after
    // start-up.
    QVERIFY(!r.s.layout.AskScanType);
    // The dialog comes before the window is sized and shown.
    QCOMPARE(r.calls.first(), QString("scan types"));

    // The opposite case: the constructor's deaths 1900 have a certain layout, so the dialog must
    // not appear at all.
    Rig certain;
    certain.prepare();
    QCOMPARE(certain.count("scan types"), 0);
}

void TestStartup::calibrationStarts() {
    Rig r;
    // As if the last scan had stopped in the middle of its calibration with the box hidden.
    // Start-up has to go back to stage 1 and show the box again.
    r.s.calib.CalibStage = 3;
    r.s.box.Visible = false;
    r.prepare();
    QCOMPARE(r.s.calib.CalibStage, qint16(1));
    QVERIFY(r.s.calib.CalibIncomplete);
    QVERIFY(r.s.box.Visible);
    // The box stands on the first entry with its instruction under it.
    QCOMPARE(r.s.model.CurrentLine, qint16(1));
    QVERIFY2(r.s.box.NotesBox.Caption.contains("just below the 1st record in column 1"),
             qPrintable(r.s.box.NotesBox.Caption));
}

// Supplies main() and runs the private slots. The include after it is needed because the Q_OBJECT
// class is declared in this source file rather than in a header.
QTEST_MAIN(TestStartup)
#include "tst_startup.moc"
