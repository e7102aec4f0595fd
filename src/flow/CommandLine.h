#pragma once

#include <QStringList>

// What the command line asks for.
struct CommandLine {
    enum class Mode { Window, Check, Help, Version, Error } mode = Mode::Window;
    // --check: the transcriptions; Window: none, SCAN, TRANSCRIPTION, or SCAN TRANSCRIPTION
    QStringList files;
    QString scan, transcription; // Window: the files by their kind; either may be empty
                                 // (--check --scan SCAN: the scan whose print is read)
    QString pdf;                 // --check --pdf FILE: where the report goes as a PDF; empty for none
    QString error;               // Mode::Error: what was given and what is needed

    // Qt's own options (-style, -platform, ...) are let through for the application object.
    static CommandLine parse(const QStringList &arguments);
    // Where an error is told: on standard error when it is a terminal, else (started from a file
    // manager, say) in a message box, when there is a screen to show one on.
    static bool errorInWindow(bool stderrIsTerminal);
    static QString helpText();
    static QString versionText();
};
