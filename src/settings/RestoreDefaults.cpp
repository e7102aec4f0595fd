/*
 * Empties the settings store after a confirmation and a backup. The order makes the step
 * reversible: the question comes before any change and the copy before the deletion, so a refusal
 * or a failed copy leaves the settings as they were. The result tells whether the deletion was
 * carried out, even if writing it out then failed.
 */
#include "settings/RestoreDefaults.h"

#include "platform/Prompt.h"
#include "settings/ScanRecord.h"
#include "settings/Settings.h"
#include "settings/SettingsStore.h"

#include <QDir>

namespace {

QString native(const QString &path) {
    return QDir::toNativeSeparators(path);
}

// "the 3 scans checked recently", as the store holds them now.
QString scansRemembered(const SettingsStore &store) {
    History history;
    int scans = 0;
    // When ReadHistory refuses the store because of its layout, the count stays 0 and the wording
    // for no scans is used.
    if (ReadHistory(store, history))
        for (int k = 1; k <= 10; ++k)
            scans += history.records[k].used() ? 1 : 0;
    if (scans == 0)
        return QStringLiteral("the scans checked recently (none is remembered now)");
    if (scans == 1)
        return QStringLiteral("the scan checked recently");
    return QStringLiteral("the %1 scans checked recently").arg(scans);
}

} // namespace

bool RestoreDefaults(SettingsStore &store, Prompt &prompt) {
    if (!HoldsSavedSettings(store))
        return false;
    const QString question =
        QStringLiteral("Restore Defaults removes everything Scanproof remembers:\r\r"
                       "- %1, with their calibrations, flagged entries and image adjustments;\r"
                       "- your options (box colour, font size and width, Show repeated surnames, "
                       "Magnifier, Skip this screen) and the window's place and size.\r\r"
                       "A copy of the settings is kept, so that they can be brought back.\r\r"
                       "Restore the defaults?")
            .arg(scansRemembered(store));
    // No is passed as the default answer, and anything other than Yes cancels.
    if (prompt.ask(question, Prompt::Buttons::YesNo, Prompt::Answer::No) != Prompt::Answer::Yes)
        return false;

    // Fetched once, so that the messages name the same file the copy was written to.
    const QString copy = store.beforeDefaultsCopyName();
    QString why;
    if (!store.copyFileTo(copy, why)) {
        prompt.tell(QStringLiteral("No copy of the settings could be kept as %1 (%2), so nothing was "
                                   "removed.")
                        .arg(native(copy), why));
        return false;
    }
    store.DeleteSetting();
    QString error;
    // The deletion has already run by now, so a failed sync still returns true; the error is shown
    // in place of the success message.
    if (!store.sync(error)) {
        prompt.tell(error);
        return true;
    }
    prompt.tell(QStringLiteral("The settings are back to their defaults.\r\r"
                               "The settings removed are kept in %1. To bring them back, quit "
                               "Scanproof and copy that file over %2.")
                    .arg(native(copy), native(store.fileName())));
    return true;
}
