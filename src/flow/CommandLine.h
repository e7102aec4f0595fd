#pragma once

#include <QStringList>

// What the command line asks for.
struct CommandLine {
    enum class Mode { Window, Check, Help, Version, Error } mode = Mode::Window;
    QStringList files; // --check: the transcriptions; Window: none, TRANSCRIPTION, or SCAN TRANSCRIPTION
    QString pdf;       // --check --pdf FILE: where the report goes as a PDF; empty for none
    QString scan;      // --check --scan SCAN: the scan whose print is read against the transcription
    QString error;     // Mode::Error: what was wrong

    static CommandLine parse(const QStringList &arguments);
    static QString helpText();
    static QString versionText();
};
