#pragma once

#include "platform/TextMeasurer.h"

// A fixed-pitch measurer: every character is the same width (100 twips unless told), so a test can
// work out by hand what fits. Records the last font it was given.
class FakeTextMeasurer : public TextMeasurer {
public:
    explicit FakeTextMeasurer(double perChar = 100) : perChar(perChar) {}

    void setFont(const QString &f, double p) override {
        face = f;
        points = p;
        ++fontCalls;
    }
    double width(const QString &text) const override { return perChar * text.length(); }

    double perChar;
    QString face;
    double points = 0;
    int fontCalls = 0;
};
