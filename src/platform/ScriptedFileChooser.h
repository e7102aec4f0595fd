#pragma once

#include "platform/FileChooser.h"

#include <QList>

#include <functional>

// A FileChooser that answers from a list (empty text = cancel) and records every request; used by
// tests and by the command-line opening, where the files are known beforehand.
class ScriptedFileChooser : public FileChooser {
public:
    QString choose(const Request &request) override {
        requests.append(request);
        if (onChoose)
            onChoose(request);
        return answers.isEmpty() ? QString() : answers.takeFirst();
    }
    QList<QString> answers;
    QList<Request> requests;
    std::function<void(const Request &)> onChoose; // sees every request as it is made
};
