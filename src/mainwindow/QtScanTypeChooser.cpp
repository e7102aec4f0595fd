/*
 * Runs the scan-type dialog modally over the window parent_ supplies at that moment, and returns
 * the choice its onClosed callback stored before exec() came back.
 */
#include "mainwindow/QtScanTypeChooser.h"

#include "mainwindow/ScanTypesDialog.h"

ScanTypeChooser::Choice QtScanTypeChooser::choose(int scanType, int numColumns, bool surnameOwnLine,
                                                  const QString &why) {
    ScanTypesDialog dialog(parent_ ? parent_() : nullptr);
    dialog.fill(scanType, numColumns, surnameOwnLine, why);
    Choice chosen{-1, -1, surnameOwnLine};
    dialog.onClosed = [&chosen](const Choice &c) { chosen = c; };
    dialog.exec();
    return chosen;
}
