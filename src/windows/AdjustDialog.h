#pragma once

#include "platform/ImageAdjust.h"

#include <QDialog>
#include <functional>

class QCheckBox;
class QLabel;
class QPushButton;
class QSlider;

// "Adjust image": brightness, contrast and gamma on sliders, auto levels and Reset. Every change is
// handed to onChange as it is made, so that the scan shows it at once; Cancel hands back the values
// the dialog opened with. Shown modal.
class AdjustDialog : public QDialog {
    Q_OBJECT
public:
    explicit AdjustDialog(const ImageAdjust &start, QWidget *parent = nullptr);

    std::function<void(const ImageAdjust &)> onChange;

    ImageAdjust value() const;
    void setValue(const ImageAdjust &a); // the controls set, onChange told once

    QSlider *brightnessSlider() const { return brightness_; }
    QSlider *contrastSlider() const { return contrast_; }
    QPushButton *resetButton() const { return reset_; }

    void reject() override;

private:
    void changed();
    void showValues();

    ImageAdjust start_;
    QSlider *brightness_, *contrast_, *gamma_;
    QLabel *brightnessText_, *contrastText_, *gammaText_;
    QCheckBox *autoLevels_;
    QPushButton *reset_;
    bool setting_ = false;
};
