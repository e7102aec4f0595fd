#pragma once

#include "ModelBuilder.h"

// A birth index page with one of each finding: a flagged entry without a surname, a query, a pair
// out of order and a transcription file named for another page.
inline void reportModel(Transcription &m) {
    m.IndexEvent = "B";
    m.IndexYear = 1866;
    m.IndexQuarter = 3;
    m.ScanFile = "/scans/1866B3P244.jpg";
    m.TransFile = "/t/1866B3P245.sca";
    ModelBuilder(m)
        .header("+INFO,1,2,3,BIRTHS")
        .header("+S,1866,Sep")
        .page(244)
        .entry("Brown,Ann,Leeds,9b,1")
        .entry("Adams,Bob,York,9c,2")
        .comment("#check this page")
        .entry(",Cyril,Hull,9d,3")
        .flagged()
        .entry("Carter,D?vid,Leeds,9b,4");
}
