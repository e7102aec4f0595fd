#pragma once

#include <QDialog>
#include <functional>

class QLabel;
class QPushButton;

// "About Scanproof": the program's name, its version and where to read more. Shown modal.
class AboutBox : public QDialog {
    Q_OBJECT
public:
    AboutBox(const QString &versionText, QWidget *parent = nullptr);

    std::function<void()> onOk; // OK, or the close control while the main window shows

    QLabel *versionLabel() const { return version_; }
    QLabel *moreLabel() const { return label2_; }
    QPushButton *okButton() const { return ok_; }

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    QLabel *version_, *label2_;
    QPushButton *ok_;
};
