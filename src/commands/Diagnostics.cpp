/*
 * Builds the diagnostics text in two stages. gather copies measurements from the run state, the
 * image view and the caller's Screen into a plain Figures value, and DiagBoxText turns that value
 * into labelled lines. Splitting them keeps the text dependent on nothing but the numbers in
 * Figures. Each vertical figure is written before its horizontal partner, so a new pair should
 * keep that order in both stages.
 */
#include "commands/Diagnostics.h"

#include "platform/ImageView.h"
#include "state/RunState.h"

#include <QStringList>
#include <cmath>

namespace Diagnostics {

namespace {

// The label carries its own trailing blank; the join puts blanks between the values only.
QString line(const char *label, std::initializer_list<QString> values) {
    return QLatin1String(label) + QStringList(values).join(QLatin1Char(' '));
}

// Format "0": a whole number, an exact half to the even neighbour.
QString whole(double value) {
    // nearbyint follows the current rounding mode, by default half to even: 1000.5 becomes 1000
    // and 1001.5 becomes 1002. The result then goes through plain to lose its decimals.
    return plain(std::nearbyint(value));
}

QString twoDecimals(double value) {
    return QString::number(value, 'f', 2);
}

} // namespace

QString plain(double value) {
    // The 1e15 bound keeps the cast within qint64, and comparing with trunc picks out whole
    // numbers, so 15.0 gives "15". NaN, infinities, fractions and larger numbers take the other
    // branch.
    if (std::isfinite(value) && value == std::trunc(value) && std::fabs(value) < 1e15)
        return QString::number(static_cast<qint64>(value));
    // Fifteen significant digits hide binary noise: 0.1 + 0.2 prints as 0.3.
    return QString::number(value, 'g', 15);
}

QString designText() {
    return QStringLiteral("Diagnostic box - ALT+D to show");
}

Figures gather(const RunState &s, const Screen &screen) {
    const ImageView *im = s.im;
    // Value-initialised, so the view and image figures, zoom included, read 0 when there is no
    // image view.
    Figures f{};
    f.screenHeight = screen.height;
    f.screenWidth = screen.width;
    f.tppY = s.twips.PerPixelY;
    f.tppX = s.twips.PerPixelX;
    f.formHeight = screen.formHeight;
    f.formWidth = screen.formWidth;
    f.formTop = screen.formTop;
    f.formLeft = screen.formLeft;
    if (im) {
        f.viewHeight = im->Height();
        f.viewWidth = im->Width();
        f.viewTop = im->Top();
        f.viewLeft = im->Left();
        f.scrollY = im->ScrollY();
        f.scrollX = im->ScrollX();
        f.imageHeight = im->ImageHeight();
        f.imageWidth = im->ImageWidth();
        f.zoom = im->ZoomFactor();
        f.rotation = im->Rotation();
    }
    f.posnTop = s.calib.PosnTop;
    f.posnLeft = s.calib.PosnLeft;
    f.boxTop = s.box.Top;
    f.boxLeft = s.box.Left;
    f.boxHeight = s.box.Height;
    f.boxWidth = s.box.Width;
    f.nameWidth = s.box.NameBox.Width;
    f.distWidth = s.box.DistBox.Width;
    f.tabFname = s.layout.tabFname;
    f.tabAge = s.layout.tabAge;
    f.tabDist = s.layout.tabDist;
    return f;
}

// Two rows are worked out here rather than gathered: the scroll in twips (100 pixels at 15 twips
// each gives 1500) and the zoomed image size (2001 at zoom 0.5 gives 1000).
QString DiagBoxText(const Figures &f) {
    const QStringList lines{
        QStringLiteral("Diagnostics -"),
        line("Screen Height/Width    : ", {plain(f.screenHeight), plain(f.screenWidth)}),
        line("-- TwipsPerPixel Y/X   : ", {plain(f.tppY), plain(f.tppX)}),
        line("Main Form Height/Width : ", {plain(f.formHeight), plain(f.formWidth)}),
        line("-- Top/Left            : ", {plain(f.formTop), plain(f.formLeft)}),
        line("Graphics Height/Width  : ", {plain(f.viewHeight), plain(f.viewWidth)}),
        line("-- Top/Left            : ", {plain(f.viewTop), plain(f.viewLeft)}),
        line("im.ScrollY/X (pixels)  : ", {plain(f.scrollY), plain(f.scrollX)}),
        line("--           (twips)   : ", {plain(f.tppY * f.scrollY), plain(f.tppX * f.scrollX)}),
        line("Orange box Y/X (twips) : ", {plain(f.posnTop), plain(f.posnLeft)}),
        line("- relative to control  : ", {plain(f.boxTop), plain(f.boxLeft)}),
        line("- Height/Width         : ", {plain(f.boxHeight), plain(f.boxWidth)}),
        line("- width NameBox/DistBox: ", {plain(f.nameWidth), plain(f.distWidth)}),
        line("Image Height/Width     : ", {plain(f.imageHeight), plain(f.imageWidth)}),
        line("-- modified by zoom    : ", {whole(f.imageHeight * f.zoom), whole(f.imageWidth * f.zoom)}),
        line("Image Zoom / Rotation  : ", {twoDecimals(f.zoom), twoDecimals(f.rotation)}),
        line("tabFname/tabAge/tabDist: ", {plain(f.tabFname), plain(f.tabAge), plain(f.tabDist)}),
        QStringLiteral("Press ALT and D keys simultaneously to hide"),
    };
    return lines.join(QLatin1Char('\r'));
}

} // namespace Diagnostics
