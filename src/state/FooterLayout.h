#pragma once

#include <QtGlobal>

// Where the scan view, the footer and the footer's controls stand, in twips. The footer's controls
// are placed inside the footer frame (FootFrame); the view and the footer frame on the main window's
// client area. Form1 copies these places to its widgets.
struct Place {
    qint32 Left = 0;
    qint32 Top = 0;
    qint32 Width = 0;
    qint32 Height = 0;
    bool operator==(const Place &o) const {
        return Left == o.Left && Top == o.Top && Width == o.Width && Height == o.Height;
    }
};

// The footer's top-level controls, inside FootFrame, as designed. The frames to the right of
// AdjCols move when AdjCols is hidden or shown (ArrangeFooter).
struct FooterLayout {
    Place FootLabel{0, 0, 3975, 525};
    Place DummyBox{0, 0, 85, 80};
    Place AdjCols{4040, 0, 1935, 615};
    Place RotateFrame{6080, 0, 735, 615};
    Place Frame2{6920, 0, 1935, 615};  // "Zoom"
    Place Frame3{8960, 0, 1695, 615};  // "Go to top of column"
    Place Frame4{10760, 0, 1215, 615}; // "Record"
    Place ShowStats{12080, 120, 855, 435};
    Place ExitButton{13040, 120, 735, 435};
    // How far the frames right of AdjCols were moved left while AdjCols is hidden.
    qint16 FooterShift = 0;
};
