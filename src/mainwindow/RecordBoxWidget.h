#pragma once

#include "platform/Twips.h"
#include "state/RecordBox.h"

#include <QFrame>
#include <functional>

class QLabel;
class BoxLabelWidget;
class ResizeHandle;

// The record box Frame1: NameBox, DistBox and NotesBox (indexes 0, 1, 2) and the ResizeBox handle
// along its right edge. It shows a RecordBox model; positions in the model are twips, the widget
// converts them with the twips per pixel it is given. Mouse actions are reported in twips.
class RecordBoxWidget : public QFrame {
    Q_OBJECT
public:
    enum Label { NameBox = 0, DistBox = 1, NotesBox = 2 };
    static constexpr const char *MimeType = "application/x-scanproof-box";

    explicit RecordBoxWidget(QWidget *parent = nullptr);

    void setTwips(const Twips &twips);
    // Copies the model: Frame1's place (on the parent, twips), colour, labels and visibility.
    void show(const RecordBox &box);
    // Shows only the part of the box inside area (the scan view's viewport, on the parent), so that
    // it never covers the view's scroll bars or the footer.
    void clipTo(const QRect &area);
    // The entry the box shows, written out in full (the labels show a repeated surname as dashes),
    // for its accessible name; the notes are its description.
    void setEntry(const QString &entry);

    QLabel *label(int index) const;
    QWidget *resizeHandle() const;

    // A press on a label: the label's index and the pointer within it, twips. A drag of the whole
    // box begins when the pointer then moves.
    std::function<void(int label, double x, double y)> onGrab;
    // A box dropped on one of its own labels: the label's index and the drop point within it, twips.
    std::function<void(int label, double x, double y)> onDrop;
    // The handle: X within the handle, twips. Moves are reported only while a button is held.
    std::function<void(double x)> onResizeDown;
    std::function<void(double x)> onResizeMove;
    std::function<void(double x)> onResizeUp;

private:
    friend class BoxLabelWidget;
    friend class ResizeHandle;
    void startDrag(const QPoint &hotSpot);
    // Pixels that text needs in font when its lines wrap at width pixels.
    static int notesHeight(const QFont &font, const QString &text, int width);

    BoxLabelWidget *labels_[3];
    ResizeHandle *handle_;
    Twips twips_;
    RecordBox last_; // what show() was last given
    QRect clip_;     // the area clipTo was last given
    bool shown_ = false;
};
