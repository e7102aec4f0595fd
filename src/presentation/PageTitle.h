#pragma once

#include "transcription/Transcription.h"

#include <QString>

// One-line description of the index page (event, quarter and year, pages, surname range) for the
// window captions, the statistics and the report. Empty when the event is unknown ("?").
QString PageTitle(const Transcription &m);
