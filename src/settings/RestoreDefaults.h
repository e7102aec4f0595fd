#pragma once

class Prompt;
class SettingsStore;

// The start screen's Restore Defaults. When the store holds saved settings (HoldsSavedSettings) it
// asks first, saying what goes; on Yes it keeps a copy of the settings file
// (SettingsStore::beforeDefaultsCopyName), empties the store and says where the copy is, so that a
// click made by mistake can be undone. Nothing is removed when the copy cannot be made. An empty
// store asks nothing. True when the settings were removed.
bool RestoreDefaults(SettingsStore &store, Prompt &prompt);
