#pragma once

#include <QString>

// Width of a text in the record box's current font, in twips. The real one measures with Qt's
// font metrics; tests may use a fixed-pitch stand-in.
class TextMeasurer {
public:
    virtual ~TextMeasurer() = default;
    virtual void setFont(const QString &face, double points) = 0;
    virtual double width(const QString &text) const = 0;
};
