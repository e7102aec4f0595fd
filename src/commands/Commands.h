#pragma once

#include "commands/CommandId.h"
#include "state/FooterLayout.h"

#include <QKeyCombination>
#include <QString>
#include <functional>
#include <vector>

struct RunState;

// One command of the main window, a row of the command table: what it does, the keys that run it,
// and the menu item and footer button that show it. The table needs no widgets: the main window
// builds its menus and footer from it and sets their flags from its tests after every event, and the
// key handler (KeyCommands) looks every key up in it.
struct Command {
    using Test = std::function<bool(const RunState &)>;
    using Run = std::function<void(RunState &)>;

    struct MenuItem {
        QString menu;    // the path of its menu ("Options/Text box colour"); empty: no menu item
        QString name;    // object name
        QString caption; // with the key in it where the menu shows it so ("Zoom in (F11)")
    };
    struct Button {
        QString frame; // the footer frame it stands in; empty: no button
        QString name;  // object name
        QString caption;
        // What a screen reader says for a caption that does not say it ("<", "L"); empty: the caption.
        QString accessibleName, accessibleDescription;
        Place place;  // in its frame, twips; FootFrame's own buttons follow FooterLayout
        Test enabled; // empty: the command's
        Test visible; // empty: visible
    };

    CommandId id = CommandId::None; // None: a separator line in item.menu
    MenuItem item;
    Button button;
    // The keys that run it, each with the modifiers it needs (SHIFT+A): a key held with more
    // modifiers runs the row that asks for the most of them. The menu item shows them as its
    // shortcut. A key runs the command whatever `enabled` says: the handler refuses what it cannot do.
    std::vector<QKeyCombination> keys;
    Test enabled; // empty: enabled
    Test checked; // empty: not checkable
    Run run;      // empty: the application binds the handler (its dialogs and windows)

    bool isSeparator() const { return id == CommandId::None; }
};

namespace Commands {

// Every command, menu items in the order the menus show them, then the footer's buttons, then the
// commands only keys run.
const std::vector<Command> &table();
const Command *find(CommandId id); // nullptr for None

// Whether a key pressed is `wanted`: the same key, held with at least its modifiers (SHIFT, ALT,
// the keypad).
bool matches(QKeyCombination wanted, QKeyCombination pressed);
// The row a key pressed runs; nullptr: none.
const Command *forKey(QKeyCombination pressed);

// The menus as (path, object name); a submenu's path names its parent.
struct MenuName {
    const char *path;
    const char *name;
};
const std::vector<MenuName> &menus();

} // namespace Commands
