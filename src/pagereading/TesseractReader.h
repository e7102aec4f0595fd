#pragma once

#include "pagereading/FieldReader.h"

#include <QString>

// The field reader on Tesseract's line recogniser, English model. One object holds one engine and
// is not shared between threads.
namespace TesseractReader {

// Whether the engine and its English language file can be used; when not, why, as a sentence.
bool available(QString *why);

// A factory of readers; each call makes a new engine (null when it cannot start).
FieldReaderFactory factory();

} // namespace TesseractReader
