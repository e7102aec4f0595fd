#pragma once

#include <QColor>
#include <QString>

// What the record box and the footer label show, as plain data in twips. The procedures write it;
// the widgets copy it to the screen. Label positions are relative to the box's top-left corner;
// Frame1's position is on the main window's client area (the same space as the image view's Left/Top).
struct BoxLabel {
    qint32 Left = 0;
    qint32 Top = 0;
    qint32 Width = 0;
    qint32 Height = 0;
    QString Caption;
    double FontSize = 10; // points
    bool Visible = true;

    bool operator==(const BoxLabel &o) const {
        return Left == o.Left && Top == o.Top && Width == o.Width && Height == o.Height &&
               Caption == o.Caption && FontSize == o.FontSize && Visible == o.Visible;
    }
    bool operator!=(const BoxLabel &o) const { return !(*this == o); }
};

struct RecordBox {
    // Frame1 itself
    qint32 Left = 0;
    qint32 Top = 0;
    qint32 Width = 3000;
    qint32 Height = 735; // as designed
    bool Visible = false;
    QColor BackColor = QColor(255, 192, 128);

    BoxLabel NameBox; // Times New Roman 9.75 pt bold as designed
    BoxLabel DistBox;
    BoxLabel NotesBox{0, 0, 0, 0, QString(), 8.25, true}; // 8.25 pt bold as designed
    BoxLabel ResizeBox{0, 0, 100, 0, QString(), 8.25, true};

    QString FontFace = QStringLiteral("Times New Roman"); // face of NameBox and DistBox

    QString FootLabel;  // footer text under the scan
    QString WholeEntry; // the entry as typed when the box had to cut a field, else empty (its tooltip)

    bool operator==(const RecordBox &o) const {
        return Left == o.Left && Top == o.Top && Width == o.Width && Height == o.Height &&
               Visible == o.Visible && BackColor == o.BackColor && NameBox == o.NameBox &&
               DistBox == o.DistBox && NotesBox == o.NotesBox && ResizeBox == o.ResizeBox &&
               FontFace == o.FontFace && FootLabel == o.FootLabel && WholeEntry == o.WholeEntry;
    }
    bool operator!=(const RecordBox &o) const { return !(*this == o); }
};
