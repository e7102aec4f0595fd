#pragma once

#include <QPixmap>

// The program's logo for the start screen: a magnifier over lines of an index page, drawn at run
// time (216 x 128 pixels).
namespace StartLogo {
QPixmap draw();
}
