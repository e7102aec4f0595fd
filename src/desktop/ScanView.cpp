#include "desktop/ScanView.h"

#include "desktop/PiecedScrollBar.h"

#include "platform/ScanLoader.h"
#include "platform/ScanRender.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFocusEvent>
#include <QFuture>
#include <QFutureWatcher>
#include <QMimeData>
#include <QMouseEvent>
#include <QPaintEngine>
#include <QPainter>
#include <QScreen>
#include <QScrollBar>
#include <QThreadPool>
#include <QTimer>
#ifdef __GLIBC__
#include <malloc.h>
#endif
#include <QtConcurrent/QtConcurrentRun>

#include <array>
#include <cmath>
#include <vector>

namespace {

// What a ready copy of the shown picture was drawn for.
struct LookKey {
    quint64 generation = 0;
    double zoom = 0, degrees = 0;
    bool mirror = false, negate = false, smooth = false;
    int shift = -1;
    ImageAdjust adjust;
    bool operator==(const LookKey &o) const {
        return generation == o.generation && zoom == o.zoom && degrees == o.degrees && mirror == o.mirror &&
               negate == o.negate && smooth == o.smooth && shift == o.shift && adjust == o.adjust;
    }
    bool operator!=(const LookKey &o) const { return !(*this == o); }
};

constexpr int LoupeSize = 220;
constexpr double LoupePower = 2.0;
const QColor Background(96, 96, 96);
// Pixels below which a picture is decoded whole without its top first.
constexpr qint64 SmallPicture = 4000000;
// How long the whole decode of a large picture waits, at most, for a frame to ask for its top.
constexpr int WholeAtLatestMs = 250;
// Where the picture is still being decoded.
const QColor LoadingShade(208, 208, 208), LoadingHatch(176, 176, 176);

// Calls done(result) on owner's thread once the job ends, always from the event loop (never from
// inside the call that started the job, however quickly the job ends).
template <typename T, typename Done> void whenReady(QObject *owner, const QFuture<T> &job, Done done) {
    auto *watcher = new QFutureWatcher<T>(owner);
    QObject::connect(watcher, &QFutureWatcherBase::finished, owner, [watcher, done] {
        watcher->deleteLater();
        done(watcher->result());
    });
    watcher->setFuture(job);
}

// A part of the window's own pixels that a paint writes itself rather than through the painter.
struct StraightPart {
    QImage target; // over the device's memory
    QRect area;    // viewport space
};

// Where the painter draws one to one into a 32-bit image (the window's backing store, as the raster
// engine paints a widget), the part of area within each rectangle of the painter's clip, as images over
// that memory: a grey copy widened straight into it costs a fifth of handing the painter a 32-bit frame
// to copy, and touches no pixel outside what this paint may change. False when the painter paints
// otherwise (a scaled screen, a pixmap, a printer).
bool straightParts(QPainter &p, const QRect &area, std::vector<StraightPart> &parts) {
    parts.clear();
    QPaintEngine *engine = p.paintEngine();
    if (!engine || engine->type() != QPaintEngine::Raster || p.hasClipping())
        return false;
    QPaintDevice *device = engine->paintDevice();
    if (!device || device->devType() != QInternal::Image)
        return false;
    auto *image = static_cast<QImage *>(device);
    const QImage::Format f = image->format();
    // A shared image would be copied by bits(), under the painter's feet.
    if ((f != QImage::Format_RGB32 && f != QImage::Format_ARGB32 &&
         f != QImage::Format_ARGB32_Premultiplied) ||
        !image->isDetached())
        return false;
    const QTransform t = p.deviceTransform();
    if (t.type() > QTransform::TxTranslate || t.dx() != std::floor(t.dx()) || t.dy() != std::floor(t.dy()))
        return false;
    const QPoint offset(int(t.dx()), int(t.dy()));
    QRegion want = QRegion(area.translated(offset)) & image->rect();
    const QRegion clip = engine->systemClip();
    if (!clip.isEmpty())
        want &= clip;
    uchar *const bits = image->bits();
    const qsizetype stride = image->bytesPerLine();
    for (const QRect &r : want)
        parts.push_back(StraightPart{QImage(bits + qsizetype(r.y()) * stride + qsizetype(r.x()) * 4,
                                            r.width(), r.height(), stride, QImage::Format_RGB32),
                                     r.translated(-offset)});
    return true;
}

} // namespace

struct ScanView::Private {
    // Frames being painted, during which background jobs pause between rows: on few cores they would
    // otherwise take a good part of the frame's time. Ahead of the pools, whose end waits for the jobs.
    std::atomic<int> painting{0};
    // Decoding, which the user waits for.
    QThreadPool loading;
    // The downscaled and ready copies: half the cores, so that a paint on the user-interface thread,
    // which shares its rows out over the global pool, is not starved; and only the time those threads
    // leave, so that a copy being made never keeps the user-interface thread from a core.
    QThreadPool background;
    double tppX = 15, tppY = 15;
    QString fileName;
    bool loadComplete = true;
    LoadedScan scan;
    // While the whole picture is decoded: its size from the header and its top rows, decoded first.
    QSize pictureSize;
    QImage top;
    // Or, before it, the top reduced to the level copy of reducedShift, for a view zoomed out that far.
    QImage reduced;
    int reducedShift = 0;
    bool topAsked = false;
    bool wholeStarted = false;
    // The top has come: the whole decode starts once the frame that shows it is out, not beside that
    // frame (on many cores the decode's threads filling their memory slow the frame by half again).
    bool wholeAfterFrame = false;
    bool showable =
        true; // the picture's size is known (and it is shown as it is decoded), or the load has ended
    bool shaded = false; // the last frame showed the shade somewhere
    ScanView::Decoders decoders;
    GreyRange range;        // the scan's own, for auto levels
    quint64 generation = 0; // counts loads, so late results of an earlier load are dropped

    double zoom = 1.0, degrees = 0;
    bool mirror = false, negate = false, antiAlias = true, smooth = true, magnifier = false;
    ImageAdjust adjust;

    // Downscaled copies for zooms below 1, by shift (see ScanRender.h; shift 0 is the picture itself).
    // Those of shift KeptFrom and more take together less than a twelfth of the picture's memory and
    // are kept once made, so that a zoom back to where the view has been (or, as they are made in one
    // pass, to anywhere between there and the fit) is drawn from its copy at once. A finer one is
    // kept only while it is the one wanted.
    static constexpr int KeptFrom = 2;
    std::array<QImage, 13> levels;
    unsigned pendingLevels = 0; // bit s: the copy of shift s is being made

    // Ready copy of part (or all) of the shown picture, display space.
    QImage cache;
    QRect cacheRect;
    LookKey cacheKey;
    bool cachePending = false;
    LookKey pendingKey;
    QRect pendingRect;

    // Ready copies of where the view may be sent next (PrepareAround), display space. They are drawn
    // from when the view lands there, before its own ready copy has caught up.
    struct Spare {
        QPoint scroll; // where the view would stand: ScrollX, ScrollY
        QImage copy;
        QRect rect;   // what copy holds
        QRect target; // what it holds, or is being drawn to hold
        LookKey key;
        bool pending = false;
        quint64 id = 0; // so that a late result finds the spare it was drawn for, or none
    };
    std::vector<Spare> spares;
    quint64 spareIds = 0;
    // The viewport's rectangle, display space, with the view scrolled to scroll (held within range).
    QRect viewAt(const QPoint &scroll, const QSize &port) const {
        const QSize shown = ScanRender::displaySize(pictureSize, zoom);
        const QPoint at(qBound(0, scroll.x(), qMax(0, shown.width() - port.width())),
                        qBound(0, scroll.y(), qMax(0, shown.height() - port.height())));
        return QRect(at, port) & QRect(QPoint(0, 0), shown);
    }

    // The last frame drawn straight from a source, kept to be drawn into again.
    QImage frame;

    int jobs = 0;
    bool workQueued = false;  // background work to be started from the event loop
    int scrollGuard = 0;      // offsets being written by the view itself: no Scrolled from the bars
    bool provisional = false; // the last paint was drawn from a coarser source than wanted
    bool fromReadyCopy = false;
    bool loupeOn = false;
    QPoint loupePos; // viewport space

    ScanRender::Look look() const {
        return ScanRender::Look{pictureSize, zoom, degrees, mirror, negate, smooth, adjust, range};
    }
    int wantedShift() const {
        int s = ScanRender::levelShift(zoom, antiAlias);
        // Never downscale below a few pixels.
        while (s > 0 && ((pictureSize.width() >> s) < 4 || (pictureSize.height() >> s) < 4))
            --s;
        return s;
    }
    LookKey key(int shift) const {
        return LookKey{generation, zoom, degrees, mirror, negate, smooth, shift, adjust};
    }
    // The copy to draw from for a shift, or a null image when it is not ready.
    QImage levelFor(int shift) const {
        if (shift == 0)
            return scan.image;
        return shift > 0 && shift < int(levels.size()) ? levels[size_t(shift)] : QImage();
    }
    void dropFineLevels(int wanted) {
        for (int s = 1; s < KeptFrom; ++s)
            if (s != wanted)
                levels[size_t(s)] = QImage();
    }
};

namespace {
// Pictures and their ready copies are megabytes each and are made and dropped on many threads. The
// C library would otherwise raise its threshold for giving such blocks back to the system after the
// first few are freed, and keep them in per-thread pools, so a long session grew with every zoom.
void returnLargeBlocksToTheSystem() {
#ifdef __GLIBC__
    static const bool done = [] { return mallopt(M_MMAP_THRESHOLD, 1024 * 1024) == 1; }();
    (void)done;
#endif
}
} // namespace

ScanView::ScanView(QWidget *parent) : QAbstractScrollArea(parent), d(new Private) {
    returnLargeBlocksToTheSystem();
    d->loading.setMaxThreadCount(2);
    d->background.setMaxThreadCount(qMax(1, QThread::idealThreadCount() / 2));
    d->background.setThreadPriority(QThread::IdlePriority);
    setFrameShape(QFrame::NoFrame);
    setFocusPolicy(Qt::ClickFocus);
    setAcceptDrops(true);
    viewport()->setAcceptDrops(true);
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    viewport()->setAutoFillBackground(false);
    // The bars move with nearly every jump of the box: drawn from their pieces, they cost little.
    for (const Qt::Orientation o : {Qt::Horizontal, Qt::Vertical}) {
        auto *bar = new PiecedScrollBar(o, this);
        bar->piecesMade = [this] { checkIdle(); };
        if (o == Qt::Horizontal)
            setHorizontalScrollBar(bar);
        else
            setVerticalScrollBar(bar);
    }
    for (QScrollBar *bar : {horizontalScrollBar(), verticalScrollBar()})
        connect(bar, &QScrollBar::valueChanged, this, [this] {
            if (d->scrollGuard == 0)
                emit Scrolled();
        });
}

ScanView::~ScanView() {
    delete d;
}

void ScanView::setTwipsPerPixel(double x, double y) {
    if (x > 0)
        d->tppX = x;
    if (y > 0)
        d->tppY = y;
}
void ScanView::whenLoaded(QObject *context, std::function<void()> done) {
    if (LoadComplete()) {
        done();
        return;
    }
    auto *once = new QObject(context);
    connect(this, &ScanView::loadFinished, once, [once, done = std::move(done)] {
        done();
        once->deleteLater();
    });
}

double ScanView::twipsPerPixelX() const {
    return d->tppX;
}
double ScanView::twipsPerPixelY() const {
    return d->tppY;
}

qint32 ScanView::Left() const {
    return qRound(x() * d->tppX);
}
qint32 ScanView::Top() const {
    return qRound(y() * d->tppY);
}
qint32 ScanView::Width() const {
    return qRound(width() * d->tppX);
}
qint32 ScanView::Height() const {
    return qRound(height() * d->tppY);
}
void ScanView::Place(qint32 left, qint32 top, qint32 w, qint32 h) {
    setGeometry(qRound(left / d->tppX), qRound(top / d->tppY), qMax(0, qRound(w / d->tppX)),
                qMax(0, qRound(h / d->tppY)));
}

void ScanView::setDecoders(Decoders decoders) {
    d->decoders = std::move(decoders);
}

void ScanView::whenShowable(QObject *context, std::function<void()> done) {
    if (d->showable) {
        done();
        return;
    }
    auto *once = new QObject(context);
    const auto call = [once, done = std::move(done)] {
        if (once->property("called").toBool())
            return;
        once->setProperty("called", true);
        done();
        once->deleteLater();
    };
    connect(this, &ScanView::showable, once, call);
    connect(this, &ScanView::loadFinished, once, call);
}

int ScanView::topRows() const {
    if (d->loadComplete)
        return 0;
    if (!d->top.isNull() || d->reduced.isNull())
        return d->top.height();
    return qMin(d->pictureSize.height(), d->reduced.height() << d->reducedShift);
}

int ScanView::topShift() const {
    return d->loadComplete || !d->top.isNull() || d->reduced.isNull() ? 0 : d->reducedShift;
}

void ScanView::setFileName(const QString &path) {
    d->fileName = path;
    d->loadComplete = false;
    d->showable = false;
    d->degrees = 0; // a fresh load shows the picture as stored; later SetRotation calls still count
    const quint64 generation = ++d->generation;
    d->wholeStarted = false;
    d->wholeAfterFrame = false;
    d->topAsked = false;
    // The header first: once the picture is known good so far, and large, the view shows it as it is
    // decoded (the top rows its first frame shows are asked for then: askTop), then the whole. A small
    // picture is decoded whole at once, in a few milliseconds.
    ++d->jobs;
    const auto checkHeader = [path, top = d->decoders.top] { return top(path, [](QSize) { return 0; }); };
    whenReady(this, QtConcurrent::run(&d->loading, checkHeader), [this, generation](LoadedScan header) {
        --d->jobs;
        // A refusal is told by the whole decode, which makes the same checks first.
        const QSize size = header.pictureSize;
        if (generation != d->generation) {
            checkIdle();
            return;
        }
        if (header.error != ScanError::None || !size.isValid() ||
            qint64(size.width()) * size.height() < SmallPicture) {
            startWhole();
            checkIdle();
            return;
        }
        d->scan = std::move(header); // the previous picture goes; the new one's facts without its pixels
        d->pictureSize = size;
        d->top = QImage();
        d->reduced = QImage();
        d->topAsked = false;
        d->range = GreyRange();
        d->levels = {};
        d->pendingLevels = 0;
        d->cache = QImage();
        d->cacheRect = QRect();
        d->cachePending = false;
        d->showable = true;
        updateRanges();
        viewport()->update();
        // The whole decode waits for the rows the first frame shows, which it would slow by half again
        // (on the memory both fill); it starts anyway should no frame ask for them soon.
        QTimer::singleShot(WholeAtLatestMs, this, [this, generation] {
            if (generation == d->generation)
                startWhole();
        });
        emit showable();
        checkIdle();
    });
}

void ScanView::startWhole() {
    if (d->wholeStarted)
        return;
    d->wholeStarted = true;
    using Loaded = std::pair<LoadedScan, GreyRange>;
    const quint64 generation = d->generation;
    const QString path = d->fileName;
    ++d->jobs;
    // The grey range for auto levels is found on the loading thread too: once a scan, from a sample of rows.
    const auto load = [path, whole = d->decoders.whole] {
        LoadedScan scan = whole(path);
        const GreyRange range = ImageAdjusting::greyRange(scan.image);
        return Loaded(std::move(scan), range);
    };
    whenReady(this, QtConcurrent::run(&d->loading, load), [this, generation](Loaded loaded) {
        --d->jobs;
        if (generation != d->generation) {
            checkIdle();
            return;
        }
        d->scan = std::move(loaded.first);
        d->pictureSize = d->scan.image.size();
        d->top = QImage();
        d->reduced = QImage();
        d->range = loaded.second;
        d->levels = {};
        d->pendingLevels = 0;
        d->cache = QImage();
        d->cacheRect = QRect();
        d->cachePending = false;
        d->loadComplete = true;
        d->showable = true;
        updateRanges();
        viewport()->update();
        emit loadFinished();
        checkIdle();
    });
}

QString ScanView::FileName() const {
    return d->fileName;
}
bool ScanView::LoadComplete() const {
    return d->loadComplete;
}
int ScanView::ErrorCode() const {
    return d->loadComplete ? d->scan.error : 0;
}
QString ScanView::errorText() const {
    return d->loadComplete ? d->scan.errorText : QString();
}

qint32 ScanView::ImageWidth() const {
    return qRound(d->pictureSize.width() * d->tppX);
}
qint32 ScanView::ImageHeight() const {
    return qRound(d->pictureSize.height() * d->tppY);
}
double ScanView::ZoomFactor() const {
    return d->zoom;
}

void ScanView::SetZoom(double factor) {
    if (!(factor > 0) || factor == d->zoom)
        return;
    d->zoom = factor;
    updateRanges();
    lookChanged();
}

int ScanView::ScrollX() const {
    return horizontalScrollBar()->value();
}
int ScanView::ScrollY() const {
    return verticalScrollBar()->value();
}

void ScanView::SetScroll(int x, int y) {
    QScrollBar *h = horizontalScrollBar(), *v = verticalScrollBar();
    x = qBound(0, x, h->maximum());
    y = qBound(0, y, v->maximum());
    if (x == h->value() && y == v->value())
        return;
    ++d->scrollGuard;
    h->setValue(x);
    v->setValue(y);
    --d->scrollGuard;
    emit Scrolled();
}

double ScanView::Rotation() const {
    return d->degrees;
}
void ScanView::SetRotation(double degrees) {
    if (degrees == d->degrees)
        return;
    d->degrees = degrees;
    lookChanged();
}
void ScanView::Mirror() {
    d->mirror = !d->mirror;
    lookChanged();
}
void ScanView::Negate() {
    d->negate = !d->negate;
    lookChanged();
}
void ScanView::SetAdjust(const ImageAdjust &adjust) {
    const ImageAdjust a = adjust.bounded();
    if (a == d->adjust)
        return;
    d->adjust = a;
    lookChanged();
}
void ScanView::SetAntiAlias(bool on) {
    if (on == d->antiAlias)
        return;
    d->antiAlias = on;
    lookChanged();
}
void ScanView::SetSmoothing(bool on) {
    if (on == d->smooth)
        return;
    d->smooth = on;
    lookChanged();
}
void ScanView::SetMagnifier(bool on) {
    d->magnifier = on;
    if (!on && d->loupeOn) {
        d->loupeOn = false;
        viewport()->update(loupeRect());
    }
}

bool ScanView::isMirrored() const {
    return d->mirror;
}
bool ScanView::isNegated() const {
    return d->negate;
}
ImageAdjust ScanView::adjust() const {
    return d->adjust;
}
GreyRange ScanView::greyRange() const {
    return d->range;
}
bool ScanView::antiAlias() const {
    return d->antiAlias;
}
bool ScanView::smoothing() const {
    return d->smooth;
}
bool ScanView::magnifier() const {
    return d->magnifier;
}
const QImage &ScanView::image() const {
    return d->scan.image;
}
QByteArray ScanView::imageFormat() const {
    return d->scan.format;
}
int ScanView::sourceDepth() const {
    return d->scan.sourceDepth;
}
qint64 ScanView::fileSize() const {
    return d->scan.fileSize;
}
QSize ScanView::displaySize() const {
    return ScanRender::displaySize(d->pictureSize, d->zoom);
}
bool ScanView::isBusy() const {
    // A frame drawn without its ready copy has the copy's work queued behind it; a scroll bar of a new
    // look, the making of its pieces.
    const auto making = [](QScrollBar *bar) {
        const auto *pieced = dynamic_cast<PiecedScrollBar *>(bar);
        return pieced && pieced->makingPieces();
    };
    return d->jobs > 0 || !d->loadComplete || (d->workQueued && !d->fromReadyCopy) ||
           making(horizontalScrollBar()) || making(verticalScrollBar());
}

void ScanView::lookChanged() {
    // The ready copy no longer matches; drop it now rather than hold two.
    d->cache = QImage();
    d->cacheRect = QRect();
    viewport()->update();
}

void ScanView::updateRanges() {
    const QSize shown = displaySize();
    const QSize port = viewport()->size();
    ++d->scrollGuard;
    QScrollBar *h = horizontalScrollBar(), *v = verticalScrollBar();
    h->setRange(0, qMax(0, shown.width() - port.width()));
    h->setPageStep(qMax(1, port.width()));
    h->setSingleStep(qMax(1, port.width() / 20));
    v->setRange(0, qMax(0, shown.height() - port.height()));
    v->setPageStep(qMax(1, port.height()));
    v->setSingleStep(qMax(1, port.height() / 20));
    --d->scrollGuard;
}

void ScanView::ensureLevel() {
    const int wanted = d->wantedShift();
    d->dropFineLevels(wanted);
    if (wanted == 0 || !d->levelFor(wanted).isNull() || (d->pendingLevels >> wanted & 1u) ||
        d->scan.image.isNull())
        return;
    // The copies from the kept ones' finest to the one wanted cost one pass over the picture, as the
    // one wanted alone would.
    const int first = qMin(wanted, Private::KeptFrom), last = qMax(wanted, Private::KeptFrom);
    unsigned bits = 0;
    for (int s = first; s <= last; ++s)
        bits |= 1u << s;
    d->pendingLevels |= bits;
    ++d->jobs;
    const quint64 generation = d->generation;
    const QFuture<std::vector<QImage>> job = QtConcurrent::run(
        &d->background, &ScanRender::boxDownscales, d->scan.image, first, last, &d->background, &d->painting);
    whenReady(this, job, [this, generation, first, bits](std::vector<QImage> made) {
        --d->jobs;
        if (generation == d->generation) {
            d->pendingLevels &= ~bits;
            for (size_t i = 0; i < made.size(); ++i)
                if (d->levels[first + i].isNull())
                    d->levels[first + i] = std::move(made[i]);
            d->dropFineLevels(d->wantedShift());
            if (!d->levelFor(d->wantedShift()).isNull()) {
                // The frame drawn from a coarser copy is drawn again, and the ready copy begun at once
                // rather than after that frame: the next step finds it sooner.
                if (d->provisional)
                    viewport()->update();
                ensureCache();
            }
        }
        checkIdle();
    });
}

void ScanView::ensureCache() {
    const int shift = d->wantedShift();
    const QImage source = d->levelFor(shift);
    if (source.isNull() || !d->loadComplete)
        return;
    const QSize port = viewport()->size();
    const QRect bounds(QPoint(0, 0), displaySize());
    const QRect view = QRect(QPoint(ScrollX(), ScrollY()), port) & bounds;
    if (view.isEmpty())
        return;
    const int pw = port.width(), ph = port.height();
    QRect target, comfort;
    if (qint64(bounds.width()) * bounds.height() <= 3 * qint64(pw) * ph) {
        target = comfort = bounds;
    } else {
        // Room for the box's jump to the next page of lines (nearly a view's height) in either
        // direction, and for half a view across, before drawing afresh.
        target = view.adjusted(-pw / 2, -ph * 5 / 4, pw / 2, ph * 5 / 4) & bounds;
        comfort = view.adjusted(-pw / 4, -ph / 2, pw / 4, ph / 2) & bounds;
    }
    const LookKey key = d->key(shift);
    if (!d->cache.isNull() && d->cacheKey == key && d->cacheRect.contains(comfort))
        return;
    if (d->cachePending && d->pendingKey == key && d->pendingRect.contains(comfort))
        return;
    d->cachePending = true;
    d->pendingKey = key;
    d->pendingRect = target;
    ++d->jobs;
    whenReady(this,
              QtConcurrent::run(&d->background, &ScanRender::render, source, shift, d->look(), target,
                                &d->background, &d->painting),
              [this, key, target](QImage copy) {
                  --d->jobs;
                  if (d->cachePending && d->pendingKey == key && d->pendingRect == target)
                      d->cachePending = false;
                  if (key == d->key(d->wantedShift()) && !copy.isNull()) {
                      d->cache = std::move(copy);
                      d->cacheRect = target;
                      d->cacheKey = key;
                  }
                  if (!d->cachePending)
                      ensureCache();
                  if (!d->cachePending)
                      ensureSpares();
                  checkIdle();
              });
}

void ScanView::PrepareAround(const QList<QPoint> &scrolls) {
    const QSize port = viewport()->size();
    d->spares.resize(size_t(scrolls.size()));
    for (size_t i = 0; i < d->spares.size(); ++i) {
        Private::Spare &spare = d->spares[i];
        const QPoint scroll = scrolls[qsizetype(i)];
        // A spare that holds the view there already (or is being drawn to) is kept, so that a
        // place that moves a little with each step is not drawn again each time.
        if (spare.id != 0 && spare.target.contains(d->viewAt(scroll, port))) {
            spare.scroll = scroll;
            continue;
        }
        spare = Private::Spare{scroll, QImage(), QRect(), QRect(), LookKey(), false, ++d->spareIds};
    }
    ensureSpares();
}

void ScanView::ensureSpares() {
    const int shift = d->wantedShift();
    const QImage source = d->levelFor(shift);
    if (source.isNull() || !d->loadComplete || d->spares.empty())
        return;
    const QSize port = viewport()->size();
    const QRect bounds(QPoint(0, 0), displaySize());
    // A picture the ready copy holds whole needs no spares.
    if (qint64(bounds.width()) * bounds.height() <= 3 * qint64(port.width()) * port.height())
        return;
    const LookKey key = d->key(shift);
    for (Private::Spare &spare : d->spares) {
        if (spare.pending || spare.key == key)
            continue;
        // The view where it would stand, with a little room around it for a box of another size.
        const QRect target =
            d->viewAt(spare.scroll, port)
                .adjusted(-port.width() / 16, -port.height() / 8, port.width() / 16, port.height() / 8) &
            bounds;
        if (target.isEmpty())
            continue;
        spare.pending = true;
        spare.target = target;
        ++d->jobs;
        const quint64 id = spare.id;
        whenReady(this,
                  QtConcurrent::run(&d->background, &ScanRender::render, source, shift, d->look(), target,
                                    &d->background, &d->painting),
                  [this, key, target, id](QImage copy) {
                      --d->jobs;
                      for (Private::Spare &s : d->spares) {
                          if (s.id != id)
                              continue;
                          s.pending = false;
                          if (key == d->key(d->wantedShift()) && s.target == target) {
                              s.copy = std::move(copy); // null when it could not be drawn: not tried again
                              s.rect = target;
                              s.key = key;
                          }
                      }
                      ensureSpares(); // the next one, or again for a look that changed meanwhile
                      checkIdle();
                  });
        return; // one at a time: the view's own copy comes first
    }
}

bool ScanView::drewFromReadyCopy() const {
    return d->fromReadyCopy;
}

void ScanView::checkIdle() {
    if (!isBusy())
        emit idle();
}

void ScanView::paintEvent(QPaintEvent *event) {
    ++d->painting;
    QPainter p(viewport());
    const QRect exposed = event->rect();
    const QPoint scroll(ScrollX(), ScrollY());
    const QRect shown = QRect(QPoint(0, 0), displaySize()).translated(-scroll) & exposed;
    for (const QRect &r : QRegion(exposed).subtracted(shown))
        p.fillRect(r, Background);
    d->shaded = false;
    if (!shown.isEmpty() && !d->loadComplete && d->showable) {
        paintTop(p, shown, scroll);
    } else if (!shown.isEmpty()) {
        const QRect need = shown.translated(scroll); // display space
        const int wanted = d->wantedShift();
        const Private::Spare *spare = nullptr;
        for (const Private::Spare &s : d->spares)
            if (!s.copy.isNull() && s.key == d->key(wanted) && s.rect.contains(need))
                spare = &s;
        const QImage *ready = nullptr;
        QPoint readyAt;
        if (!d->cache.isNull() && d->cacheKey == d->key(wanted) && d->cacheRect.contains(need)) {
            ready = &d->cache;
            readyAt = d->cacheRect.topLeft();
        } else if (spare) {
            ready = &spare->copy;
            readyAt = spare->rect.topLeft();
        }
        std::vector<StraightPart> straight;
        const bool direct = straightParts(p, shown, straight);
        if (ready) {
            const QRect part = need.translated(-readyAt);
            // A grey copy is widened to the screen's pixels as it is drawn: straight into them where
            // the painter allows it, else through a frame of the screen's own format.
            const bool grey = ready->format() == QImage::Format_Grayscale8;
            bool drawn = direct && grey;
            for (size_t i = 0; drawn && i < straight.size(); ++i)
                drawn = ScanRender::widenInto(*ready, straight[i].area.topLeft() + scroll - readyAt,
                                              straight[i].target);
            if (!drawn && grey) {
                d->frame = ScanRender::copyForScreen(*ready, part, std::move(d->frame));
                drawn = !d->frame.isNull();
                if (drawn)
                    p.drawImage(shown.topLeft(), d->frame, QRect(QPoint(0, 0), need.size()));
            }
            if (!drawn)
                p.drawImage(shown.topLeft(), *ready, part);
            d->provisional = false;
            d->fromReadyCopy = true;
        } else {
            d->fromReadyCopy = false;
            // Until the ready copy exists, draw the exposed part straight from the best source at hand:
            // the copy wanted, or the coarsest one still finer, or the picture itself.
            int shift = wanted;
            QImage source = d->levelFor(wanted);
            while (source.isNull() && shift > 0)
                source = d->levelFor(--shift);
            d->provisional = shift != wanted;
            if (direct) {
                for (StraightPart &part : straight) {
                    const uchar *at = part.target.constBits();
                    const QImage out = ScanRender::renderForScreen(
                        source, shift, d->look(), part.area.translated(scroll), std::move(part.target));
                    if (out.constBits() != at) // not drawn in place after all
                        p.drawImage(part.area.topLeft(), out, QRect(QPoint(0, 0), part.area.size()));
                }
            } else {
                d->frame = ScanRender::renderForScreen(source, shift, d->look(), need, std::move(d->frame));
                p.drawImage(shown.topLeft(), d->frame, QRect(QPoint(0, 0), need.size()));
            }
        }
    }
    if (d->loupeOn)
        paintLoupe(p);
    p.end();
    --d->painting;

    emit Painted();
    if (!d->loadComplete && d->showable)
        askTop(); // for the view as this first frame shows it
    if (d->wholeAfterFrame) {
        d->wholeAfterFrame = false;
        startWhole();
    }
    // Start background work once this frame is out, not while it is still being flushed.
    if (!d->workQueued) {
        d->workQueued = true;
        QMetaObject::invokeMethod(
            this,
            [this] {
                d->workQueued = false;
                ensureLevel();
                ensureCache();
                checkIdle();
            },
            Qt::QueuedConnection);
    }
}

void ScanView::askTop() {
    if (d->topAsked || d->loadComplete || !d->showable)
        return;
    d->topAsked = true;
    // The rows down to the foot of the view, a sixteenth more for a first step down, and the two that
    // the drawing of its last row samples. None when that is more than half the picture, which would
    // cost most of the whole decode again and hold half as much memory again beside it; none for a
    // turned view, whose every row takes pixels from all down the page.
    const QSize port = viewport()->size();
    const int rows = int(std::ceil((ScrollY() + port.height()) / d->zoom * 17 / 16)) + 2;
    if (rows > d->pictureSize.height() / 2 || d->degrees != 0) {
        startWhole();
        return;
    }
    // libjpeg reduces by 8 at most; a view zoomed out further draws its coarser copies from that.
    const int shift = qMin(3, d->wantedShift());
    if (shift >= 1)
        askReducedTop(rows, shift);
    else
        askFullTop(rows);
}

void ScanView::askReducedTop(int rows, int shift) {
    struct Loaded {
        LoadedScan scan;
        GreyRange range;
        int shift = 0; // 0: the full top, read instead where there is no reduced one
    };
    const quint64 generation = d->generation;
    ++d->jobs;
    // In one job with the full top it falls back on, so that a kind with no reduced top (a TIFF) waits
    // no longer for its first frame than before.
    const auto loadTop = [path = d->fileName, rows, shift, reducedTop = d->decoders.reducedTop,
                          top = d->decoders.top] {
        const auto rowsFor = [rows](QSize) { return rows; };
        Loaded loaded;
        loaded.scan = reducedTop ? reducedTop(path, rowsFor, shift) : LoadedScan();
        loaded.shift = shift;
        if (loaded.scan.image.isNull() && loaded.scan.error == ScanError::None) {
            loaded.scan = top(path, rowsFor);
            loaded.shift = 0;
        }
        loaded.range = ImageAdjusting::greyRange(loaded.scan.image);
        return loaded;
    };
    whenReady(this, QtConcurrent::run(&d->loading, loadTop), [this, generation, rows](Loaded loaded) {
        --d->jobs;
        if (generation != d->generation) {
            checkIdle();
            return;
        }
        if (loaded.shift == 0) {
            takeFullTop(std::move(loaded.scan.image), loaded.range);
            return;
        }
        const int width = (d->pictureSize.width() + (1 << loaded.shift) - 1) >> loaded.shift;
        if (d->loadComplete || loaded.scan.image.width() != width) {
            startWhole(); // a failure is told by the whole decode
            checkIdle();
            return;
        }
        d->reduced = std::move(loaded.scan.image);
        d->reducedShift = loaded.shift;
        d->range = loaded.range; // close enough for auto levels until the whole's own
        // Zoomed in meanwhile past what the reduced top serves: the full top, as without it.
        if (d->wantedShift() < loaded.shift)
            askFullTop(rows);
        else
            d->wholeAfterFrame = true; // the timer from the header starts it should no frame come
        viewport()->update();
        emit firstPartLoaded();
        checkIdle();
    });
}

void ScanView::askFullTop(int rows) {
    using Loaded = std::pair<LoadedScan, GreyRange>;
    const quint64 generation = d->generation;
    ++d->jobs;
    const auto loadTop = [path = d->fileName, rows, top = d->decoders.top] {
        LoadedScan scan = top(path, [rows](QSize) { return rows; });
        const GreyRange range = ImageAdjusting::greyRange(scan.image);
        return Loaded(std::move(scan), range);
    };
    whenReady(this, QtConcurrent::run(&d->loading, loadTop), [this, generation](Loaded loaded) {
        --d->jobs;
        if (generation != d->generation) {
            checkIdle();
            return;
        }
        takeFullTop(std::move(loaded.first.image), loaded.second);
    });
}

void ScanView::takeFullTop(QImage top, const GreyRange &range) {
    // Taken only while the whole is still on its way, and only a top to show: a failure is told by the
    // whole decode.
    if (d->loadComplete || top.isNull() || top.width() != d->pictureSize.width()) {
        startWhole();
        checkIdle();
        return;
    }
    d->wholeAfterFrame = true; // the timer from the header starts it should no frame come
    d->top = std::move(top);
    d->reduced = QImage(); // the full rows stand for it
    d->range = range;
    viewport()->update();
    emit firstPartLoaded();
    checkIdle();
}

bool ScanView::lastFrameShaded() const {
    return d->shaded;
}

void ScanView::paintTop(QPainter &p, const QRect &shown, const QPoint &scroll) {
    d->fromReadyCopy = false;
    d->provisional = true;
    const QRect need = shown.translated(scroll); // display space
    // Only display rows whose samples all lie in decoded rows: bilinear sampling reaches the picture row
    // below a display row's centre. A turned picture takes its rows from all of the page.
    // The reduced top only at a zoom its level serves: closer in, its pixels would stand for finer ones.
    const bool full = !d->top.isNull();
    const bool reduced = !full && !d->reduced.isNull() && d->wantedShift() >= d->reducedShift;
    const QImage &source = full ? d->top : d->reduced;
    const int shift = full ? 0 : d->reducedShift;
    int ready = 0;
    if (d->degrees == 0 && (full || reduced) && source.height() > 2)
        ready = int(std::floor(std::ldexp(double(source.height() - 2), shift) * d->zoom));
    const QRect drawn = need & QRect(0, 0, need.right() + 1, ready);
    if (!drawn.isEmpty()) {
        ScanRender::Look look = d->look();
        // The same width: at no turn its rows map as the whole's do.
        look.imageSize =
            QSize(d->pictureSize.width(), qMin(d->pictureSize.height(), source.height() << shift));
        d->frame = ScanRender::renderForScreen(source, shift, look, drawn, std::move(d->frame));
        p.drawImage(drawn.topLeft() - scroll, d->frame, QRect(QPoint(0, 0), drawn.size()));
    }
    const QRegion rest = QRegion(need).subtracted(drawn).translated(-scroll);
    d->shaded = !rest.isEmpty();
    if (!rest.isEmpty()) {
        // Tied to the picture, so that a scroll moves the hatching with it.
        p.setBrushOrigin(-scroll);
        for (const QRect &r : rest) {
            p.fillRect(r, LoadingShade);
            p.fillRect(r, QBrush(LoadingHatch, Qt::BDiagPattern));
        }
        p.setBrushOrigin(0, 0);
    }
}

QRect ScanView::loupeRect() const {
    return QRect(d->loupePos - QPoint(LoupeSize / 2, LoupeSize / 2), QSize(LoupeSize, LoupeSize));
}

void ScanView::paintLoupe(QPainter &p) {
    if (d->scan.image.isNull())
        return;
    ScanRender::Look look = d->look();
    look.zoom = d->zoom * LoupePower;
    const QRect area = loupeRect();
    const QPoint centre = (d->loupePos + QPoint(ScrollX(), ScrollY())) * LoupePower;
    const QRect source(centre - QPoint(LoupeSize / 2, LoupeSize / 2), area.size());
    const int wanted = ScanRender::levelShift(look.zoom, d->antiAlias);
    const int shift = d->levelFor(wanted).isNull() ? 0 : wanted;
    p.drawImage(area.topLeft(), ScanRender::render(d->levelFor(shift), shift, look, source));
    p.setPen(QPen(Qt::black, 2));
    p.drawRect(area.adjusted(1, 1, -1, -1));
}

void ScanView::resizeEvent(QResizeEvent *event) {
    QAbstractScrollArea::resizeEvent(event);
    updateRanges();
}

void ScanView::scrollContentsBy(int dx, int dy) {
    if (d->loupeOn || qAbs(dx) >= viewport()->width() / 2 || qAbs(dy) >= viewport()->height() / 2)
        viewport()->update();
    else
        viewport()->scroll(dx, dy); // keeps what is still visible; only the uncovered strip is painted
}

void ScanView::focusInEvent(QFocusEvent *event) {
    QAbstractScrollArea::focusInEvent(event);
    if (event->reason() == Qt::MouseFocusReason)
        emit FocusTaken();
}

void ScanView::mousePressEvent(QMouseEvent *event) {
    if (d->magnifier && event->button() == Qt::LeftButton) {
        d->loupeOn = true;
        d->loupePos = event->position().toPoint();
        viewport()->update(loupeRect());
        event->accept();
        return;
    }
    QAbstractScrollArea::mousePressEvent(event);
}

void ScanView::mouseMoveEvent(QMouseEvent *event) {
    if (d->loupeOn) {
        viewport()->update(loupeRect());
        d->loupePos = event->position().toPoint();
        viewport()->update(loupeRect());
        event->accept();
        return;
    }
    QAbstractScrollArea::mouseMoveEvent(event);
}

void ScanView::mouseReleaseEvent(QMouseEvent *event) {
    if (d->loupeOn && event->button() == Qt::LeftButton) {
        d->loupeOn = false;
        viewport()->update(loupeRect());
        event->accept();
        return;
    }
    QAbstractScrollArea::mouseReleaseEvent(event);
}

void ScanView::dragEnterEvent(QDragEnterEvent *event) {
    if (event->mimeData()->hasFormat(QLatin1String(BoxMimeType)))
        event->acceptProposedAction();
    else
        event->ignore();
}

void ScanView::dragMoveEvent(QDragMoveEvent *event) {
    if (event->mimeData()->hasFormat(QLatin1String(BoxMimeType)))
        event->acceptProposedAction();
    else
        event->ignore();
}

void ScanView::dropEvent(QDropEvent *event) {
    if (!event->mimeData()->hasFormat(QLatin1String(BoxMimeType))) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    const QPoint at = viewport()->mapTo(this, event->position().toPoint());
    emit DragDrop(QPoint(qRound(at.x() * d->tppX), qRound(at.y() * d->tppY)));
}
