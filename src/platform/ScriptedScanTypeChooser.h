#pragma once

#include "platform/ScanTypeChooser.h"

#include <QList>

// Answers the scan-type question with the choices given, in turn, and records what it was shown.
// With no answer left it leaves the layout as it is.
class ScriptedScanTypeChooser : public ScanTypeChooser {
public:
    struct Shown {
        int scanType;
        int numColumns;
        bool surnameOwnLine;
        QString why;
    };

    Choice choose(int scanType, int numColumns, bool surnameOwnLine, const QString &why) override {
        shown.append({scanType, numColumns, surnameOwnLine, why});
        if (!answers.isEmpty())
            return answers.takeFirst();
        return {-1, -1, surnameOwnLine};
    }

    QList<Choice> answers;
    QList<Shown> shown;
};
