#pragma once

#include <QKeyCombination>
#include <QString>
#include <vector>

// The pages of the commands help: one topic each, leafed through with Previous and Next.
namespace HelpPages {

struct Page {
    QString title;
    QString text;
    std::vector<QKeyCombination> keys; // the keys the page explains, with the modifiers it names
};

// Pages 0 .. count() - 1. settingsFile is where the settings are kept, for the page of Restore
// Defaults.
int count();
Page page(int number, const QString &settingsFile);

// The settings file of this user: $XDG_CONFIG_HOME/Scanproof/Scanproof.conf, else
// ~/.config/Scanproof/Scanproof.conf.
QString defaultSettingsFile();

} // namespace HelpPages
