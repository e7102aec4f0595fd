#pragma once

#include <QSize>
#include <functional>

struct RunState;
struct GlobalSettings;

// Preparing the main window for a scan: once per run (Form_Load), for every scan (Form_Load2), and
// once both files are loaded (InitialiseForm1).
namespace Startup {

// After the settings were read into globals: box colours and menu checks from them, the per-scan
// reset.
void Form_Load(RunState &s, const GlobalSettings &globals);

// Everything that belongs to one scan back to its start values.
void Form_Load2(RunState &s);

// Layout, window size, zoom range and starting zoom, image options of the remembered scan, and the
// calibration started. screenTwips is the whole screen in twips.
// What InitialiseForm1 needs of the window itself, at the moments it needs it.
struct Window {
    std::function<void()> place; // applies s.form.Left/Top/Width/Height and lays the window out
    std::function<void()> show;  // shows it with the keys going to it
};
void InitialiseForm1(RunState &s, const GlobalSettings &globals, QSize screenTwips, const Window &window);

// The record box width as a fraction of the zoomed scan's width, by scan type and column count.
float boxPerCentFor(int scanType, int numColumns);
// The starting zoom in percent of the fit zoom when no remembered zoom applies.
float defaultZoomPercent(int scanType, int numColumns);

} // namespace Startup
