#include "platform/ReportDrawing.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

namespace ReportDrawing {

QMarginsF pageMargins() {
    return {20, 15, 15, 15};
}

QFont reportFont() {
    QFont font(QStringLiteral("Courier New"));
    font.setPointSizeF(10);
    font.setStyleHint(QFont::TypeWriter);
    font.setFixedPitch(true);
    return font;
}

namespace {
double lineSpacing(const QPainter &painter) {
    return QFontMetricsF(reportFont(), painter.device()).lineSpacing();
}
} // namespace

int linesPerPage(const QPainter &painter, double pageHeight) {
    const double spacing = lineSpacing(painter);
    return spacing > 0 ? std::max(1, int(std::floor(pageHeight / spacing))) : 1;
}

QVector<ReportLine> fitToWidth(const QPainter &painter, double pageWidth, const QVector<ReportLine> &lines) {
    const double charWidth =
        QFontMetricsF(reportFont(), painter.device()).horizontalAdvance(QLatin1Char('M'));
    const int perLine = charWidth > 0 ? std::max(1, int(std::floor(pageWidth / charWidth))) : 1;
    QVector<ReportLine> out;
    out.reserve(lines.size());
    for (const ReportLine &line : lines) {
        if (line.text.size() <= perLine) {
            out << line;
            continue;
        }
        for (int from = 0; from < line.text.size(); from += perLine)
            out << ReportLine{line.text.mid(from, perLine), line.underlined};
    }
    return out;
}

int draw(QPainter &painter, double pageWidth, double pageHeight, const QVector<ReportLine> &lines,
         const std::function<bool()> &newPage) {
    QFont plain = reportFont();
    QFont underlined = plain;
    underlined.setUnderline(true);
    const double spacing = lineSpacing(painter);
    const double ascent = QFontMetricsF(plain, painter.device()).ascent();
    const int perPage = linesPerPage(painter, pageHeight);
    int pages = 1;
    int onPage = 0;
    for (const ReportLine &line : fitToWidth(painter, pageWidth, lines)) {
        if (onPage == perPage) {
            if (!newPage())
                return 0;
            ++pages;
            onPage = 0;
        }
        if (!line.text.isEmpty()) {
            painter.setFont(line.underlined ? underlined : plain);
            painter.drawText(QPointF(0, onPage * spacing + ascent), line.text);
        }
        ++onPage;
    }
    return pages;
}

} // namespace ReportDrawing
