#pragma once

#include <QString>

// The user's manual (MANUAL.md) as this copy of the program has it: installed beside the program
// (PREFIX/share/doc/scanproof when it runs from PREFIX/bin), else the source tree's docs/ when it
// runs from its build tree, else where its installation puts it. Without a program folder (no
// application object): the source's when it is there, else the package's.
namespace ManualFile {

QString path();
// The same, found from the folder the program runs from (for tests).
QString pathFor(const QString &programDir);

} // namespace ManualFile
