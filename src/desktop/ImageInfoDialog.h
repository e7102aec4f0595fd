#pragma once

#include <QDialog>
#include <QList>
#include <QPair>
#include <QString>

class ScanView;

// The image-properties dialog: file, format, pixel size, depth, resolution, file size, zoom and
// rotation of the scan shown in a view.
class ImageInfoDialog : public QDialog {
    Q_OBJECT
public:
    ImageInfoDialog(const ScanView &view, QWidget *parent = nullptr);

    // The rows shown, caption and value, in order.
    static QList<QPair<QString, QString>> rows(const ScanView &view);
};
