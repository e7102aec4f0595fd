/*
 * Checks where the labels of the record box go, how wide and high they become, and how dragging
 * the box or its resize handle changes the stored position and width. A test sets width, font or
 * notes on a RunState, lets the layout run, and reads positions back in twips. Label positions
 * depend on the box's width, font and notes, so a layout has to run before a grab or handle move
 * is tried. A drag is a sequence of grab and drop, or of press, move and release, whose state is
 * kept in calib between the calls.
 */
#include "FakeImageView.h"
#include "FakeTextMeasurer.h"
#include "commands/Refresh.h"
#include "geometry/BoxMouse.h"
#include "presentation/BoxLayout.h"
#include "state/RunState.h"

#include <QtTest>

namespace {
// The state is pointed at the fixture's own fakes, so a Fixture has to be used where it was built:
// a copy would still point at the first one's measurer and view.
struct Fixture {
    RunState s;
    FakeTextMeasurer fm;
    FakeImageView view{15000, 21000, 12000, 9000};
    Fixture() {
        view.left = 0;
        view.top = 0;
        s.measure = &fm;
        s.im = &view;
    }
    // The box's width or font changed, and the event that changed it ended.
    void resize() {
        // The request comes first and the end of the event second; the tests read label positions
        // only after both.
        BoxLayout::RequestResize(s);
        Refresh::AfterEvent(s);
    }
};
} // namespace

class TestBoxLayout : public QObject {
    Q_OBJECT
private slots:
    void heights_data();
    void heights();
    void resizeFramePlacesLabels_data();
    void resizeFramePlacesLabels();
    void resizeFrameShowsRecordAgain();
    void resizeHandle_data();
    void resizeHandle();
    void resizeNeedsPress();
    void narrowingKeepsDistBoxAtHalf();
    void dropOnView_data();
    void dropOnView();
    void dropWhereGrabbed_data();
    void dropWhereGrabbed();
};

void TestBoxLayout::heights_data() {
    QTest::addColumn<int>("fontSize");
    QTest::addColumn<QString>("notes");
    QTest::addColumn<double>("notesFont");
    QTest::addColumn<int>("boxHeight");
    QTest::addColumn<int>("nameHeight");

    // Heights are 30 twips per point of the rounded point total, so 10 points give 300. Without
    // notes the name row is the whole box, and the notes label gets a height of zero.
    QTest::newRow("no notes") << 10 << "" << 8.25 << 300 << 300;
    // 10 + 2 x 8.25 = 26.5, to even 26
    QTest::newRow("two-line note") << 10 << "note\r " << 8.25 << 780 << 300;
    // 10 + 3 x 8.25 = 34.75 -> 35
    QTest::newRow("three lines") << 10 << "a\rb\r " << 8.25 << 1050 << 300;
    // Two lines of 10 points under a 20 point row: 20 + 2 x 10 = 40, and 40 x 30 = 1200.
    QTest::newRow("large font") << 20 << "a\r " << 10.0 << 1200 << 600;
}

void TestBoxLayout::heights() {
    QFETCH(int, fontSize);
    QFETCH(QString, notes);
    QFETCH(double, notesFont);
    QFETCH(int, boxHeight);
    QFETCH(int, nameHeight);

    Fixture f;
    f.s.box.NotesBox.Caption = notes;
    f.s.box.NotesBox.FontSize = notesFont;
    BoxLayout::PlaceBoxLabels(f.s.box, fontSize, 735);
    const RecordBox &b = f.s.box;
    QCOMPARE(b.Height, boxHeight);
    QCOMPARE(b.NameBox.Height, nameHeight);
    QCOMPARE(b.DistBox.Height, nameHeight);
    // The rounding is done once for the whole box and the notes label takes what is left, 780 -
    // 300 = 480 in the two-line case, so the two rows add up exactly.
    QCOMPARE(b.NotesBox.Height, boxHeight - nameHeight);
    QCOMPARE(b.ResizeBox.Height, boxHeight);
}

void TestBoxLayout::resizeFramePlacesLabels_data() {
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("fontSize");
    QTest::addColumn<double>("notesFont");
    // The notes label reports its size snapped to whole pixels: 8 points come back as 8.25.
    QTest::newRow("10 pt") << 3000 << 10 << 8.25;
    // The odd width reaches the rounding of halves: 1500.5 becomes 1500 and 1400.5 becomes 1400.
    // The notes font is about half of the main one but does not follow it all the way down: 10 and
    // 16 points both give 8.25, while 18 gives 9.0.
    QTest::newRow("16 pt") << 3001 << 16 << 8.25;
    QTest::newRow("17 pt") << 4000 << 17 << 8.25;
    QTest::newRow("18 pt") << 4000 << 18 << 9.0;
    QTest::newRow("25 pt") << 5000 << 25 << 12.0;
}

void TestBoxLayout::resizeFramePlacesLabels() {
    QFETCH(int, width);
    QFETCH(int, fontSize);
    QFETCH(double, notesFont);

    Fixture f;
    f.s.box.Width = width;
    f.s.box.FontFace = "Courier New";
    f.s.calib.FrameFontSize = fontSize;
    f.resize();

    const RecordBox &b = f.s.box;
    // No transcription: the start-of-records note stands alone and the labels keep their halves.
    QCOMPARE(b.NameBox.Left, 0);
    QCOMPARE(b.NameBox.Top, 0);
    QCOMPARE(b.NameBox.Width, qint32(std::nearbyint(width / 2.0)));
    QCOMPARE(b.DistBox.Left, b.NameBox.Width);
    // The district half gives up the 100 twips at the right edge where the resize handle stands,
    // and the notes label below does the same.
    QCOMPARE(b.DistBox.Width, qint32(std::nearbyint(width / 2.0 - 100)));
    QCOMPARE(b.NotesBox.Width, width - 100);
    QCOMPARE(b.NotesBox.FontSize, notesFont);
    QCOMPARE(b.NameBox.FontSize, double(fontSize));
    QCOMPARE(b.ResizeBox.Left, width - 100);
    QCOMPARE(b.NotesBox.Top, b.NameBox.Height);
    QCOMPARE(b.NameBox.Height, 30 * fontSize);
    // The layout leaves the measurer set to the box's face and size, which later text widths
    // depend on.
    QCOMPARE(f.fm.face, QString("Courier New"));
    QCOMPARE(f.fm.points, double(fontSize));
}

void TestBoxLayout::resizeFrameShowsRecordAgain() {
    Fixture f;
    TransLine &l = f.s.model.lines[1];
    l.Surname = "ADAMS";
    l.Forenames = "Ann";
    l.EntryNo = 1;
    f.s.model.LineCount = 1;
    f.s.model.EntryCount = 1;
    f.s.model.CurrentLine = 1;
    f.s.box.Width = 3000;
    // With a current record, a resize also writes the captions again, and the widths then follow
    // the texts instead of the halves: 3000 x 12 / 14 = 2571, leaving 429.
    f.resize();
    QCOMPARE(f.s.box.NameBox.Caption, QString("  ADAMS, Ann"));
    // The texts share the width: "  ADAMS, Ann" (12) against the two spaces of an empty district.
    QCOMPARE(f.s.box.NameBox.Width, 2571);
    QCOMPARE(f.s.box.DistBox.Width, 429);
    QCOMPARE(f.s.box.Height, 300); // no notes
}

void TestBoxLayout::resizeHandle_data() {
    QTest::addColumn<int>("imageWidth");
    QTest::addColumn<double>("zoom");
    QTest::addColumn<int>("wanted"); // the pointer's distance from the box's left edge
    QTest::addColumn<bool>("taken");

    // View 12000 twips wide; 0.8 of it is 9600.
    QTest::newRow("ordinary") << 15000 << 1.0 << 5000 << true;
    // Both limits are exclusive. A width equal to the view's 12000 is refused, and so is exactly a
    // tenth of the image, 1500, while 1501 is taken.
    QTest::newRow("at the view's edge") << 15000 << 1.0 << 12000 << false;
    QTest::newRow("beyond the view") << 15000 << 1.0 << 14000 << false;
    QTest::newRow("a tenth of the image") << 15000 << 1.0 << 1500 << false;
    QTest::newRow("just above a tenth") << 15000 << 1.0 << 1501 << true;
    // The zoom counts before the tenth is taken: 15000 x 0.5 = 7500, so anything above 750 will
    // do.
    QTest::newRow("tenth of the zoomed image") << 15000 << 0.5 << 751 << true;
    // The zoomed image is wide: a tenth of it is 20000, but above 0.8 of the view still counts.
    QTest::newRow("wide image, near the view") << 200000 << 1.0 << 9601 << true;
    QTest::newRow("wide image, narrow box") << 200000 << 1.0 << 9600 << false;
}

void TestBoxLayout::resizeHandle() {
    QFETCH(int, imageWidth);
    QFETCH(double, zoom);
    QFETCH(int, wanted);
    QFETCH(bool, taken);

    Fixture f;
    f.view.imageWidth = imageWidth;
    f.view.zoom = zoom;
    f.s.box.Width = 3000;
    f.resize();
    // Kept from before the drag, so that a refused move can be shown to leave the stored share
    // untouched as well as the width.
    const float perCent = f.s.calib.BoxPerCent;

    BoxMouse::resizePress(f.s.calib);
    QVERIFY(f.s.calib.Resizing);
    // The move is measured from the handle's own left edge, not the box's. At width 3000 the
    // handle stands at 2900, so a wanted width of 5000 is passed as 2100.
    const double x = wanted - f.s.box.ResizeBox.Left;
    QCOMPARE(BoxMouse::resizeMove(f.s, x), taken);
    Refresh::AfterEvent(f.s);
    if (taken) {
        QCOMPARE(f.s.box.Width, wanted);
        QCOMPARE(f.s.box.ResizeBox.Left, wanted - 100);
        // The share is a fraction of the zoomed image's width, despite the name: 5000 of 15000 is
        // stored as about 0.333.
        QCOMPARE(f.s.calib.BoxPerCent, float(wanted / (imageWidth * zoom)));
    } else {
        QCOMPARE(f.s.box.Width, 3000);
        QCOMPARE(f.s.calib.BoxPerCent, perCent);
    }
    BoxMouse::resizeRelease(f.s.calib);
    QVERIFY(!f.s.calib.Resizing);
}

void TestBoxLayout::resizeNeedsPress() {
    Fixture f;
    f.s.box.Width = 3000;
    f.resize();
    // The same offset is accepted two lines further down, so it is the missing press that refuses
    // it here and not the size.
    QVERIFY(!BoxMouse::resizeMove(f.s, 1000));
    BoxMouse::resizePress(f.s.calib);
    QVERIFY(BoxMouse::resizeMove(f.s, 1000)); // 2900 + 1000
    QCOMPARE(f.s.box.Width, 3900);
    BoxMouse::resizeRelease(f.s.calib);
    QVERIFY(!BoxMouse::resizeMove(f.s, -500));
    QCOMPARE(f.s.box.Width, 3900);

    f.s.calib.Resizing = true;
    f.s.calib.reset(); // a new scan starts with the handle let go
    QVERIFY(!f.s.calib.Resizing);
}

void TestBoxLayout::narrowingKeepsDistBoxAtHalf() {
    Fixture f;
    f.s.box.Width = 6000;
    f.resize();
    BoxMouse::resizePress(f.s.calib);
    // The DistBox was 2900 wide before. It has to shrink with the box to 4000 / 2 - 100 = 1900, or
    // it would reach beyond the new right edge.
    QVERIFY(BoxMouse::resizeMove(f.s, 4000 - f.s.box.ResizeBox.Left));
    Refresh::AfterEvent(f.s);
    QCOMPARE(f.s.box.NameBox.Width, 2000);
    QCOMPARE(f.s.box.DistBox.Left, 2000);
    QCOMPARE(f.s.box.DistBox.Width, 1900);
    QCOMPARE(f.s.box.NotesBox.Width, 3900);
}

void TestBoxLayout::dropOnView_data() {
    QTest::addColumn<int>("label"); // BoxMouse::Label
    QTest::addColumn<double>("grabX");
    QTest::addColumn<double>("grabY");
    QTest::addColumn<double>("dropX");
    QTest::addColumn<double>("dropY");
    QTest::addColumn<int>("left");
    QTest::addColumn<int>("top");

    // Scrolled by 10 x 20 pixels (150 x 300 twips). The DistBox starts 1500 twips into the box,
    // the NotesBox 300 twips down.
    QTest::newRow("name") << int(BoxMouse::Label::Name) << 200.0 << 100.0 << 5000.0 << 4000.0 << 4950 << 4200;
    // A drop gives scroll + pointer - grab point - the label's offset in the box. Here that is 150
    // + 5000 - 200 - 1500 = 3450 across and 300 + 4000 - 100 = 4200 down.
    QTest::newRow("dist") << int(BoxMouse::Label::Dist) << 200.0 << 100.0 << 5000.0 << 4000.0 << 3450 << 4200;
    QTest::newRow("notes") << int(BoxMouse::Label::Notes) << 200.0 << 100.0 << 5000.0 << 4000.0 << 4950
                           << 3900;
    // 150 + 1000 - 0.5 = 1149.5 -> 1150 (even), 300 + 1000 - 2.5 = 1297.5 -> 1298
    QTest::newRow("halves to even") << int(BoxMouse::Label::Name) << 0.5 << 2.5 << 1000.0 << 1000.0 << 1150
                                    << 1298;
}

void TestBoxLayout::dropOnView() {
    QFETCH(int, label);
    QFETCH(double, grabX);
    QFETCH(double, grabY);
    QFETCH(double, dropX);
    QFETCH(double, dropY);
    QFETCH(int, left);
    QFETCH(int, top);

    Fixture f;
    f.s.box.Width = 3000;
    f.resize();
    f.view.scrollX = 10;
    f.view.scrollY = 20;
    // dropOnView is not given the box, so whatever it needs of the label's place has to be put
    // into calib by the grab.
    BoxMouse::grab(f.s.calib, f.s.box, BoxMouse::Label(label), grabX, grabY);
    BoxMouse::dropOnView(f.s.calib, f.view, f.s.twips, dropX, dropY);
    QCOMPARE(f.s.calib.PosnLeft, left);
    QCOMPARE(f.s.calib.PosnTop, top);
}

void TestBoxLayout::dropWhereGrabbed_data() {
    QTest::addColumn<int>("label");
    QTest::addRow("name") << int(BoxMouse::Label::Name);
    QTest::addRow("dist") << int(BoxMouse::Label::Dist);
    QTest::addRow("notes") << int(BoxMouse::Label::Notes);
}

void TestBoxLayout::dropWhereGrabbed() {
    QFETCH(int, label);
    Fixture f;
    f.s.box.Width = 3000;
    f.resize();
    // The notes are set and the labels placed again before the grab, so that the NotesBox has a
    // height and a place of its own below the names.
    f.s.box.NotesBox.Caption = "note\r ";
    BoxLayout::PlaceBoxLabels(f.s.box, f.s.calib.FrameFontSize, f.s.BoxDesignHeight);
    f.view.left = 240;
    f.view.top = 600;
    f.view.scrollX = 33;
    f.view.scrollY = 47;
    f.s.calib.PosnLeft = 4321;
    f.s.calib.PosnTop = 8765;
    // Where the box stands on the window for that position and scroll.
    f.s.box.Left = f.view.left + f.s.calib.PosnLeft - 33 * 15;
    // Scroll is in pixels of 15 twips, so the box stands at 240 + 4321 - 495 = 4066 and 600 + 8765
    // - 705 = 8660. The drop has to undo exactly this sum.
    f.s.box.Top = f.view.top + f.s.calib.PosnTop - 47 * 15;

    const auto l = BoxMouse::Label(label);
    BoxMouse::grab(f.s.calib, f.s.box, l, 75, 120);
    BoxMouse::dropOnLabel(f.s.calib, f.s.box, f.view, f.s.twips, l, 75, 120);
    QCOMPARE(f.s.calib.PosnLeft, 4321);
    QCOMPARE(f.s.calib.PosnTop, 8765);

    // A small move: 40 twips right and 30 up, dropped on the same label.
    BoxMouse::grab(f.s.calib, f.s.box, l, 75, 120);
    // The box was not moved on the window in between, which is right only because the first drop
    // gave back the same position. Now 4321 + 40 = 4361 and 8765 - 30 = 8735.
    BoxMouse::dropOnLabel(f.s.calib, f.s.box, f.view, f.s.twips, l, 115, 90);
    QCOMPARE(f.s.calib.PosnLeft, 4361);
    QCOMPARE(f.s.calib.PosnTop, 8735);
}

QTEST_GUILESS_MAIN(TestBoxLayout)
#include "tst_boxlayout.moc"
