#include "mainwindow/RecordBoxWidget.h"

#include "platform/QtTextMeasurer.h"

#include <QApplication>
#include <QDrag>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFontMetrics>
#include <QLabel>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>

// One of the three text labels: reports presses, starts the box's drag and takes drops of it.
class BoxLabelWidget : public QLabel {
public:
    BoxLabelWidget(RecordBoxWidget *box, int index) : QLabel(box), box_(box), index_(index) {
        setTextFormat(Qt::PlainText);
        setWordWrap(false);
        setAlignment(Qt::AlignLeft | Qt::AlignTop);
        setAutoFillBackground(true);
        setAcceptDrops(true);
        setContentsMargins(0, 0, 0, 0);
        setMargin(0);
        setIndent(0);
    }

protected:
    void mousePressEvent(QMouseEvent *e) override {
        pressPos_ = e->position().toPoint();
        pressed_ = true;
        if (box_->onGrab)
            box_->onGrab(index_, box_->twips_.fromPixelsX(pressPos_.x()),
                         box_->twips_.fromPixelsY(pressPos_.y()));
    }
    void mouseMoveEvent(QMouseEvent *e) override {
        if (!pressed_ || e->buttons() == Qt::NoButton)
            return;
        if ((e->position().toPoint() - pressPos_).manhattanLength() < QApplication::startDragDistance())
            return;
        pressed_ = false;
        box_->startDrag(pos() + pressPos_);
    }
    void mouseReleaseEvent(QMouseEvent *) override { pressed_ = false; }
    void dragEnterEvent(QDragEnterEvent *e) override {
        if (e->mimeData()->hasFormat(RecordBoxWidget::MimeType))
            e->acceptProposedAction();
    }
    void dragMoveEvent(QDragMoveEvent *e) override {
        if (e->mimeData()->hasFormat(RecordBoxWidget::MimeType))
            e->acceptProposedAction();
    }
    void dropEvent(QDropEvent *e) override {
        if (!e->mimeData()->hasFormat(RecordBoxWidget::MimeType))
            return;
        e->acceptProposedAction();
        const QPointF p = e->position();
        if (box_->onDrop)
            box_->onDrop(index_, box_->twips_.fromPixelsX(p.x()), box_->twips_.fromPixelsY(p.y()));
    }

private:
    RecordBoxWidget *box_;
    int index_;
    QPoint pressPos_;
    bool pressed_ = false;
};

// The strip along the right edge that widens or narrows the box. Qt sends the moves and the release
// to the widget that took the press, wherever the pointer goes.
class ResizeHandle : public QWidget {
public:
    explicit ResizeHandle(RecordBoxWidget *box) : QWidget(box), box_(box) {
        setAutoFillBackground(true);
        setCursor(Qt::SizeHorCursor);
    }

protected:
    void mousePressEvent(QMouseEvent *e) override {
        held_ = true;
        if (box_->onResizeDown)
            box_->onResizeDown(box_->twips_.fromPixelsX(e->position().x()));
    }
    void mouseMoveEvent(QMouseEvent *e) override {
        if (held_ && box_->onResizeMove)
            box_->onResizeMove(box_->twips_.fromPixelsX(e->position().x()));
    }
    void mouseReleaseEvent(QMouseEvent *e) override {
        held_ = false;
        if (box_->onResizeUp)
            box_->onResizeUp(box_->twips_.fromPixelsX(e->position().x()));
    }

private:
    RecordBoxWidget *box_;
    bool held_ = false;
};

RecordBoxWidget::RecordBoxWidget(QWidget *parent) : QFrame(parent) {
    setFrameShape(QFrame::NoFrame);
    setAutoFillBackground(true);
    for (int i = 0; i < 3; ++i)
        labels_[i] = new BoxLabelWidget(this, i);
    handle_ = new ResizeHandle(this);
    handle_->setAccessibleName(QStringLiteral("Box width"));
    handle_->setAccessibleDescription(QStringLiteral("Drag to make the box wider or narrower"));
    labels_[NameBox]->setObjectName(QStringLiteral("NameBox"));
    labels_[DistBox]->setObjectName(QStringLiteral("DistBox"));
    labels_[NotesBox]->setObjectName(QStringLiteral("NotesBox"));
    handle_->setObjectName(QStringLiteral("ResizeBox"));
    setObjectName(QStringLiteral("Frame1"));
    QFrame::hide();
}

void RecordBoxWidget::setTwips(const Twips &twips) {
    twips_ = twips;
    shown_ = false; // every place changes
}

QLabel *RecordBoxWidget::label(int index) const {
    return labels_[qBound(0, index, 2)];
}
QWidget *RecordBoxWidget::resizeHandle() const {
    return handle_;
}

static void paintBackground(QWidget *w, const QColor &c) {
    QPalette pal = w->palette();
    pal.setColor(QPalette::Window, c);
    pal.setColor(QPalette::WindowText, Qt::black);
    w->setPalette(pal);
}

int RecordBoxWidget::notesHeight(const QFont &font, const QString &text, int width) {
    const QFontMetrics fm(font);
    return fm.boundingRect(QRect(0, 0, qMax(1, width), 100000), Qt::AlignLeft | Qt::TextWordWrap, text)
        .height();
}

void RecordBoxWidget::setEntry(const QString &entry) {
    const QString name = QStringLiteral("Current entry: %1").arg(entry.simplified());
    if (name != accessibleName())
        setAccessibleName(name);
}

void RecordBoxWidget::show(const RecordBox &box) {
    // Most events leave the box as it was; setting fonts and palettes again would cost more than
    // the whole step.
    if (shown_ && box == last_)
        return;
    shown_ = true;
    last_ = box;
    QRect frame = twips_.toPixels(box.Left, box.Top, box.Width, box.Height);
    paintBackground(this, box.BackColor);
    const BoxLabel *models[3] = {&box.NameBox, &box.DistBox, &box.NotesBox};
    // A screen reader hears the entry shown and its notes, not the drawn labels one by one.
    const auto spoken = [](const BoxLabel &l) { return l.Visible ? l.Caption.simplified() : QString(); };
    setAccessibleName(
        QStringLiteral("Current entry: %1 %2").arg(spoken(box.NameBox), spoken(box.DistBox)).trimmed());
    setAccessibleDescription(spoken(box.NotesBox));
    for (int i = 0; i < 3; ++i) {
        const BoxLabel &m = *models[i];
        QLabel *l = labels_[i];
        const double points = m.FontSize > 0 ? m.FontSize : 1;
        QFont f;
        if (i == NotesBox) {
            f.setFamily(QStringLiteral("Sans Serif"));
            f.setStyleHint(QFont::SansSerif);
            f.setPointSizeF(points);
            f.setBold(true);
        } else {
            // Exactly the font the record text was fitted with.
            f = QtTextMeasurer::boxFont(box.FontFace, points);
        }
        QString text = m.Caption;
        text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
        QRect place = twips_.toPixels(m.Left, m.Top, m.Width, m.Height);
        if (i == NotesBox) {
            // A long instruction would run past a narrow box: its lines wrap, and the box is drawn
            // taller for them, so that all of it can be read. Where the box stands is not changed.
            const QFontMetrics fm(f);
            bool wraps = false;
            for (const QString &line : text.split(QLatin1Char('\n')))
                wraps = wraps || fm.horizontalAdvance(line) > place.width();
            l->setWordWrap(wraps);
            if (wraps) {
                place.setHeight(qMax(place.height(), notesHeight(f, text, place.width())));
                frame.setHeight(qMax(frame.height(), place.bottom() + 1));
            }
        }
        l->setFont(f);
        paintBackground(l, box.BackColor);
        l->setText(text);
        l->setGeometry(place);
        l->setVisible(m.Visible);
    }
    setGeometry(frame);
    QRect handle =
        twips_.toPixels(box.ResizeBox.Left, box.ResizeBox.Top, box.ResizeBox.Width, box.ResizeBox.Height);
    handle.setHeight(qMax(handle.height(), frame.height()));
    handle_->setGeometry(handle);
    paintBackground(handle_, box.BackColor);
    handle_->setVisible(box.ResizeBox.Visible);
    setToolTip(box.WholeEntry);
    setVisible(box.Visible);
    if (box.Visible)
        raise();
    clipTo(clip_);
}

void RecordBoxWidget::clipTo(const QRect &area) {
    clip_ = area;
    const QRect inside = area.translated(-pos()) & rect();
    if (area.isNull() || inside == rect())
        clearMask();
    else
        // An empty region would mean no mask at all: one pixel outside the box hides all of it.
        setMask(inside.isEmpty() ? QRegion(-1, -1, 1, 1) : QRegion(inside));
}

void RecordBoxWidget::startDrag(const QPoint &hotSpot) {
    // An outline of the box follows the pointer; the drop target reports where it landed.
    QPixmap outline(size().expandedTo(QSize(2, 2)));
    outline.fill(Qt::transparent);
    {
        QPainter p(&outline);
        QPen pen(Qt::black, 1, Qt::DashLine);
        p.setPen(pen);
        p.drawRect(outline.rect().adjusted(0, 0, -1, -1));
    }
    auto *mime = new QMimeData;
    mime->setData(MimeType, QByteArray());
    auto *drag = new QDrag(this);
    drag->setMimeData(mime);
    drag->setPixmap(outline);
    drag->setHotSpot(hotSpot);
    drag->exec(Qt::MoveAction);
}
