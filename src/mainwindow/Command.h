#pragma once

#include "state/FooterLayout.h"

#include <QKeySequence>
#include <QString>
#include <functional>
#include <vector>

struct RunState;

// One control of the main window that runs a command: a menu item or a footer button. The window
// builds its menus and footer from the table and, after every event, sets each control's enabled,
// checked and visible flags from the state. What a control does is bound to it by name (Form1::bind);
// a control nothing is bound to stays disabled.
struct Command {
    enum Kind { MenuItem, Separator, Button };
    using Test = std::function<bool(const RunState &)>;

    Kind kind = MenuItem;
    QString name; // the control's object name
    QString caption;
    QString where;    // a menu path ("Options/Text box colour"), or the footer frame of a button
    Place place;      // a button's place in its frame, twips; FootFrame's buttons follow FooterLayout
    QKeySequence key; // shown beside a menu item; the key itself goes to the key handler
    Test enabled;     // empty: enabled
    Test checked;     // empty: not checkable
    Test visible;     // empty: visible
};

// The main window's menus, in order, as (path, object name); a submenu's path names its parent.
struct MenuName {
    const char *path;
    const char *name;
};
const std::vector<MenuName> &MainMenus();

// Every menu item and footer button of the main window, in the order they are shown.
const std::vector<Command> &MainCommands();
