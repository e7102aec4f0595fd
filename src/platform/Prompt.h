#pragma once

#include <QString>

// Every modal message of the program goes through this interface, so that a test can answer it.
// A carriage return (\r) in a text is a line break.
class Prompt {
public:
    enum class Buttons { Ok, OkCancel, YesNo, YesNoCancel };
    enum class Answer { Ok, Cancel, Yes, No };

    virtual ~Prompt() = default;

    // Shows text with the given buttons; defaultAnswer is the button ENTER presses.
    virtual Answer ask(const QString &text, Buttons buttons, Answer defaultAnswer,
                       const QString &title = QStringLiteral("Scanproof")) = 0;

    void tell(const QString &text) { ask(text, Buttons::Ok, Answer::Ok); }
};
