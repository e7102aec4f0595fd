#pragma once

#include "platform/TextMeasurer.h"

#include <QFont>
#include <QFontMetricsF>

// Measures record text with Qt's font metrics at the screen's logical DPI and gives the width in
// twips (pixels x twips per pixel). Needs a QGuiApplication.
class QtTextMeasurer : public TextMeasurer {
public:
    explicit QtTextMeasurer(double twipsPerPixel, bool bold = true);

    void setFont(const QString &face, double points) override;
    double width(const QString &text) const override;

    // The font being measured, for the labels that must show the same text.
    const QFont &font() const { return m_font; }

    // The face to ask Qt for: the face itself when the system has it, otherwise its metric twin
    // ("Times New Roman" -> "Liberation Serif", "Courier New" -> "Liberation Mono").
    static QString resolvedFamily(const QString &face);
    static QFont boxFont(const QString &face, double points, bool bold = true);

private:
    double m_twipsPerPixel;
    bool m_bold;
    QFont m_font;
    QFontMetricsF m_metrics;
};
