/*
 * Lays the report out in rows of one fixed-pitch font and paints it page by page. Row height and
 * character width are measured against the painter's own device, so the same code suits any
 * resolution. draw wraps the lines first, because the page total printed in every footer depends
 * on the wrapped count, then asks its caller for each further page.
 */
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

// The lines of the whole page, the page number's included.
int pageLines(const QPainter &painter, double pageHeight) {
    const double spacing = lineSpacing(painter);
    return spacing > 0 ? std::max(1, int(std::floor(pageHeight / spacing))) : 1;
}

// Below the report's lines: a blank line, then the page number.
constexpr int FooterLines = 2;
} // namespace

QString pageNumber(int page, int pages) {
    return QStringLiteral("Page %1 of %2").arg(page).arg(pages);
}

int linesPerPage(const QPainter &painter, double pageHeight) {
    // With 1000 pixels of height and a spacing of 16, 62 rows fit and 60 are left for the report.
    return std::max(1, pageLines(painter, pageHeight) - FooterLines);
}

QVector<ReportLine> fitToWidth(const QPainter &painter, double pageWidth, const QVector<ReportLine> &lines) {
    const double charWidth =
        QFontMetricsF(reportFont(), painter.device()).horizontalAdvance(QLatin1Char('M'));
    // One M stands for every character, as the pitch is fixed. At 80 a row, 200 characters become
    // rows of 80, 80 and 40.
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
    const QFontMetricsF metrics(plain, painter.device());
    const double ascent = metrics.ascent();
    const int perPage = linesPerPage(painter, pageHeight);
    const QVector<ReportLine> fitted = fitToWidth(painter, pageWidth, lines);
    // Rounds up: 121 rows at 60 a page give 3 pages. An empty report still gets one numbered page.
    const int total = std::max<int>(1, (fitted.size() + perPage - 1) / perPage);
    // The page number in the page's last line, in the middle.
    const double footerY = std::max(perPage, pageLines(painter, pageHeight) - 1) * spacing + ascent;
    const auto drawPageNumber = [&](int page) {
        const QString text = pageNumber(page, total);
        painter.setFont(plain);
        painter.drawText(QPointF(std::max(0.0, (pageWidth - metrics.horizontalAdvance(text)) / 2), footerY),
                         text);
    };
    int pages = 1;
    int onPage = 0;
    for (const ReportLine &line : fitted) {
        // Checked only when another row is waiting, so a report that exactly fills its last page
        // starts no blank one.
        if (onPage == perPage) {
            drawPageNumber(pages);
            if (!newPage())
                return 0;
            ++pages;
            onPage = 0;
        }
        // A blank line draws nothing but still takes up its row.
        if (!line.text.isEmpty()) {
            painter.setFont(line.underlined ? underlined : plain);
            painter.drawText(QPointF(0, onPage * spacing + ascent), line.text);
        }
        ++onPage;
    }
    drawPageNumber(pages);
    return pages;
}

} // namespace ReportDrawing
