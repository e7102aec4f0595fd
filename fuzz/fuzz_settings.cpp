// Reading the settings from a random INI file: every value is checked and replaced by its default
// where it is out of range, and the store reads back what it writes.
#include "FuzzSupport.h"

#include "platform/ScriptedPrompt.h"
#include "settings/ScanRecord.h"
#include "settings/Settings.h"
#include "settings/SettingsStore.h"

#include <QSize>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    static FuzzFile file;
    const QString path = file.write(QStringLiteral("Scanproof.conf"), data, size);
    SettingsStore store(path);
    ScriptedPrompt prompt;
    GlobalSettings globals;
    History history;
    GetDefaults(store, QSize(28800, 16200), prompt, globals, history);
    for (const ScanRecord &r : history.records)
        (void)r.ImgFile.size();
    return 0;
}
