#include "platform/QtTextMeasurer.h"

#include <QFontDatabase>

QtTextMeasurer::QtTextMeasurer(double twipsPerPixel, bool bold)
    : m_twipsPerPixel(twipsPerPixel), m_bold(bold),
      m_font(boxFont(QStringLiteral("Times New Roman"), 9.75, bold)), m_metrics(m_font) {}

void QtTextMeasurer::setFont(const QString &face, double points) {
    m_font = boxFont(face, points, m_bold);
    m_metrics = QFontMetricsF(m_font);
}

double QtTextMeasurer::width(const QString &text) const {
    return m_metrics.horizontalAdvance(text) * m_twipsPerPixel;
}

QString QtTextMeasurer::resolvedFamily(const QString &face) {
    if (QFontDatabase::hasFamily(face))
        return face;
    QString twin;
    if (face.compare(QLatin1String("Times New Roman"), Qt::CaseInsensitive) == 0)
        twin = QStringLiteral("Liberation Serif");
    else if (face.compare(QLatin1String("Courier New"), Qt::CaseInsensitive) == 0)
        twin = QStringLiteral("Liberation Mono");
    else if (face.compare(QLatin1String("Arial"), Qt::CaseInsensitive) == 0)
        twin = QStringLiteral("Liberation Sans");
    return !twin.isEmpty() && QFontDatabase::hasFamily(twin) ? twin : face;
}

QFont QtTextMeasurer::boxFont(const QString &face, double points, bool bold) {
    QFont f(resolvedFamily(face));
    f.setPointSizeF(points > 0 ? points : 1);
    f.setBold(bold);
    f.setStyleHint(face.contains(QLatin1String("Courier"), Qt::CaseInsensitive) ? QFont::TypeWriter
                                                                                : QFont::Serif);
    return f;
}
