#pragma once

#include <QWidget>
#include <functional>

class QLabel;
class QPlainTextEdit;
class QPushButton;

// The commands help ("Scanproof Help"): one page at a time with Previous, Next and Hide. Not modal.
// Hide keeps the window and its page for the next opening; the close control destroys it, so the
// next opening starts again at page 0.
class HelpWindow : public QWidget {
    Q_OBJECT
public:
    // settingsFile is named on the page of Restore Defaults.
    HelpWindow(const QString &settingsFile, QWidget *parent = nullptr);

    // step -1, 0 or +1 from the page shown; never below 0 or beyond the last page.
    void ShowHelpPage(int step);
    int pageShown() const { return page_; }

    void Hide_Click();

    std::function<void()> onHidden; // Hide or the close control: the keys go back to the main window

    QLabel *titleLabel() const { return label1_; }
    QPlainTextEdit *textBox() const { return text1_; }
    QPushButton *previousButton() const { return previous_; }
    QPushButton *nextButton() const { return next_; }
    QPushButton *hideButton() const { return hide_; }

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    QString settingsFile_;
    int page_ = 0;
    QLabel *label1_;
    QPlainTextEdit *text1_;
    QPushButton *previous_, *next_, *hide_;
};
