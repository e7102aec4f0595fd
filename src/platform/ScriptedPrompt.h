#pragma once

#include "platform/Prompt.h"

#include <QList>
#include <functional>

// A Prompt for tests and for the window-less command line: it records every question and
// answers from a script; when the script is empty it gives the default answer.
class ScriptedPrompt : public Prompt {
public:
    struct Asked {
        QString text;
        Buttons buttons;
        Answer defaultAnswer;
        QString title;
    };

    Answer ask(const QString &text, Buttons buttons, Answer defaultAnswer, const QString &title) override {
        asked.append({text, buttons, defaultAnswer, title});
        if (onAsk)
            onAsk(asked.last());
        if (!answers.isEmpty())
            return answers.takeFirst();
        return fallback ? fallback(asked.last()) : defaultAnswer;
    }

    QList<Answer> answers;                         // answers to give, in order
    std::function<Answer(const Asked &)> fallback; // answer when the list is empty (else the default)
    std::function<void(const Asked &)> onAsk;      // sees every question as it is asked
    QList<Asked> asked;
};
