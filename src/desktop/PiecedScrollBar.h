#pragma once

#include <QImage>
#include <QScrollBar>
#include <QStyle>

#include <functional>
#include <list>

// A scroll bar that draws the style's groove once for its size and look, and after that only sets
// the slider on it: a style's groove can cost more than the scan's whole frame (Fusion's, a few
// milliseconds, its antialiased lines shared out to threads). The pieces are the style's own pixels,
// taken from whole drawings of the bar, and used only where putting them together gave back the
// style's own drawing exactly, pixel for pixel, at two other places of the slider; otherwise the bar is
// drawn by the style as any other. At either end of the range, where a style may draw its arrows
// otherwise, the style's whole drawing there is kept.
class PiecedScrollBar : public QScrollBar {
public:
    explicit PiecedScrollBar(Qt::Orientation orientation, QWidget *parent = nullptr);

    // Whether the last paint was put together from the pieces.
    bool paintedFromPieces() const { return fromPieces_; }
    // Whether pieces for the present look are yet to be made; piecesMade is called once they are.
    bool makingPieces() const { return makeQueued_; }
    std::function<void()> piecesMade;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    // Everything but the slider's place that the style's drawing may depend on.
    struct Look {
        QSize size, slider;
        QStyle::State state;
        QStyle::SubControls active;
        Qt::LayoutDirection direction = Qt::LeftToRight;
        bool upsideDown = false;
        qint64 palette = 0;
        const QStyle *style = nullptr;
        bool operator==(const Look &o) const {
            return size == o.size && slider == o.slider && state == o.state && active == o.active &&
                   direction == o.direction && upsideDown == o.upsideDown && palette == o.palette &&
                   style == o.style;
        }
    };
    struct Pieces {
        Look look;
        bool usable = false; // false: the pieces did not give the style's drawing back
        QImage groove;       // the bar without its slider
        QImage whole;        // the bar with its slider at sliderRect
        QRect sliderRect;    // the slider's piece of whole
        QImage first, last;  // the bar with its slider at the minimum, at the maximum
    };

    Look lookOf(const class QStyleOptionSlider &opt) const;
    QImage drawn(QStyleOptionSlider opt, int position, QStyle::SubControls parts) const;
    QRect sliderPiece(const QStyleOptionSlider &opt, int position) const;
    void makePieces();

    std::list<Pieces> pieces_; // the latest first; a few looks (hovered or not, pressed or not)
    bool makeQueued_ = false;
    bool fromPieces_ = false;
};
