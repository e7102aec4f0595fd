#include "desktop/PiecedScrollBar.h"

#include <QPainter>
#include <QStyleOptionSlider>
#include <QTimer>

namespace {
constexpr size_t KeptLooks = 4;
constexpr int MakeAfterMs = 50;
// The style's slider reaches a pixel or so past the rectangle it names for it.
constexpr int SliderMargin = 2;
} // namespace

PiecedScrollBar::PiecedScrollBar(Qt::Orientation orientation, QWidget *parent)
    : QScrollBar(orientation, parent) {}

PiecedScrollBar::Look PiecedScrollBar::lookOf(const QStyleOptionSlider &opt) const {
    const QRect slider =
        style()->subControlRect(QStyle::CC_ScrollBar, &opt, QStyle::SC_ScrollBarSlider, this);
    Look look;
    look.size = size();
    look.slider = slider.size();
    look.state = opt.state;
    look.active = opt.activeSubControls;
    look.direction = opt.direction;
    look.upsideDown = opt.upsideDown;
    look.palette = palette().cacheKey();
    look.style = style();
    return look;
}

QImage PiecedScrollBar::drawn(QStyleOptionSlider opt, int position, QStyle::SubControls parts) const {
    opt.sliderPosition = opt.sliderValue = position;
    opt.subControls = parts;
    QImage out(size(), QImage::Format_ARGB32_Premultiplied);
    out.fill(Qt::transparent);
    QPainter p(&out);
    style()->drawComplexControl(QStyle::CC_ScrollBar, &opt, &p, this);
    return out;
}

QRect PiecedScrollBar::sliderPiece(const QStyleOptionSlider &opt, int position) const {
    QStyleOptionSlider at = opt;
    at.sliderPosition = at.sliderValue = position;
    const QRect slider = style()->subControlRect(QStyle::CC_ScrollBar, &at, QStyle::SC_ScrollBarSlider, this);
    return slider.adjusted(-SliderMargin, -SliderMargin, SliderMargin, SliderMargin) & rect();
}

void PiecedScrollBar::makePieces() {
    makeQueued_ = false;
    QStyleOptionSlider opt;
    initStyleOption(&opt);
    const Look look = lookOf(opt);
    for (const Pieces &p : pieces_)
        if (p.look == look)
            return;
    Pieces made{look, false, QImage(), QImage(), QRect(), QImage(), QImage()};
    // Three places of the slider well inside the range: the pieces from the first, tried at the others.
    const qint64 span = qint64(opt.maximum) - opt.minimum;
    const int a = int(opt.minimum + span / 5), b = int(opt.minimum + span / 2),
              c = int(opt.minimum + span * 4 / 5);
    const QRect at = sliderPiece(opt, a);
    if (span >= 10 && a > opt.minimum && c < opt.maximum && !at.isEmpty()) {
        made.whole = drawn(opt, a, QStyle::SC_All);
        made.groove = drawn(
            opt, b, QStyle::SubControls(QStyle::SC_All) & ~QStyle::SubControls(QStyle::SC_ScrollBarSlider));
        made.sliderRect = at;
        // Opaque, so that they show the same over whatever stands behind the bar.
        bool usable = !made.whole.isNull() && !made.groove.isNull();
        for (int y = 0; usable && y < made.groove.height(); ++y) {
            const QRgb *g = reinterpret_cast<const QRgb *>(made.groove.constScanLine(y));
            const QRgb *w = reinterpret_cast<const QRgb *>(made.whole.constScanLine(y));
            for (int x = 0; usable && x < made.groove.width(); ++x)
                usable = qAlpha(g[x]) == 255 && qAlpha(w[x]) == 255;
        }
        for (const int position : {b, c}) {
            if (!usable)
                break;
            QImage together = made.groove.copy();
            {
                QPainter p(&together);
                p.setCompositionMode(QPainter::CompositionMode_Source);
                p.drawImage(sliderPiece(opt, position).topLeft(), made.whole, made.sliderRect);
            }
            usable = sliderPiece(opt, position).size() == made.sliderRect.size() &&
                     together == drawn(opt, position, QStyle::SC_All);
        }
        made.usable = usable;
        if (usable) { // opaque: the screen's own format, which it copies without blending
            made.groove = made.groove.convertToFormat(QImage::Format_RGB32);
            made.whole = made.whole.convertToFormat(QImage::Format_RGB32);
        }
    }
    if (!made.usable)
        made.groove = made.whole = QImage(); // remembered only as a look not to try again
    // Drawn whole at the ends: in the screen's format when opaque, as they stand otherwise.
    const auto forScreen = [](QImage img) {
        for (int y = 0; y < img.height(); ++y) {
            const QRgb *line = reinterpret_cast<const QRgb *>(img.constScanLine(y));
            for (int x = 0; x < img.width(); ++x)
                if (qAlpha(line[x]) != 255)
                    return QImage();
        }
        return img.convertToFormat(QImage::Format_RGB32);
    };
    made.first = forScreen(drawn(opt, opt.minimum, QStyle::SC_All));
    made.last = forScreen(drawn(opt, opt.maximum, QStyle::SC_All));
    pieces_.push_front(std::move(made));
    if (pieces_.size() > KeptLooks)
        pieces_.pop_back();
}

void PiecedScrollBar::paintEvent(QPaintEvent *event) {
    QStyleOptionSlider opt;
    initStyleOption(&opt);
    const Look look = lookOf(opt);
    const Pieces *ready = nullptr;
    for (const Pieces &p : pieces_)
        if (p.look == look)
            ready = &p;
    // At either end of the range a style may draw its arrow buttons otherwise, and next to them the
    // slider's piece would take some of their pixels with it.
    const QRect piece = sliderPiece(opt, opt.sliderPosition);
    const QRect groove =
        style()->subControlRect(QStyle::CC_ScrollBar, &opt, QStyle::SC_ScrollBarGroove, this);
    const bool inside =
        opt.sliderPosition > opt.minimum && opt.sliderPosition < opt.maximum && groove.contains(piece);
    const QImage *end = !ready                              ? nullptr
                        : opt.sliderPosition == opt.minimum ? &ready->first
                        : opt.sliderPosition == opt.maximum ? &ready->last
                                                            : nullptr;
    const bool pieced = ready && ready->usable && inside && piece.size() == ready->sliderRect.size();
    fromPieces_ = pieced || (end && !end->isNull());
    if (!fromPieces_) {
        QScrollBar::paintEvent(event);
        // Made a little after the frame, not while the user waits for it: the other widgets' paints
        // that come with a new look (a load, a zoom, a new size) are out by then.
        if (!ready && !makeQueued_) {
            makeQueued_ = true;
            QTimer::singleShot(MakeAfterMs, this, [this] {
                makePieces();
                if (piecesMade)
                    piecesMade();
            });
        }
        return;
    }
    QPainter p(this);
    if (!pieced) {
        p.drawImage(0, 0, *end);
        return;
    }
    p.drawImage(0, 0, ready->groove);
    p.drawImage(piece.topLeft(), ready->whole, ready->sliderRect);
}
