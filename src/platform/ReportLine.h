#pragma once

#include <QString>

// One line of the printed report; a heading is underlined.
struct ReportLine {
    QString text;
    bool underlined = false;
};
