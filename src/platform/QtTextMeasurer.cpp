/*
 * Measures text by resolving the face name to an installed family, building a font from it and
 * scaling Qt's pixel advance to twips. The constructor and setFont both build through boxFont, so
 * they share its size and family rules. Resolved names sit in one process-wide cache behind a
 * lock.
 */
#include "platform/QtTextMeasurer.h"

#include <QFontDatabase>
#include <QHash>
#include <QMutex>

QtTextMeasurer::QtTextMeasurer(double twipsPerPixel, bool bold)
    : m_twipsPerPixel(twipsPerPixel), m_bold(bold),
      m_font(boxFont(QStringLiteral("Times New Roman"), 9.75, bold)), m_metrics(m_font) {}

void QtTextMeasurer::setFont(const QString &face, double points) {
    m_font = boxFont(face, points, m_bold);
    // The metrics keep the font they were built from, so without this width would go on measuring
    // the previous face.
    m_metrics = QFontMetricsF(m_font);
}

double QtTextMeasurer::width(const QString &text) const {
    return m_metrics.horizontalAdvance(text) * m_twipsPerPixel;
}

namespace {
QString lookUpFamily(const QString &face) {
    if (QFontDatabase::hasFamily(face))
        return face;
    QString twin;
    if (face.compare(QLatin1String("Times New Roman"), Qt::CaseInsensitive) == 0)
        twin = QStringLiteral("Liberation Serif");
    else if (face.compare(QLatin1String("Courier New"), Qt::CaseInsensitive) == 0)
        twin = QStringLiteral("Liberation Mono");
    else if (face.compare(QLatin1String("Arial"), Qt::CaseInsensitive) == 0)
        twin = QStringLiteral("Liberation Sans");
    // With no twin installed either, the requested name goes back unchanged and Qt picks a
    // substitute.
    return !twin.isEmpty() && QFontDatabase::hasFamily(twin) ? twin : face;
}
} // namespace

QString QtTextMeasurer::resolvedFamily(const QString &face) {
    // Asking the font database goes to fontconfig each time, a good part of a key press when the
    // box's font is set again; the fonts on the system do not change while the program runs.
    static QMutex mutex;
    static QHash<QString, QString> known;
    const QMutexLocker lock(&mutex);
    const auto it = known.constFind(face);
    if (it != known.constEnd())
        return it.value();
    return known.insert(face, lookUpFamily(face)).value();
}

QFont QtTextMeasurer::boxFont(const QString &face, double points, bool bold) {
    QFont f(resolvedFamily(face));
    // Qt rejects point sizes of 0 or below, so those become 1.
    f.setPointSizeF(points > 0 ? points : 1);
    f.setBold(bold);
    f.setStyleHint(face.contains(QLatin1String("Courier"), Qt::CaseInsensitive) ? QFont::TypeWriter
                                                                                : QFont::Serif);
    return f;
}
