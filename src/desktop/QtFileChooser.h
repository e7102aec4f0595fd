#pragma once

#include "platform/FileChooser.h"

class QWidget;

// FileChooser on QFileDialog; extensions match in any letter case.
class QtFileChooser : public FileChooser {
public:
    explicit QtFileChooser(QWidget *owner = nullptr) : owner_(owner) {}
    void setOwner(QWidget *owner) { owner_ = owner; }
    QString choose(const Request &request) override;

private:
    QWidget *owner_;
    QString lastFolder_;
};
