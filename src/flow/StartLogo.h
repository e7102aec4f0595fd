#pragma once

#include <QImage>
#include <QPixmap>

// The program's logo: a magnifier over lines of an index page, drawn at run time.
namespace StartLogo {
// For the start screen: 216 x 128 pixels, the page beside the magnifier.
QPixmap draw();
// The program's icon, size x size pixels: the same page and magnifier, squared up. Needs no
// windowing system, so the icon files can be made at build time.
QImage icon(int size);
} // namespace StartLogo
