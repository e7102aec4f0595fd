#pragma once

#include "platform/ScanTypeChooser.h"

#include <QDialog>
#include <array>
#include <functional>

class QButtonGroup;
class QCheckBox;
class QLabel;
class QPushButton;
class QRadioButton;

// The scan-type dialog: which part of a page (or which pages) the scan shows, how many index columns
// it holds and whether surnames stand on a line of their own. However it closes, the choice goes to
// onClosed as (columns, page, surnameOwnLine): columns 1..3, or 2, 4, 6 for the double-page options
// (0 when none is selected); page the page option 1..9 (0 when none).
class ScanTypesDialog : public QDialog {
    Q_OBJECT
public:
    using Choice = ScanTypeChooser::Choice;

    explicit ScanTypesDialog(QWidget *parent = nullptr);

    // Selects the options for a scan type and column count and ticks Check1; resets the button's
    // caption. why: the line above the options saying why they are preselected (none: hidden).
    void fill(int scanType, int numColumns, bool surnameOwnLine, const QString &why = QString());
    QLabel *why() const { return why_; }
    // Makes the page options agree with the kind of column option chosen.
    void OptPageOpts(bool isDouble);
    Choice choice() const;

    QRadioButton *OptPage(int index) const; // 1..9
    QRadioButton *OptCol(int index) const;  // 1..6
    QCheckBox *check1() const;
    QPushButton *closeButton() const;

    std::function<void(const Choice &)> onClosed;

    void done(int result) override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void uncheck(QButtonGroup *group, int from, int to);

    std::array<QRadioButton *, 10> optPage_{};
    std::array<QRadioButton *, 7> optCol_{};
    QButtonGroup *pages_, *cols_;
    QLabel *halfLabel_, *thirdLabel_, *doubleLabel_, *why_;
    QCheckBox *check1_;
    QPushButton *closeButton_;
};
