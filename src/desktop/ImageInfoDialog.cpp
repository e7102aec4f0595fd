/*
 * Builds a list of caption and value pairs from a scan view and shows it as a form of labels. The
 * static rows() does the gathering and needs no dialog, so the constructor only lays out what it
 * returns. The values are read once, at construction: a later zoom or load does not reach an open
 * dialog.
 */
#include "desktop/ImageInfoDialog.h"

#include "desktop/ScanView.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFormLayout>
#include <QLabel>
#include <QLocale>
#include <QVBoxLayout>

namespace {
QString formatName(const QByteArray &format) {
    if (format == "jpeg")
        return QStringLiteral("JPEG");
    if (format == "gif")
        return QStringLiteral("GIF");
    if (format == "tiff")
        return QStringLiteral("TIFF");
    return QString::fromLatin1(format.toUpper());
}
} // namespace

QList<QPair<QString, QString>> ImageInfoDialog::rows(const ScanView &view) {
    const QImage &img = view.image();
    // Without a picture the rows that describe one show a dash, while file name, zoom and rotation
    // are still given, so the number and order of rows stay the same.
    const bool loaded = !img.isNull();
    const QString none = QStringLiteral("-");
    QString resolution = none;
    if (loaded && img.dotsPerMeterX() > 0 && img.dotsPerMeterY() > 0) {
        // Dots per metre times 0.0254 metres per inch: 11811 gives 299.9994, shown as 300 dpi. The
        // two axes are compared after rounding, so a tiny difference between them still shows as a
        // single figure.
        const int dx = qRound(img.dotsPerMeterX() * 0.0254), dy = qRound(img.dotsPerMeterY() * 0.0254);
        resolution =
            dx == dy ? QStringLiteral("%1 dpi").arg(dx) : QStringLiteral("%1 x %2 dpi").arg(dx).arg(dy);
    }
    QString depth = none;
    if (loaded) {
        // The depth is the one the view reports for the source, not that of the image in memory;
        // the grey mark below goes by the image in memory.
        depth = QStringLiteral("%1 bits a pixel").arg(view.sourceDepth());
        if (img.format() == QImage::Format_Grayscale8)
            depth += QStringLiteral(" (grey)");
    }
    return {
        {QStringLiteral("File"), QDir::toNativeSeparators(view.FileName())},
        {QStringLiteral("Format"), loaded ? formatName(view.imageFormat()) : none},
        {QStringLiteral("Size"),
         loaded ? QStringLiteral("%1 x %2 pixels").arg(img.width()).arg(img.height()) : none},
        {QStringLiteral("Depth"), depth},
        {QStringLiteral("Resolution"), resolution},
        {QStringLiteral("File size"),
         loaded ? QStringLiteral("%1 bytes").arg(QLocale::c().toString(view.fileSize())) : none},
        {QStringLiteral("Zoom"), QStringLiteral("%1 %").arg(view.ZoomFactor() * 100, 0, 'f', 1)},
        {QStringLiteral("Rotation"), QStringLiteral("%1 degrees").arg(view.Rotation(), 0, 'f', 2)},
    };
}

ImageInfoDialog::ImageInfoDialog(const ScanView &view, QWidget *parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Image properties"));
    auto *form = new QFormLayout;
    for (const auto &row : rows(view)) {
        auto *value = new QLabel(row.second);
        value->setTextInteractionFlags(Qt::TextSelectableByMouse);
        form->addRow(row.first + QLatin1Char(':'), value);
    }
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close);
    // Close has the reject role in a button box, so it arrives as rejected, not accepted.
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
}
