/*
 * Builds the main window's command table and answers lookups in it by id and by key. build()
 * writes the rows with the chained calls of Row, whose small factories (form, flip, toggle, adjust
 * and others) turn state fields and view methods into the tests and actions a row holds. These
 * closures keep no state of their own: they read and change the RunState passed to them, so one
 * table can serve for the whole run. table() builds it on first use, and find and forKey return
 * pointers into it. The order of the rows counts, both for the menus and where two keys score
 * alike.
 */
#include "commands/Commands.h"

#include "commands/ChangedEntries.h"
#include "commands/DoubtfulEntries.h"
#include "commands/RecordButtons.h"
#include "geometry/Rotation.h"
#include "geometry/Zoom.h"
#include "platform/ImageView.h"
#include "presentation/BoxColours.h"
#include "presentation/BoxLayout.h"
#include "presentation/Stepping.h"
#include "presentation/WindowLayout.h"
#include "state/RunState.h"

#include <QKeySequence>
#include <QtGlobal>
#include <bitset>

namespace Commands {

namespace {

using Run = Command::Run;
using Test = Command::Test;

// One row, written as what it has: Row(id).item(...).keys(...).runs(...).
struct Row {
    Command c;
    explicit Row(CommandId id) { c.id = id; }
    // Replaces the whole menu item, unlike button, which sets its fields singly.
    Row &item(const char *menu, const QString &name, const QString &caption) {
        c.item = {QLatin1String(menu), name, caption};
        return *this;
    }
    Row &item(const char *menu, const char *name, const char *caption) {
        return item(menu, QLatin1String(name), QLatin1String(caption));
    }
    // The fields are set one by one, so that texts and tests already put in by says, buttonEnabled
    // or buttonVisible are kept whatever the order of the calls.
    Row &button(const char *frame, const QString &name, const QString &caption, Place place) {
        c.button.frame = QLatin1String(frame);
        c.button.name = name;
        c.button.caption = caption;
        c.button.place = place;
        return *this;
    }
    Row &button(const char *frame, const char *name, const char *caption, Place place) {
        return button(frame, QLatin1String(name), QLatin1String(caption), place);
    }
    Row &says(const QString &name, const QString &description) {
        c.button.accessibleName = name;
        c.button.accessibleDescription = description;
        return *this;
    }
    Row &keys(std::vector<QKeyCombination> keys) {
        c.keys = std::move(keys);
        return *this;
    }
    Row &enabled(Test t) {
        c.enabled = std::move(t);
        return *this;
    }
    Row &checked(Test t) {
        c.checked = std::move(t);
        return *this;
    }
    // Needed only where the button follows a different flag from the menu item; without it the
    // command's own test holds for both.
    Row &buttonEnabled(Test t) {
        c.button.enabled = std::move(t);
        return *this;
    }
    Row &buttonVisible(Test t) {
        c.button.visible = std::move(t);
        return *this;
    }
    Row &runs(Run r) {
        c.run = std::move(r);
        return *this;
    }
    // Lets a chain of calls, which ends in a Row, be passed straight to add as a Command.
    operator Command() const { return c; }
};

// The id stays None, which is what marks a separator. It has no keys, so forKey can't choose it.
Command separator(const char *menu) {
    Command c;
    c.item.menu = QLatin1String(menu);
    return c;
}

// Relies on the enumerators of a series standing next to each other in CommandId: nth(BoxColour1,
// 2) is BoxColour3. An enumerator put in between would shift the rest of the series to wrong
// commands.
CommandId nth(CommandId first, int k) {
    return CommandId(int(first) + k);
}

bool calibrating(const Calibration &c) {
    return c.CalibStage > 0;
}

// The keys of HOME, END, PAGE UP, PAGE DOWN and M do nothing while calibrating.
Run outsideCalibration(Run run) {
    // The stage is tested when the key is pressed, not when the table is built, so the same row
    // works before, during and after a calibration.
    return [run = std::move(run)](RunState &s) {
        if (!calibrating(s.calib))
            run(s);
    };
}

// Where a tick is kept: among the window's own flags, or in the scan's display settings.
FormModel &part(FormModel &form, bool FormModel::*) {
    // The unnamed pointer only chooses the overload by its class: a flag of FormModel is looked
    // for in the form itself, one of ScanDisplay in form.Display. The const pair below serves the
    // tests, this one the actions.
    return form;
}
ScanDisplay &part(FormModel &form, bool ScanDisplay::*) {
    return form.Display;
}
const FormModel &part(const FormModel &form, bool FormModel::*) {
    return form;
}
const ScanDisplay &part(const FormModel &form, bool ScanDisplay::*) {
    return form.Display;
}

// Part is deduced from the flag, so form(&ScanDisplay::Negative) gives a test that reads
// s.form.Display.Negative afresh at each call.
template <typename Part> Test form(bool Part::*flag) {
    return [flag](const RunState &s) { return part(s.form, flag).*flag; };
}

// An image option: its tick turned over and handed to the view.
template <typename Part> Run flip(bool Part::*checked, void (ImageView::*apply)(bool)) {
    return [checked, apply](RunState &s) {
        // A reference into the state: turning it over changes the stored tick, and the view is
        // then given the new value.
        bool &tick = part(s.form, checked).*checked;
        tick = !tick;
        (s.im->*apply)(tick);
    };
}
// For view methods that take no value. The view is not told what the tick has become, so other
// code that changes one of the two has to change the other as well.
template <typename Part> Run toggle(bool Part::*checked, void (ImageView::*apply)()) {
    return [checked, apply](RunState &s) {
        bool &tick = part(s.form, checked).*checked;
        tick = !tick;
        (s.im->*apply)();
    };
}

// Brightness, contrast, gamma or auto levels changed and handed to the view.
Run adjust(std::function<void(ImageAdjust &)> change) {
    return [change = std::move(change)](RunState &s) {
        change(s.form.Display.Adjust);
        // The bounded values are stored back before the view gets them, so state and view hold the
        // same figures and the next step starts from the bounded value, not from one beyond it.
        s.form.Display.Adjust = s.form.Display.Adjust.bounded();
        s.im->SetAdjust(s.form.Display.Adjust);
    };
}
// The member pointer picks the value and the sign of step the direction, so a single function
// serves all six brightness, contrast and gamma commands.
Run adjustBy(int ImageAdjust::*value, int step) {
    return adjust([value, step](ImageAdjust &a) { a.*value += step; });
}

void toggleFlag(RunState &s) {
    TransLine *line = s.model.row(s.model.CurrentLine);
    if (!line)
        return; // before the first line, or past the table's last row
    line->Flagged = !line->Flagged;
    // Direction 0 stays on the current entry and shows it again, now with its new flag.
    Stepping::ShowRecord(s, 0);
    // Only asks for the statistics; the work itself is left to the end of the event.
    s.pending.stats = true;
}

Run fontBy(int step) {
    return [step](RunState &s) {
        // The sum is held between 8 and 40 before it is narrowed: at 40 a further step up asks for
        // 41 and gets 40.
        s.calib.FrameFontSize = static_cast<qint16>(qBound(8, s.calib.FrameFontSize + step, 40));
        BoxLayout::RequestResize(s);
    };
}

// Columns c with CurrentLine at or past ColFirst(c) (strictly past when strict), counted from the last.
int lastColumnReached(const Transcription &m, const PeriodLayout &layout, const Calibration &k, bool strict) {
    const int line = m.CurrentLine;
    int c = layout.NumColumns;
    while (c >= 1 && (strict ? line <= k.ColFirst[c] : line < k.ColFirst[c]))
        --c;
    return c;
}

Run showEntry(int direction) {
    return [direction](RunState &s) { Stepping::ShowRecord(s, direction); };
}

void firstColumn(RunState &s) {
    RecordButtons::GoToColumnTop(s, 1);
}

void lastColumn(RunState &s) {
    RecordButtons::GoToColumnTop(s, s.layout.NumColumns);
}

void previousColumn(RunState &s) {
    const int col = lastColumnReached(s.model, s.layout, s.calib, true);
    if (col >= 1)
        RecordButtons::GoToColumnTop(s, col);
}

void nextColumn(RunState &s) {
    const int col = lastColumnReached(s.model, s.layout, s.calib, false);
    if (col < s.layout.NumColumns)
        RecordButtons::GoToColumnTop(s, col + 1);
}

void nextBoxColour(RunState &s) {
    int next = s.form.BoxColourIndex + 1;
    // After colour 6 comes 1 again; an index below 0 also leads to 1.
    if (next >= 7 || next < 1)
        next = 1;
    BoxColours::ApplyBoxColour(s, next);
}

// Rows are added in the order the menus show them. Loop variables are captured by value, since the
// closures outlive the loops and this function.
std::vector<Command> build() {
    using Id = CommandId;
    const char *options = "Options", *colours = "Options/Text box colour", *image = "Image Options",
               *zoom = "Image Options/Zoom", *tones = "Image Options/Brightness, contrast, gamma",
               *help = "Help";
    const Test zoomIn = form(&FormModel::ZoomInEnabled), zoomOut = form(&FormModel::ZoomOutEnabled);
    std::vector<Command> t;
    const auto add = [&t](const Command &c) { t.push_back(c); };

    add(Row(Id::NewScan).item(options, "MenuNewScan", "Load new scan"));
    add(separator(options));
    add(Row(Id::Recalibrate)
            .item(options, "MenuCalibrate", "Re-calibrate")
            .enabled(form(&FormModel::MenuCalibrateEnabled))
            .runs(RecordButtons::MenuCalibrate_Click));
    add(Row(Id::Reload).item(options, "MenuReloadSCAFile", "Reload transcription file").keys({Qt::Key_R}));
    add(Row(Id::NextChanged)
            .item(options, "MenuNextChanged", "Next changed entry")
            .keys({Qt::Key_N})
            .enabled([](const RunState &s) {
                // This greys the menu item only. The N key still reaches the handler, which does
                // its own checking and shows a note when nothing was changed.
                return s.calib.CalibStage == 0 && !s.Changes.changedLines.isEmpty();
            })
            .runs(ChangedEntries::NextChangedEntry));
    const Test doubts = [](const RunState &s) {
        return s.calib.CalibStage == 0 && !s.reading.doubts.isEmpty();
    };
    add(Row(Id::NextDoubtful)
            .item(options, "MenuNextDoubtful", "Next doubtful entry")
            .keys({Qt::Key_D})
            .enabled(doubts)
            .runs(DoubtfulEntries::NextDoubtfulEntry));
    // SHIFT+D also satisfies the plain D of the row above; forKey chooses this one because it asks
    // for more modifiers.
    add(Row(Id::PreviousDoubtful)
            .item(options, "MenuPreviousDoubtful", "Previous doubtful entry")
            .keys({Qt::SHIFT | Qt::Key_D})
            .enabled(doubts)
            .runs(DoubtfulEntries::PreviousDoubtfulEntry));
    add(separator(options));
    add(Row(Id::RepeatedSurnames)
            .item(options, "MenuShowRptSurnames", "Show repeated surnames")
            .enabled(form(&FormModel::MenuShowRptSurnamesEnabled))
            .checked(form(&FormModel::MenuShowRptSurnamesChecked))
            .runs([](RunState &s) {
                s.form.MenuShowRptSurnamesChecked = !s.form.MenuShowRptSurnamesChecked;
                // The current entry is shown again so that the changed setting takes effect at
                // once, not at the next step.
                Stepping::ShowRecord(s, 0);
            }));
    // The menu item and the button have separate flags in the form, hence the button's own test.
    add(Row(Id::ShowStats)
            .item(options, "MenuShowStats", "Show statistics")
            .enabled(form(&FormModel::MenuShowStatsEnabled))
            .button("FootFrame", "ShowStats", "Show statistics", Place{})
            .buttonEnabled(form(&FormModel::ShowStatsEnabled)));
    add(separator(options));
    // Colours count from 1 and this array from 0: colour 1 is Orange, colour 6 Brown. A new colour
    // also needs an enumerator, a longer loop and a higher limit in nextBoxColour.
    const char *colourNames[] = {"Orange", "Grey", "Mauve", "Blue", "Green", "Brown"};
    for (int i = 1; i <= 6; ++i)
        add(Row(nth(Id::BoxColour1, i - 1))
                .item(colours, QStringLiteral("MenuBoxColour%1").arg(i), QLatin1String(colourNames[i - 1]))
                .checked([i](const RunState &s) { return s.form.BoxColourIndex == i; })
                .runs([i](RunState &s) { BoxColours::ApplyBoxColour(s, i); }));
    add(separator(options));
    add(Row(Id::Exit).item(options, "MenuExit", "Exit").button("FootFrame", "ExitButton", "Exit", Place{}));

    add(Row(Id::ZoomIn)
            .item(zoom, "MenuZoomIn", "Zoom in (F11)")
            .button("Frame2", "ZoomIn", "In (F11)", WindowLayout::ZoomIn())
            .keys({Qt::Key_F11})
            .enabled(zoomIn)
            .runs(Zoom::ZoomIn_Click));
    add(Row(Id::ZoomOut)
            .item(zoom, "MenuZoomOut", "Zoom out (F12)")
            .button("Frame2", "ZoomOut", "Out (F12)", WindowLayout::ZoomOut())
            .keys({Qt::Key_F12})
            .enabled(zoomOut)
            .runs(Zoom::ZoomOut_Click));
    add(separator(image));
    add(Row(Id::Magnifier)
            .item(image, "MenuMagnifier", "Magnifier")
            .checked(form(&FormModel::MenuMagnifierChecked))
            .runs(flip(&FormModel::MenuMagnifierChecked, &ImageView::SetMagnifier)));
    add(Row(Id::Negative)
            .item(image, "MenuNegative", "Negative")
            .checked(form(&ScanDisplay::Negative))
            .runs(toggle(&ScanDisplay::Negative, &ImageView::Negate)));
    add(Row(Id::Mirror)
            .item(image, "menuMirror", "Mirror image")
            .checked(form(&FormModel::MenuMirrorChecked))
            .runs(toggle(&FormModel::MenuMirrorChecked, &ImageView::Mirror)));
    add(Row(Id::AntiAlias)
            .item(image, "MenuAntiAlias", "Anti alias")
            .checked(form(&ScanDisplay::AntiAlias))
            .runs(flip(&ScanDisplay::AntiAlias, &ImageView::SetAntiAlias)));
    add(Row(Id::Smoothing)
            .item(image, "MenuSmoothing", "Smoothing")
            .checked(form(&ScanDisplay::Smoothing))
            .runs(flip(&ScanDisplay::Smoothing, &ImageView::SetSmoothing)));
    add(separator(image));
    add(Row(Id::AdjustImage).item(image, "MenuAdjustImage", "Adjust image ..."));
    add(Row(Id::AutoLevels)
            .item(image, "MenuAutoLevels", "Auto levels")
            .checked([](const RunState &s) { return s.form.Display.Adjust.autoLevels; })
            .runs(adjust([](ImageAdjust &a) { a.autoLevels = !a.autoLevels; })));
    struct Step {
        CommandId id;
        const char *name, *caption;
        Qt::Key key;
        int ImageAdjust::*value;
        int by;
    };
    // Each pair shares one step constant with opposite signs, so a step down undoes a step up
    // unless a bound cut one of them short.
    const Step steps[] = {
        {Id::BrightnessDown, "MenuBrightnessDown", "Brightness down", Qt::Key_F5, &ImageAdjust::brightness,
         -ImageAdjust::BrightnessStep},
        {Id::BrightnessUp, "MenuBrightnessUp", "Brightness up", Qt::Key_F6, &ImageAdjust::brightness,
         ImageAdjust::BrightnessStep},
        {Id::ContrastDown, "MenuContrastDown", "Contrast down", Qt::Key_F7, &ImageAdjust::contrast,
         -ImageAdjust::ContrastStep},
        {Id::ContrastUp, "MenuContrastUp", "Contrast up", Qt::Key_F8, &ImageAdjust::contrast,
         ImageAdjust::ContrastStep},
        {Id::GammaDown, "MenuGammaDown", "Gamma down", Qt::Key_F9, &ImageAdjust::gamma,
         -ImageAdjust::GammaStep},
        {Id::GammaUp, "MenuGammaUp", "Gamma up", Qt::Key_F10, &ImageAdjust::gamma, ImageAdjust::GammaStep},
    };
    for (const Step &step : steps)
        add(Row(step.id)
                .item(tones, step.name, step.caption)
                .keys({step.key})
                .runs(adjustBy(step.value, step.by)));
    add(separator(tones));
    // Puts the whole structure back to its defaults, so auto levels is reset along with
    // brightness, contrast and gamma.
    add(Row(Id::ResetAdjust).item(tones, "MenuResetAdjust", "Reset").runs(adjust([](ImageAdjust &a) {
        a = ImageAdjust();
    })));

    add(Row(Id::CommandsHelp).item(help, "MenuCommandsHelp", "Commands help ...").keys({Qt::Key_F1}));
    add(Row(Id::ImageProperties).item(help, "MenuAboutImage", "Image properties ..."));
    add(Row(Id::About).item(help, "MenuAbout", "About Scanproof ..."));

    // "Adjust columns": A moves the third column right, SHIFT+A left; S and SHIFT+S the district.
    const QKeyCombination adjKeys[] = {Qt::SHIFT | Qt::Key_A, Qt::Key_A, Qt::SHIFT | Qt::Key_S, Qt::Key_S};
    // Indexes 0 and 1 are the third column, 2 and 3 the district; even is left, odd is right. So i
    // = 2 gives AdjCol2 with the caption "<", the key SHIFT+S and the spoken name "Move the
    // district left". The order of adjKeys has to follow the same pattern.
    for (int i = 0; i < 4; ++i) {
        const QString part = i < 2 ? QStringLiteral("third column") : QStringLiteral("district");
        const QString way = i % 2 ? QStringLiteral("right") : QStringLiteral("left");
        add(Row(nth(Id::AdjCol0, i))
                .button("AdjCols", QStringLiteral("AdjCol%1").arg(i), QLatin1String(i % 2 ? ">" : "<"),
                        WindowLayout::AdjCol(i))
                .says(QStringLiteral("Move the %1 %2").arg(part, way),
                      QStringLiteral("Moves the %1 of the box's text to the %2 (%3)")
                          .arg(part, way, QKeySequence(adjKeys[i]).toString(QKeySequence::NativeText)))
                .keys({adjKeys[i]})
                .enabled([i](const RunState &s) { return s.form.AdjColEnabled[i]; })
                .buttonVisible([i](const RunState &s) { return s.form.AdjColVisible[i]; })
                .runs([i](RunState &s) { RecordButtons::AdjCol_Click(s, i); }));
    }
    // The spoken description takes its angle from Rotation::Step, so it stays true if the step is
    // changed.
    add(Row(Id::RotateLeft)
            .button("RotateFrame", "RotateLeft", "L", WindowLayout::RotateLeft())
            .says(QStringLiteral("Rotate left"),
                  QStringLiteral("Turns the scan %1 degrees anticlockwise").arg(Rotation::Step))
            .runs(Rotation::RotateLeft_Click));
    add(Row(Id::RotateRight)
            .button("RotateFrame", "RotateRight", "R", WindowLayout::RotateRight())
            .says(QStringLiteral("Rotate right"),
                  QStringLiteral("Turns the scan %1 degrees clockwise").arg(Rotation::Step))
            .runs(Rotation::RotateRight_Click));
    // All six buttons are made whatever the number of columns in the layout; TopColEnabled,
    // counted from 1 like the buttons, decides which can be used.
    for (int i = 1; i <= 6; ++i)
        add(Row(nth(Id::TopCol1, i - 1))
                .button("Frame3", QStringLiteral("TopCol%1").arg(i), QString::number(i),
                        WindowLayout::TopCol(i))
                .says(QStringLiteral("Column %1").arg(i),
                      QStringLiteral("Goes to the first entry of column %1").arg(i))
                .enabled([i](const RunState &s) { return s.form.TopColEnabled[i]; })
                .runs([i](RunState &s) { RecordButtons::TopCol_Click(s, i); }));
    add(Row(Id::PrevRec)
            .button("Frame4", "PrevRec", "Prev", WindowLayout::PrevRec())
            .keys({Qt::Key_Backspace, Qt::Key_O})
            .runs(RecordButtons::PrevRec_Click));
    // Return is the main keyboard's key and Enter the keypad's. The row isn't wrapped in
    // outsideCalibration, because the same handler confirms a calibration stage.
    add(Row(Id::NextRec)
            .button("Frame4", "NextRec", "Next", WindowLayout::NextRec())
            .keys({Qt::Key_Return, Qt::Key_Enter, Qt::Key_L})
            .runs(RecordButtons::NextRec_Click));

    // Keys alone.
    add(Row(Id::FlagEntry).keys({Qt::Key_M}).runs(outsideCalibration(toggleFlag)));
    // Also open while calibrating, so the box's text can be resized at any stage.
    add(Row(Id::LargerFont).keys({Qt::Key_F}).runs(fontBy(+1)));
    add(Row(Id::SmallerFont).keys({Qt::SHIFT | Qt::Key_F}).runs(fontBy(-1)));
    // The keypad's + and -, and the keys marked = and +, - and _.
    add(Row(Id::NextEntry).keys({Qt::Key_Plus, Qt::Key_Equal}).runs(showEntry(+1)));
    // Underscore is listed because SHIFT with the - key arrives as a key of its own. The SHIFT
    // held with it, or the keypad's modifier, does no harm, as matches allows extra modifiers.
    add(Row(Id::PreviousEntry).keys({Qt::Key_Minus, Qt::Key_Underscore}).runs(showEntry(-1)));
    add(Row(Id::FirstColumn).keys({Qt::Key_Home}).runs(outsideCalibration(firstColumn)));
    add(Row(Id::LastColumn).keys({Qt::Key_End}).runs(outsideCalibration(lastColumn)));
    add(Row(Id::PreviousColumn).keys({Qt::Key_PageUp}).runs(outsideCalibration(previousColumn)));
    add(Row(Id::NextColumn).keys({Qt::Key_PageDown}).runs(outsideCalibration(nextColumn)));
    add(Row(Id::NextBoxColour).keys({Qt::Key_B}).runs(nextBoxColour));
    // ALT+D satisfies the plain D of the doubtful entries too, and wins by its modifier.
    add(Row(Id::ToggleDiagnostics).keys({Qt::ALT | Qt::Key_D}));
    return t;
}

// Each modifier is one bit of the value, so the number of set bits is the number of modifiers: 1
// for SHIFT+A, 0 for A.
int modifierCount(QKeyCombination k) {
    return int(std::bitset<32>(uint(k.keyboardModifiers().toInt())).count());
}

} // namespace

const std::vector<Command> &table() {
    // Built once, on the first call, and never changed, so the pointers that find and forKey hand
    // out stay valid until the program ends.
    static const std::vector<Command> rows = build();
    return rows;
}

const Command *find(CommandId id) {
    // Separators carry this id, so without the test the first of them would be returned as if it
    // were a command.
    if (id == CommandId::None)
        return nullptr;
    for (const Command &c : table())
        if (c.id == id)
            return &c;
    return nullptr;
}

bool matches(QKeyCombination wanted, QKeyCombination pressed) {
    const Qt::KeyboardModifiers needed = wanted.keyboardModifiers();
    // Masking with needed drops the extra modifiers before comparing: SHIFT+ALT+D passes for D,
    // SHIFT+D and ALT+D alike, and plain D fails for the last two. forKey then has to choose.
    return wanted.key() == pressed.key() && (pressed.keyboardModifiers() & needed) == needed;
}

const Command *forKey(QKeyCombination pressed) {
    const Command *best = nullptr;
    // Below the lowest score, since a key without modifiers scores 0 and must still be able to
    // win.
    int bestScore = -1;
    // The most modifiers win; between as many, an ALT key's (SHIFT+ALT+D is ALT+D's, not SHIFT+D's).
    const auto score = [](QKeyCombination k) {
        // Doubling the count keeps the ALT point from outweighing a further modifier. With
        // SHIFT+ALT+D pressed, D scores 0, SHIFT+D 2 and ALT+D 3; a row asking for both modifiers
        // would score 5.
        return 2 * modifierCount(k) + (k.keyboardModifiers().testFlag(Qt::AltModifier) ? 1 : 0);
    };
    // The comparison is strict, so between equal scores the earlier row of the table stays.
    for (const Command &c : table())
        for (const QKeyCombination k : c.keys)
            if (matches(k, pressed) && score(k) > bestScore) {
                best = &c;
                bestScore = score(k);
            }
    return best;
}

// The paths must be spelled exactly as the menu strings in build(), which refer to them. Each
// parent stands before its submenus. The object names are independent of the paths: "Options" is
// MenuEdit.
const std::vector<MenuName> &menus() {
    static const std::vector<MenuName> names = {
        {"Options", "MenuEdit"},
        {"Options/Text box colour", "MenuTextBoxColour"},
        {"Image Options", "MenuImageOptions"},
        {"Image Options/Zoom", "MenuZoom"},
        {"Image Options/Brightness, contrast, gamma", "MenuAdjust"},
        {"Help", "MenuHelp"},
    };
    return names;
}

} // namespace Commands
