#pragma once

#include <QString>
#include <QStringList>

// The open-file and save-file dialogs, behind an interface so that a test can pick a file without a
// window.
class FileChooser {
public:
    enum class Mode { Open, Save };
    struct Request {
        Mode mode = Mode::Open;
        QString title;
        QStringList filters; // "Description (*.A *.B)", first one selected
        QString folder;      // empty: the dialog's own choice
        QString fileName;    // initial name, may be empty
    };
    virtual ~FileChooser() = default;
    // Open: the chosen existing file's full path. Save: the path to write, the user having agreed to
    // replace a file of that name. An empty text when the user cancelled.
    virtual QString choose(const Request &request) = 0;
};
