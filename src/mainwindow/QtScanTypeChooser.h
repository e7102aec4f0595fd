#pragma once

#include "platform/ScanTypeChooser.h"

#include <functional>

class QWidget;

// The scan-type question as the modal ScanTypes dialog, over the window that parent names when it opens.
class QtScanTypeChooser : public ScanTypeChooser {
public:
    explicit QtScanTypeChooser(std::function<QWidget *()> parent) : parent_(std::move(parent)) {}
    Choice choose(int scanType, int numColumns, bool surnameOwnLine, const QString &why) override;

private:
    std::function<QWidget *()> parent_;
};
