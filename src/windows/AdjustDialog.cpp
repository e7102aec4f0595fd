/*
 * Edits one set of image adjustments through three sliders and a check box, reporting the whole
 * set on every change. User changes and setValue() both end in changed(), which refreshes the
 * texts and then calls onChange. The setting_ flag holds changed() back while several controls are
 * being set together. The starting values are kept in bounded form, so that cancelling can restore
 * them.
 */
#include "windows/AdjustDialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>

namespace {

QSlider *slider(QWidget *parent, const char *name, int min, int max, int step) {
    auto *s = new QSlider(Qt::Horizontal, parent);
    s->setObjectName(QLatin1String(name));
    s->setRange(min, max);
    s->setSingleStep(step);
    s->setPageStep(step * 4);
    s->setMinimumWidth(260);
    return s;
}

// Only a value above zero needs a sign added: 20 gives "+20 %", 0 gives "0 %", and -20 brings its
// own minus.
QString signedPercent(int v) {
    return v > 0 ? QStringLiteral("+%1 %").arg(v) : QStringLiteral("%1 %").arg(v);
}

} // namespace

AdjustDialog::AdjustDialog(const ImageAdjust &start, QWidget *parent)
    : QDialog(parent), start_(start.bounded()) {
    setObjectName(QStringLiteral("AdjustDialog"));
    setWindowTitle(QStringLiteral("Adjust image"));
    brightness_ = slider(this, "Brightness", ImageAdjust::MinBrightness, ImageAdjust::MaxBrightness,
                         ImageAdjust::BrightnessStep);
    contrast_ = slider(this, "Contrast", ImageAdjust::MinContrast, ImageAdjust::MaxContrast,
                       ImageAdjust::ContrastStep);
    gamma_ = slider(this, "Gamma", ImageAdjust::MinGamma, ImageAdjust::MaxGamma, ImageAdjust::GammaStep);
    brightnessText_ = new QLabel(this);
    contrastText_ = new QLabel(this);
    gammaText_ = new QLabel(this);
    autoLevels_ = new QCheckBox(QStringLiteral("Auto levels"), this);
    autoLevels_->setObjectName(QStringLiteral("AutoLevels"));
    autoLevels_->setToolTip(QStringLiteral("Stretch the scan's own greys from black to white"));
    reset_ = new QPushButton(QStringLiteral("Reset"), this);
    reset_->setObjectName(QStringLiteral("Reset"));
    // A push button in a dialog is an auto-default one unless told otherwise; with this off, Enter
    // does not press Reset just because it has the focus.
    reset_->setAutoDefault(false);

    auto *grid = new QGridLayout;
    const std::pair<const char *, std::pair<QSlider *, QLabel *>> rows[] = {
        {"Brightness (F5, F6)", {brightness_, brightnessText_}},
        {"Contrast (F7, F8)", {contrast_, contrastText_}},
        {"Gamma (F9, F10)", {gamma_, gammaText_}},
    };
    int row = 0;
    for (const auto &[caption, controls] : rows) {
        auto *label = new QLabel(QLatin1String(caption), this);
        label->setBuddy(controls.first);
        // The column is reserved for a wide text, so the sliders keep their width as signs and
        // digits come and go.
        controls.second->setMinimumWidth(
            controls.second->fontMetrics().horizontalAdvance(QStringLiteral("+200 %")));
        controls.second->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        grid->addWidget(label, row, 0);
        grid->addWidget(controls.first, row, 1);
        grid->addWidget(controls.second, row, 2);
        ++row;
    }
    grid->addWidget(autoLevels_, row, 0, 1, 3);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->addButton(reset_, QDialogButtonBox::ResetRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(reset_, &QPushButton::clicked, this, [this] { setValue(ImageAdjust()); });

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(buttons);

    for (QSlider *s : {brightness_, contrast_, gamma_})
        connect(s, &QSlider::valueChanged, this, [this] { changed(); });
    connect(autoLevels_, &QCheckBox::toggled, this, [this] { changed(); });
    // This call also fills the three value texts, which are still empty here. It must follow the
    // creation of all the controls.
    setValue(start_); // onChange is not set yet: only the values are shown
}

ImageAdjust AdjustDialog::value() const {
    return ImageAdjust{brightness_->value(), contrast_->value(), gamma_->value(), autoLevels_->isChecked()};
}

void AdjustDialog::setValue(const ImageAdjust &given) {
    const ImageAdjust a = given.bounded();
    // Each control that really changes emits its signal at once, so without the flag onChange
    // would see up to four half-set mixtures of old and new values.
    setting_ = true;
    brightness_->setValue(a.brightness);
    contrast_->setValue(a.contrast);
    gamma_->setValue(a.gamma);
    autoLevels_->setChecked(a.autoLevels);
    setting_ = false;
    // Called even when no control moved, so the texts are filled and onChange is told exactly once
    // per setValue().
    changed();
}

// Cancel and Escape both arrive here. The starting values go out through onChange before the
// dialog ends, so the receiver is back on them by the time the caller continues.
void AdjustDialog::reject() {
    setValue(start_);
    QDialog::reject();
}

void AdjustDialog::changed() {
    if (setting_)
        return;
    showValues();
    if (onChange)
        onChange(value());
}

void AdjustDialog::showValues() {
    brightnessText_->setText(signedPercent(brightness_->value()));
    contrastText_->setText(signedPercent(contrast_->value()));
    // The gamma slider counts in hundredths, since QSlider holds whole numbers only: 125 is shown
    // as "1.25".
    gammaText_->setText(QString::number(gamma_->value() / 100.0, 'f', 2));
}
