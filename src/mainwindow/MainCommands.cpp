/*
 * Builds the window's command table: menu entries, separators and frame buttons as plain Command
 * data, whose only behaviour is small tests that read a RunState. The helpers item, gap and button
 * fill one Command each, and build() strings them together in table order. The tests keep no
 * window state of their own; they look at whichever RunState is passed in when they are called.
 * MainMenus() names the menus whose paths the entries carry in where, so a path has to be spelled
 * the same in both places.
 */
#include "mainwindow/Command.h"

#include "presentation/WindowLayout.h"
#include "state/RunState.h"

namespace {

// Leaves kind at the default Command gives it, unlike gap() and button(). A test left out is
// stored as an empty Test, which is not the same as one that returns false. The texts pass through
// QLatin1String, so they must stay within Latin-1.
Command item(const char *menu, const char *name, const char *caption, Command::Test enabled = {},
             Command::Test checked = {}, QKeySequence key = {}) {
    Command c;
    c.where = QLatin1String(menu);
    c.name = QLatin1String(name);
    c.caption = QLatin1String(caption);
    c.enabled = std::move(enabled);
    c.checked = std::move(checked);
    c.key = key;
    return c;
}

// Sets just the kind and the menu; with no name to find it by, a separator is placed by its
// position in the table.
Command gap(const char *menu) {
    Command c;
    c.kind = Command::Separator;
    c.where = QLatin1String(menu);
    return c;
}

// Here where holds the name of a frame, not a menu path. Name and caption are QStrings because the
// numbered buttons compose theirs at run time. The last test governs visibility, where item()
// takes one for the tick.
Command button(const char *frame, const QString &name, const QString &caption, Place place,
               Command::Test enabled = {}, Command::Test visible = {}) {
    Command c;
    c.kind = Command::Button;
    c.where = QLatin1String(frame);
    c.name = name;
    c.caption = caption;
    c.place = place;
    c.enabled = std::move(enabled);
    c.visible = std::move(visible);
    return c;
}

std::vector<Command> build() {
    const char *options = "Options", *colours = "Options/Text box colour", *image = "Image Options",
               *zoom = "Image Options/Zoom", *help = "Help";
    // Order matters: this list ends on a separator, the colour entries are appended next, and the
    // later list opens with another Options separator before Exit.
    std::vector<Command> t = {
        item(options, "MenuNewScan", "Load new scan"),
        gap(options),
        item(options, "MenuCalibrate", "Re-calibrate",
             [](const RunState &s) { return s.form.MenuCalibrateEnabled; }),
        item(options, "MenuReloadSCAFile", "Reload transcription file", {}, {}, QKeySequence(Qt::Key_R)),
        item(
            options, "MenuNextChanged", "Next changed entry",
            [](const RunState &s) { return s.calib.CalibStage == 0 && !s.Changes.changedLines.isEmpty(); },
            {}, QKeySequence(Qt::Key_N)),
        gap(options),
        item(
            options, "MenuShowRptSurnames", "Show repeated surnames",
            [](const RunState &s) { return s.form.MenuShowRptSurnamesEnabled; },
            [](const RunState &s) { return s.form.MenuShowRptSurnamesChecked; }),
        item(options, "MenuShowStats", "Show statistics",
             [](const RunState &s) { return s.form.MenuShowStatsEnabled; }),
        gap(options),
    };
    const char *colourNames[] = {"Orange", "Grey", "Mauve", "Blue", "Green", "Brown"};
    // The number i is both the suffix of the name and the value compared with BoxColourIndex,
    // while the captions count from 0: an index of 3 ticks MenuBoxColour3, captioned Mauve. At
    // most one colour is ticked, since a single index is compared with six different numbers. The
    // test copies i because it outlives the loop.
    for (int i = 1; i <= 6; ++i) {
        Command c = item(colours, "", colourNames[i - 1], {},
                         [i](const RunState &s) { return s.form.BoxColourIndex == i; });
        c.name = QStringLiteral("MenuBoxColour%1").arg(i);
        t.push_back(c);
    }
    // The zoom menu entries and the Frame2 buttons share these two tests, so a menu entry and its
    // button are enabled by the same flag.
    const auto zoomIn = [](const RunState &s) { return s.form.ZoomInEnabled; };
    const auto zoomOut = [](const RunState &s) { return s.form.ZoomOutEnabled; };
    // Turns a pointer to a bool member of FormModel into a test. The inner lambda copies the
    // member pointer, not the flag's value, so each call reads the flag as it stands in the state
    // it is given.
    const auto check = [](bool FormModel::*flag) {
        return [flag](const RunState &s) { return s.form.*flag; };
    };
    for (Command c : {
             gap(options),
             item(options, "MenuExit", "Exit"),
             item(zoom, "MenuZoomIn", "Zoom in (F11)", zoomIn, {}, QKeySequence(Qt::Key_F11)),
             item(zoom, "MenuZoomOut", "Zoom out (F12)", zoomOut, {}, QKeySequence(Qt::Key_F12)),
             gap(image),
             item(image, "MenuMagnifier", "Magnifier", {}, check(&FormModel::MenuMagnifierChecked)),
             item(image, "MenuNegative", "Negative", {}, check(&FormModel::MenuNegativeChecked)),
             item(image, "menuMirror", "Mirror image", {}, check(&FormModel::MenuMirrorChecked)),
             item(image, "MenuAntiAlias", "Anti alias", {}, check(&FormModel::MenuAntiAliasChecked)),
             item(image, "MenuSmoothing", "Smoothing", {}, check(&FormModel::MenuSmoothingChecked)),
             item(help, "MenuCommandsHelp", "Commands help ...", {}, {}, QKeySequence(Qt::Key_F1)),
             item(help, "MenuAboutImage", "Image properties ..."),
             item(help, "MenuAbout", "About Scanproof ..."),
         })
        t.push_back(c);

    // Two pairs: 0 and 2 are captioned "<", 1 and 3 ">". The same i picks the place, the enabled
    // flag and the visible flag, all counted from 0.
    for (int i = 0; i < 4; ++i)
        t.push_back(button(
            "AdjCols", QStringLiteral("AdjCol%1").arg(i), i % 2 ? QStringLiteral(">") : QStringLiteral("<"),
            WindowLayout::AdjCol(i), [i](const RunState &s) { return s.form.AdjColEnabled[i]; },
            [i](const RunState &s) { return s.form.AdjColVisible[i]; }));
    t.push_back(
        button("RotateFrame", QStringLiteral("RotateLeft"), QStringLiteral("L"), WindowLayout::RotateLeft()));
    t.push_back(button("RotateFrame", QStringLiteral("RotateRight"), QStringLiteral("R"),
                       WindowLayout::RotateRight()));
    t.push_back(button("Frame2", QStringLiteral("ZoomIn"), QStringLiteral("In (F11)"), WindowLayout::ZoomIn(),
                       zoomIn));
    t.push_back(button("Frame2", QStringLiteral("ZoomOut"), QStringLiteral("Out (F12)"),
                       WindowLayout::ZoomOut(), zoomOut));
    // Counted from 1, unlike AdjCol: i subscripts TopColEnabled directly, so that must reach
    // element 6, and element 0 is not read here.
    for (int i = 1; i <= 6; ++i)
        t.push_back(button("Frame3", QStringLiteral("TopCol%1").arg(i), QString::number(i),
                           WindowLayout::TopCol(i),
                           [i](const RunState &s) { return s.form.TopColEnabled[i]; }));
    t.push_back(button("Frame4", QStringLiteral("PrevRec"), QStringLiteral("Prev"), WindowLayout::PrevRec()));
    t.push_back(button("Frame4", QStringLiteral("NextRec"), QStringLiteral("Next"), WindowLayout::NextRec()));
    // The two FootFrame buttons carry a default Place instead of one from WindowLayout.
    t.push_back(button("FootFrame", QStringLiteral("ShowStats"), QStringLiteral("Show statistics"), Place{},
                       [](const RunState &s) { return s.form.ShowStatsEnabled; }));
    t.push_back(button("FootFrame", QStringLiteral("ExitButton"), QStringLiteral("Exit"), Place{}));
    return t;
}

} // namespace

// Pairs each menu path used in build() with that menu's name. A parent stands before its submenu,
// as Options does before Options/Text box colour.
const std::vector<MenuName> &MainMenus() {
    static const std::vector<MenuName> menus = {
        {"Options", "MenuEdit"},
        {"Options/Text box colour", "MenuTextBoxColour"},
        {"Image Options", "MenuImageOptions"},
        {"Image Options/Zoom", "MenuZoom"},
        {"Help", "MenuHelp"},
    };
    return menus;
}

// The table is built on the first call and then kept, so the returned reference stays valid
// between calls. Later changes of state show through the tests, not through a rebuild.
const std::vector<Command> &MainCommands() {
    static const std::vector<Command> table = build();
    return table;
}
