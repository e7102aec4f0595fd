#pragma once

#include "platform/Prompt.h"

class QWidget;

// Prompt shown with QMessageBox over the active window, or else the given parent window (may be
// null).
class QtPrompt : public Prompt {
public:
    explicit QtPrompt(QWidget *parent = nullptr) : parent_(parent) {}
    void setParent(QWidget *parent) { parent_ = parent; }
    Answer ask(const QString &text, Buttons buttons, Answer defaultAnswer, const QString &title) override;

private:
    QWidget *parent_;
};
