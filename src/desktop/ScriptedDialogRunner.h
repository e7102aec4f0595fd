#pragma once

#include "platform/DialogRunner.h"

#include <QDialog>
#include <QStringList>
#include <functional>

// A DialogRunner for tests: records each dialog's object name and hands the dialog to onRun, which
// may read it and press its buttons; the dialog is never shown modal.
class ScriptedDialogRunner : public DialogRunner {
public:
    int run(QDialog &dialog) override {
        shown.append(dialog.objectName());
        if (onRun)
            onRun(dialog);
        return dialog.result();
    }

    std::function<void(QDialog &)> onRun;
    QStringList shown;
};
