#pragma once

#include <QString>
#include <QStringList>

// The open-file dialog, behind an interface so that a test can pick a file without a window.
class FileChooser {
public:
    struct Request {
        QString title;
        QStringList filters; // "Description (*.A *.B)", first one selected
        QString folder;      // empty: the dialog's own choice
        QString fileName;    // initial name, may be empty
    };
    virtual ~FileChooser() = default;
    // The chosen existing file's full path, or an empty text when the user cancelled.
    virtual QString choose(const Request &request) = 0;
};
