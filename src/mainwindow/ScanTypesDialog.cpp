/*
 * Asks how a scan is laid out, with nine page options, six column options and a surname check box,
 * and hands the answer to a callback. Columns steer pages: column options 1 to 3 belong to a
 * single page and 4 to 6 to a double page, and clicking one enables only the page options that
 * fit. fill() loads the starting values, and both it and onClosed belong before the dialog is run.
 * On closing, done() reads the buttons back through choice() and passes the result to onClosed.
 */
#include "mainwindow/ScanTypesDialog.h"

#include "transcription/ScanTypes.h"

#include "transcription/Numeric.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

ScanTypesDialog::ScanTypesDialog(QWidget *parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Scanproof"));
    setObjectName(QStringLiteral("ScanTypes"));
    pages_ = new QButtonGroup(this);
    cols_ = new QButtonGroup(this);

    const char *pageCaptions[] = {"Whole Page Scan",
                                  "Top Half",
                                  "Bottom Half",
                                  "Top Third",
                                  "Middle Third",
                                  "Bottom Third",
                                  "2 page transcription",
                                  "Left hand page transcription",
                                  "Right hand page transcription"};
    // Button ids equal the array indexes and start at 1, so caption 0 goes to option 1. fill() and
    // choice() use the same numbers, so reordering the captions would change what a stored page
    // option means.
    for (int i = 1; i <= 9; ++i) {
        optPage_[i] = new QRadioButton(QString::fromLatin1(pageCaptions[i - 1]), this);
        optPage_[i]->setObjectName(QStringLiteral("OptPage%1").arg(i));
        optPage_[i]->installEventFilter(this);
        pages_->addButton(optPage_[i], i);
    }
    // "2 columns" stands here twice: option 2 is for a single page, option 4 is the total across a
    // double page.
    const char *colCaptions[] = {"1 column", "2 columns", "3 columns", "2 columns", "4 columns", "6 columns"};
    for (int i = 1; i <= 6; ++i) {
        optCol_[i] = new QRadioButton(QString::fromLatin1(colCaptions[i - 1]), this);
        optCol_[i]->setObjectName(QStringLiteral("OptCol%1").arg(i));
        optCol_[i]->installEventFilter(this);
        cols_->addButton(optCol_[i], i);
        // clicked comes from a user's click and not from setChecked(), so fill() can check a
        // column without running this. By then checkedId() already gives the new column.
        connect(optCol_[i], &QAbstractButton::clicked, this,
                [this] { OptPageOpts(cols_->checkedId() >= 4); });
    }

    auto *heading = new QLabel(QStringLiteral("Select type of scan"), this);
    QFont hf = heading->font();
    hf.setBold(true);
    heading->setFont(hf);
    why_ = new QLabel(this);
    why_->setObjectName(QStringLiteral("Why"));
    why_->setWordWrap(true);
    why_->hide();
    halfLabel_ = new QLabel(QStringLiteral("Half Page Scan"), this);
    thirdLabel_ = new QLabel(QStringLiteral("Third Page Scan"), this);
    doubleLabel_ = new QLabel(QStringLiteral("Double Page Scan"), this);
    auto *singleColLabel = new QLabel(QStringLiteral("Single page"), this);
    auto *doubleColLabel = new QLabel(QStringLiteral("Double page (total of ...)"), this);

    check1_ = new QCheckBox(QStringLiteral("Surnames on a separate line in the scan"), this);
    check1_->setObjectName(QStringLiteral("Check1"));
    check1_->setToolTip(
        QStringLiteral("This should normally only be ticked for 1963 Qtr 2 and later scans that "
                       "have the surname on a separate line"));
    closeButton_ = new QPushButton(QStringLiteral("OK"), this);
    closeButton_->setObjectName(QStringLiteral("CloseButton"));
    closeButton_->setDefault(true);
    connect(closeButton_, &QPushButton::clicked, this, &QDialog::accept);

    // Page options on the left, column options on the right.
    auto *grid = new QGridLayout;
    auto *left = new QVBoxLayout;
    left->addWidget(optPage_[1]);
    left->addSpacing(6);
    left->addWidget(halfLabel_);
    left->addWidget(optPage_[2]);
    left->addWidget(optPage_[3]);
    left->addSpacing(6);
    left->addWidget(thirdLabel_);
    for (int i = 4; i <= 6; ++i)
        left->addWidget(optPage_[i]);
    left->addSpacing(6);
    left->addWidget(doubleLabel_);
    for (int i = 7; i <= 9; ++i)
        left->addWidget(optPage_[i]);
    left->addStretch();
    auto *right = new QVBoxLayout;
    right->addWidget(singleColLabel);
    for (int i = 1; i <= 3; ++i)
        right->addWidget(optCol_[i]);
    right->addSpacing(6);
    right->addWidget(doubleColLabel);
    for (int i = 4; i <= 6; ++i)
        right->addWidget(optCol_[i]);
    right->addStretch();
    grid->addLayout(left, 0, 0);
    grid->addLayout(right, 0, 1);
    grid->setHorizontalSpacing(30);

    auto *outer = new QVBoxLayout(this);
    outer->addWidget(heading);
    outer->addWidget(why_);
    outer->addLayout(grid);
    outer->addWidget(check1_);
    outer->addWidget(closeButton_, 0, Qt::AlignHCenter);
}

// An index out of range is clamped: 0 gives option 1 and 12 gives option 9.
QRadioButton *ScanTypesDialog::OptPage(int index) const {
    return optPage_[qBound(1, index, 9)];
}
QRadioButton *ScanTypesDialog::OptCol(int index) const {
    return optCol_[qBound(1, index, 6)];
}
QCheckBox *ScanTypesDialog::check1() const {
    return check1_;
}
QPushButton *ScanTypesDialog::closeButton() const {
    return closeButton_;
}

// Clears the buttons with ids from to to, both included. Each id must exist in the group, since
// button() returns null for an unknown one.
void ScanTypesDialog::uncheck(QButtonGroup *group, int from, int to) {
    // An exclusive group refuses to clear its checked button; lift that for the moment.
    group->setExclusive(false);
    for (int i = from; i <= to; ++i)
        group->button(i)->setChecked(false);
    group->setExclusive(true);
}

// Both groups are cleared first, so no selection from an earlier call survives. A scan type that
// pageOptionOf() maps to 0 leaves them cleared and the enabled flags as they were.
void ScanTypesDialog::fill(int scanType, int numColumns, bool surnameOwnLine, const QString &why) {
    why_->setText(why);
    why_->setVisible(!why.isEmpty());
    uncheck(pages_, 1, 9);
    uncheck(cols_, 1, 6);
    closeButton_->setText(QStringLiteral("OK"));
    int page = 0, col = 0;
    bool known = true, isDouble = false;
    page = ScanTypes::pageOptionOf(scanType);
    if (page == 0) {
        known = false;
    } else if (scanType == ScanTypes::TwoPages) {
        // numColumns is the total over both pages here: 4 gives 4 / 2 + 3 = 5, the "4 columns"
        // option, which choice() turns back into 4.
        col = Numeric::round32(numColumns / 2.0 + 3);
        isDouble = true;
    } else if (ScanTypes::isDoublePage(scanType)) {
        // No halving for this kind of scan: 2 columns give option 5 as well.
        col = numColumns + 3;
        isDouble = true;
    } else {
        col = numColumns;
    }
    if (known) {
        // The page is checked before OptPageOpts() runs, because that call selects a default page
        // when it finds none checked.
        optPage_[page]->setChecked(true);
        if (col >= 1 && col <= 6)
            optCol_[col]->setChecked(true);
        OptPageOpts(isDouble);
    }
    check1_->setChecked(surnameOwnLine);
}

// Makes page options 7 to 9 available for a double page, or 1 to 6 for a single one. The other
// range is unchecked as well as disabled, so a page that no longer fits can't be returned by
// choice().
void ScanTypesDialog::OptPageOpts(bool isDouble) {
    const int onFrom = isDouble ? 7 : 1, onTo = isDouble ? 9 : 6;
    const int offFrom = isDouble ? 1 : 7, offTo = isDouble ? 6 : 9;
    uncheck(pages_, offFrom, offTo);
    for (int i = offFrom; i <= offTo; ++i)
        optPage_[i]->setEnabled(false);
    for (int i = onFrom; i <= onTo; ++i)
        optPage_[i]->setEnabled(true);
    halfLabel_->setEnabled(!isDouble);
    thirdLabel_->setEnabled(!isDouble);
    doubleLabel_->setEnabled(isDouble);
    // checkedId() is -1 once the checked page was cleared above. Going from page option 8 to a
    // single-page column therefore selects option 1, and going from option 3 to a double-page
    // column selects option 7.
    const int checked = pages_->checkedId();
    if (checked < onFrom || checked > onTo)
        optPage_[onFrom]->setChecked(true);
}

// Double-page columns are reported as totals: option 6 gives 2 * (6 - 3) = 6. With no column
// checked, columns keeps the default of Choice; with no page checked, page is 0.
ScanTypesDialog::Choice ScanTypesDialog::choice() const {
    Choice c;
    const int col = cols_->checkedId();
    if (col >= 1 && col <= 3)
        c.columns = col;
    else if (col >= 4 && col <= 6)
        c.columns = 2 * (col - 3);
    const int page = pages_->checkedId();
    c.page = page >= 1 ? page : 0;
    c.surnameOwnLine = check1_->isChecked();
    return c;
}

void ScanTypesDialog::done(int result) {
    // The OK button, the close box and ESC all end here, and all apply the choice.
    if (onClosed)
        onClosed(choice());
    // Comes after the callback, so the caller has the choice before exec() returns.
    QDialog::done(result);
}

// A left press on a radio button changes the closing button's caption until the next fill(). The
// event is only observed and still reaches the radio button, which then toggles as usual.
bool ScanTypesDialog::eventFilter(QObject *watched, QEvent *event) {
    if (event->type() == QEvent::MouseButtonPress &&
        static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton &&
        qobject_cast<QRadioButton *>(watched))
        closeButton_->setText(QStringLiteral("Apply"));
    return QDialog::eventFilter(watched, event);
}
