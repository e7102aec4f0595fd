/*
 * Runs a dialog modally: exec() blocks until it closes, then gives its result code.
 */
#pragma once

#include "platform/DialogRunner.h"

#include <QDialog>

class QtDialogRunner : public DialogRunner {
public:
    int run(QDialog &dialog) override { return dialog.exec(); }
};
