#pragma once

#include <QString>

// Shared helpers for the test programs.
namespace TestSupport {
// Path of a fixture in tests/data.
inline QString dataPath(const QString &name) { return QStringLiteral(SCANPROOF_TEST_DATA "/") + name; }
} // namespace TestSupport
