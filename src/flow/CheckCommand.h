#pragma once

#include <QStringList>

class QTextStream;

// `scanproof --check FILE...`: reads each transcription without a window and writes the report
// that the statistics' Print button gives for it (without the full listing and without the
// "Printed" line) to out; what would have been a message goes to err as "FILE: text".
namespace CheckCommand {

enum ExitStatus { Clean = 0, Findings = 1, Unreadable = 2 };

int run(const QStringList &files, QTextStream &out, QTextStream &err);

} // namespace CheckCommand
