#include "windows/StartForm.h"

#include "platform/Twips.h"

#include "Version.h"
#include "desktop/WholeText.h"
#include "flow/StartLogo.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QFileInfo>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QStyleOptionButton>

namespace {

// The column right of the steps that names the files chosen (twips).
constexpr int ChosenLeft = 6135;
// The step buttons end at 960 + 5055 = 6015, so the column starts 120 twips to their right. The
// window is widened by this same amount; the labels are 120 narrower.
constexpr int ChosenWidth = 2640;

// A check box whose caption wraps onto a second line within its designed width.
class WrapCheckBox : public QCheckBox {
public:
    using QCheckBox::QCheckBox;

protected:
    // The style draws just the indicator, and the painter writes the caption itself so that it can
    // wrap.
    void paintEvent(QPaintEvent *) override {
        QPainter p(this);
        QStyleOptionButton opt;
        initStyleOption(&opt);
        // Asked for while opt.rect is still the whole widget; the next line narrows opt.rect to
        // the box alone, centred in the height. A 13 pixel box in a height of 25 starts at 6.
        const QRect box = style()->subElementRect(QStyle::SE_CheckBoxIndicator, &opt, this);
        opt.rect = QRect(box.left(), (height() - box.height()) / 2, box.width(), box.height());
        style()->drawPrimitive(QStyle::PE_IndicatorCheckBox, &opt, &p, this);
        // right() is the last pixel inside the box: a box at 0 that is 13 wide gives 12, so the
        // text starts at 17.
        const QRect text = rect().adjusted(box.right() + 5, 0, 0, 0);
        p.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
        p.drawText(text, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap, this->text());
    }
    // The whole widget takes the click, the second line of the caption included, not just the area
    // the style works out.
    bool hitButton(const QPoint &pos) const override { return rect().contains(pos); }
};
} // namespace

QString StartForm::versionText() {
    return QStringLiteral("Version %1.%2.%3 / %4")
        .arg(Version::Major)
        .arg(Version::Minor)
        .arg(Version::Revision)
        .arg(QString::fromLatin1(Version::ReleaseDate));
}

StartForm::StartForm(QWidget *parent) : QWidget(parent) {
    setObjectName(QStringLiteral("StartForm"));
    setWindowTitle(QStringLiteral("Scanproof"));
    const Twips twips = Twips::ofScreen(QGuiApplication::primaryScreen());
    auto place = [twips](QWidget *w, int l, int t, int wd, int h) {
        w->setGeometry(twips.toPixels(l, t, wd, h));
    };
    // Wider than designed by the column that names the files chosen at steps 1 and 2.
    setFixedSize(twips.toPixelsX(6945 + ChosenWidth), twips.toPixelsY(5880));

    label1_ = new QLabel(QStringLiteral("Scanproof"), this);
    label1_->setObjectName(QStringLiteral("Label1"));
    QFont title(QStringLiteral("Courier New"));
    title.setStyleHint(QFont::TypeWriter);
    title.setPointSize(24);
    title.setBold(true);
    label1_->setFont(title);
    place(label1_, 3480, 720, 3015, 495);
    WholeText::growDown(*label1_); // the title's face may need more than designed

    label3_ = new QLabel(this);
    label3_->setObjectName(QStringLiteral("Label3"));
    place(label3_, 3120, 1320, 3375, 255);
    // Its right end under the title's, clear of the logo's handle.
    label3_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    picture1_ = new QLabel(this);
    picture1_->setObjectName(QStringLiteral("Picture1"));
    picture1_->setPixmap(StartLogo::draw());
    picture1_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    place(picture1_, 120, 0, 3240, 1920);

    QFont arial(QStringLiteral("Arial"));
    arial.setStyleHint(QFont::SansSerif);
    arial.setPointSize(9);
    const char *tips[] = {
        "This is the file you downloaded with a scanned image of a VRX index page",
        "This is the file created in your transcription editor containing the names, districts, etc that "
        "you've typed in",
        "Follow the instructions that are shown when you click this button", nullptr};
    for (int i = 1; i <= 4; ++i) {
        stage_[i] = new QPushButton(this);
        stage_[i]->setObjectName(QStringLiteral("Stage%1").arg(i));
        stage_[i]->setFont(arial);
        if (tips[i - 1])
            stage_[i]->setToolTip(QString::fromLatin1(tips[i - 1]));
        place(stage_[i], 960, 2040 + 720 * (i - 1), 5055, 615);
    }
    QFont small = arial;
    small.setPointSizeF(8.25);
    for (int i = 1; i <= 2; ++i) {
        chosen_[i] = new QLabel(this);
        chosen_[i]->setObjectName(QStringLiteral("Chosen%1").arg(i));
        chosen_[i]->setFont(small);
        chosen_[i]->setTextFormat(Qt::PlainText);
        chosen_[i]->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        place(chosen_[i], ChosenLeft, 2040 + 720 * (i - 1), ChosenWidth - 120, 615);
    }
    connect(stage_[1], &QPushButton::clicked, this, &StartForm::Stage1_Click);
    connect(stage_[2], &QPushButton::clicked, this, &StartForm::Stage2_Click);
    connect(stage_[3], &QPushButton::clicked, this, &StartForm::Stage3_Click);
    connect(stage_[4], &QPushButton::clicked, this, &StartForm::Stage4_Click);

    skipSteps_ = new WrapCheckBox(QStringLiteral("Skip this screen for steps 2 to 4"), this);
    skipSteps_->setObjectName(QStringLiteral("SkipSteps"));
    skipSteps_->setFont(small);
    place(skipSteps_, 960, 5160, 1575, 375);
    connect(skipSteps_, &QCheckBox::toggled, this, [this](bool on) {
        if (SettingSkip)
            return;
        if (SaveSkipSetting)
            SaveSkipSetting(on);
        stage_[1]->setFocus();
    });

    restoreDefaults_ = new QPushButton(QStringLiteral("Restore Defaults"), this);
    restoreDefaults_->setObjectName(QStringLiteral("RestoreDefaults"));
    place(restoreDefaults_, 2760, 5160, 1575, 375);
    connect(restoreDefaults_, &QPushButton::clicked, this, &StartForm::RestoreDefaults_Click);

    quit_ = new QPushButton(QStringLiteral("Quit"), this);
    quit_->setObjectName(QStringLiteral("Quit"));
    place(quit_, 4920, 5160, 1095, 375);
    connect(quit_, &QPushButton::clicked, this, &StartForm::Quit_Click);
}

QPushButton *StartForm::stage(int i) const {
    // Slot 0 of the array stays null, so the number is clamped to 1..4: stage(0) gives step 1 and
    // stage(9) gives step 4.
    return stage_[qBound(1, i, 4)];
}
QCheckBox *StartForm::skipSteps() const {
    return skipSteps_;
}
QPushButton *StartForm::restoreDefaults() const {
    return restoreDefaults_;
}
QPushButton *StartForm::quitButton() const {
    return quit_;
}
QLabel *StartForm::versionLabel() const {
    return label3_;
}
QLabel *StartForm::chosenLabel(int i) const {
    return chosen_[qBound(1, i, 2)];
}

void StartForm::showChosen(int step, const QString &path) {
    // The name, shortened in its middle where it is too long; the whole path in the tooltip.
    QLabel *l = chosen_[step];
    // An empty path gives an empty name, which is how Load and Stage1_Click clear the label and
    // its tooltip.
    const QString name = QFileInfo(path).fileName();
    l->setText(l->fontMetrics().elidedText(name, Qt::ElideMiddle, l->width()));
    l->setToolTip(path);
}

void StartForm::Load() {
    // Load sets this back to true, so NewScan has an effect on step 1 only when it is called after
    // Load.
    FirstScan = true;
    SettingSkip = true;
    Quitting = false;
    chosenOnce_ = false;
    ImgChosen.clear();
    TransChosen.reset();
    skipSteps_->setChecked(ReadSkipSetting && ReadSkipSetting());
    SettingSkip = false;
    stage_[1]->setText(QStringLiteral("Step 1 - specify the scanned image file"));
    stage_[2]->setText(QStringLiteral("Step 2 - specify your transcription file"));
    stage_[3]->setText(QStringLiteral("Step 3 - line up the scanned image and your transcription"));
    stage_[4]->setText(QStringLiteral("Step 4 - now ready to verify transcription"));
    stage_[1]->setEnabled(true);
    for (int i = 2; i <= 4; ++i)
        stage_[i]->setEnabled(false);
    showChosen(1, QString());
    showChosen(2, QString());
    skipSteps_->show();
    restoreDefaults_->show();
    label3_->setText(versionText());
}

void StartForm::NewScan() {
    FirstScan = false;
    if (HideMainWindow)
        HideMainWindow();
}

void StartForm::Stage1_Click() {
    // Chosen again before step 3: the main window is prepared afresh for the new choice, and the
    // transcription is asked for again, to be matched against that scan.
    const bool again = chosenOnce_;
    // Read into "again" just before: the first press after Load sees false, later ones true, until
    // Load clears it.
    chosenOnce_ = true;
    restoreDefaults_->hide();
    skipSteps_->hide();
    stage_[1]->setEnabled(false);
    stage_[2]->setEnabled(false);
    stage_[3]->setEnabled(false);
    TransChosen.reset();
    showChosen(2, QString());
    if (PrepareMainWindow)
        PrepareMainWindow(FirstScan && !again, label3_->text());
    // A missing loader and an answer of nothing both become the empty string, which the later
    // steps take as "no scan".
    ImgChosen = LoadFiles ? LoadFiles(FileKind::Scan).value_or(QString()) : QString();
    showChosen(1, ImgChosen);
    if (skipSteps_->isChecked()) {
        // With the box checked, one click on step 1 runs the remaining handlers in turn, called
        // directly although their buttons are disabled.
        Stage2_Click();
        // After a refused transcription the program is ending, and without a scan the statistics
        // window has taken over: neither goes on to the lining up.
        if (TransChosen && !ImgChosen.isEmpty()) {
            Stage3_Click();
            Stage4_Click();
        }
    } else {
        // Step 3 stays locked here, since the transcription was cleared above and Stage2_Click has
        // to supply a new one.
        stage_[1]->setEnabled(true);
        stage_[2]->setEnabled(true);
        stage_[2]->setFocus();
    }
}

void StartForm::Stage2_Click() {
    stage_[1]->setEnabled(false);
    stage_[2]->setEnabled(false);
    stage_[3]->setEnabled(false);
    // Unlike the scan, nothing and the empty string differ here: nothing ends the program through
    // Quit_Click, while any string goes on.
    TransChosen = LoadFiles ? LoadFiles(FileKind::Transcription) : std::nullopt;
    if (!TransChosen) {
        Quit_Click();
    } else if (!ImgChosen.isEmpty()) {
        showChosen(2, *TransChosen);
        // Either file may still be chosen again until step 3 lines them up.
        stage_[1]->setEnabled(true);
        stage_[2]->setEnabled(true);
        stage_[3]->setEnabled(true);
        stage_[3]->setFocus();
    } else {
        if (ShowStatisticsAlone)
            ShowStatisticsAlone();
        // Must come before close(), or closeEvent would take it for the user's closing and run
        // Quit_Click.
        Quitting = true;
        close();
    }
}

void StartForm::Stage3_Click() {
    for (int i = 1; i <= 3; ++i)
        stage_[i]->setEnabled(false);
    // Step 4 is ready before the main window is set up: a scan lined up at once by its remembered
    // calibration takes it at once.
    stage_[4]->setEnabled(true);
    Quitting = true;
    if (InitialiseForm1)
        InitialiseForm1();
    // The main window has taken over: the screen waits for step 4 out of sight rather than behind it.
    hide();
}

void StartForm::Stage4_Click() {
    stage_[4]->setEnabled(false);
    if (FocusDummyBox)
        FocusDummyBox();
    Quitting = true;
    close();
}

void StartForm::RestoreDefaults_Click() {
    // No keeps everything, the tick too.
    if (!RestoreDefaultSettings || !RestoreDefaultSettings())
        return;
    SettingSkip = true;
    skipSteps_->setChecked(false);
    SettingSkip = false;
}

void StartForm::Quit_Click() {
    // QuitProgram and close() can lead back here while the first call is still running; the inner
    // call then does nothing. The flag is cleared at the end.
    if (inQuit_)
        return;
    inQuit_ = true;
    // Set first: closing the other windows may close this one too, which must not quit again.
    Quitting = true;
    if (QuitProgram)
        QuitProgram();
    close();
    inQuit_ = false;
}

void StartForm::keyPressEvent(QKeyEvent *event) {
    // ENTER presses the step that has the focus, as the space bar does.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // The cast gives null when nothing, or something other than a button, has the focus; the
        // key then goes to QWidget. The skip box is a button too, so ENTER toggles it.
        if (auto *button = qobject_cast<QAbstractButton *>(focusWidget()); button && button->isEnabled()) {
            button->click();
            return;
        }
    }
    QWidget::keyPressEvent(event);
}

void StartForm::closeEvent(QCloseEvent *event) {
    // Closed by the user: the same as Quit.
    if (!Quitting)
        Quit_Click();
    event->accept();
}
