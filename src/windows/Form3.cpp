/*
 * Shows statistics in a window with a summary above and one selectable view below. A view button
 * goes through SelectOption, which stores the bounded choice in src_.StatsView; RefreshTabs then
 * reads it back and rebuilds the text, and UpdateStats does the same after renewing the summary.
 * The lower right button either hides the window or closes the main window too, depending on a
 * mode that is kept in its own caption. Work outside this window is done through callbacks, each
 * tested before it is called.
 */
#include "windows/Form3.h"

#include "platform/Twips.h"
#include "statistics/StatsViews.h"

#include <QCloseEvent>
#include <QFont>
#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>

namespace {
// These captions are also the stored state: mode() compares the button's text with them, so they
// must stay distinct and the text must be changed through setMode() only.
const QString HideCaption = QStringLiteral("Hide");
const QString ExitCaption = QStringLiteral("Exit");
const QString DieCaption = QStringLiteral("Die");
} // namespace

Form3::Form3(Sources sources, QWidget *parent) : QWidget(parent, Qt::Window), src_(sources) {
    setObjectName(QStringLiteral("Form3"));
    setWindowTitle(QStringLiteral("Scanproof Statistics"));
    const Twips twips = Twips::ofScreen(QGuiApplication::primaryScreen());
    setFixedSize(twips.toPixelsX(8055), twips.toPixelsY(5580));
    const auto place = [twips](QWidget *w, int l, int t, int wd, int h) {
        w->setGeometry(twips.toPixels(l, t, wd, h));
    };

    stats_ = new QPlainTextEdit(this);
    stats_->setObjectName(QStringLiteral("Stats"));
    stats_->setReadOnly(true);
    place(stats_, 240, 120, 7575, 1455);

    // The view buttons are narrow: the small sans face of the footer keeps "Flagged Records" whole.
    QFont small(QStringLiteral("Arial"));
    small.setStyleHint(QFont::SansSerif);
    small.setPointSizeF(8.25);
    for (int i = 0; i < StatsViews::ViewCount; ++i) {
        options_[i] = new QPushButton(StatsViews::caption(i), this);
        options_[i]->setObjectName(QStringLiteral("Options%1").arg(i));
        options_[i]->setFont(small);
        // The buttons stand edge to edge, each 1450 twips wide: button 0 starts at 240, button 2
        // at 240 + 2900 = 3140.
        place(options_[i], 240 + 1450 * i, 1800, 1450, 375);
        connect(options_[i], &QPushButton::clicked, this, [this, i] { Options_Click(i); });
    }
    // The page reading's view has its button under the text, apart from the row of the five.
    options_[StatsViews::Doubtful] = new QPushButton(StatsViews::caption(StatsViews::Doubtful), this);
    options_[StatsViews::Doubtful]->setObjectName(QStringLiteral("Options%1").arg(StatsViews::Doubtful));
    options_[StatsViews::Doubtful]->setFont(small);
    // Without a reading the button is hidden but still created, because underline() and option()
    // index the whole array.
    options_[StatsViews::Doubtful]->setVisible(src_.reading != nullptr);
    place(options_[StatsViews::Doubtful], 240, 5040, 1935, 375);
    connect(options_[StatsViews::Doubtful], &QPushButton::clicked, this,
            [this] { Options_Click(StatsViews::Doubtful); });
    // This walks every view button, so it has to come after the last of them is made.
    underline(0);

    text1_ = new QPlainTextEdit(this);
    text1_->setObjectName(QStringLiteral("Text1"));
    text1_->setReadOnly(true);
    text1_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    text1_->setLineWrapMode(QPlainTextEdit::NoWrap);
    place(text1_, 240, 2160, 7575, 2775);

    printB_ = new QPushButton(QStringLiteral("Print"), this);
    printB_->setObjectName(QStringLiteral("PrintB"));
    place(printB_, 5640, 5040, 735, 375);
    connect(printB_, &QPushButton::clicked, this, &Form3::PrintB_Click);

    command1_ = new QPushButton(HideCaption, this);
    command1_->setObjectName(QStringLiteral("Command1"));
    command1_->setToolTip(QStringLiteral("Click to clear screen"));
    place(command1_, 6600, 5040, 735, 375);
    connect(command1_, &QPushButton::clicked, this, &Form3::Command1_Click);
}

// An index out of range gives the nearest button, so -1 returns the first. The button returned may
// be a hidden one.
QPushButton *Form3::option(int index) const {
    return options_[qBound(0, index, StatsViews::AllViews - 1)];
}

// Any caption other than the Exit and Die ones counts as Hide.
Form3::Mode Form3::mode() const {
    const QString c = command1_->text();
    return c == ExitCaption ? Mode::Exit : c == DieCaption ? Mode::Die : Mode::Hide;
}

void Form3::setMode(Mode mode) {
    command1_->setText(mode == Mode::Exit ? ExitCaption : mode == Mode::Die ? DieCaption : HideCaption);
}

void Form3::UpdateStats() {
    stats_->setPlainText(StatsViews::Summary(src_.model).join(QLatin1Char('\n')));
    RefreshTabs();
    // Centring happens on the first update only, so later updates leave the window where the user
    // has moved it.
    if (!centred_) {
        centre();
        centred_ = true;
    }
}

void Form3::SelectOption(int opt) {
    src_.StatsView = static_cast<std::int16_t>(qBound(0, opt, lastView()));
    RefreshTabs();
}

void Form3::RefreshTabs() {
    // The stored view is bounded again on each refresh, as it may have been set elsewhere or the
    // last view may not be available.
    const int view = qBound(0, int(src_.StatsView), lastView());
    // A new scan starts again on the File Header: the buttons follow the view, whoever chose it.
    underline(view);
    printB_->setEnabled(view != StatsViews::History);
    QStringList lines;
    if (view == StatsViews::History) {
        // The callback comes before the lines are built, so that the list includes whatever it
        // adds to the history.
        if (src_.history.HistIndex != 1 && SaveForHistory)
            SaveForHistory();
        lines = StatsViews::HistoryLines(src_.history, now ? now() : QDateTime::currentDateTime());
    } else if (view == StatsViews::Doubtful) {
        // The reading can be dereferenced here because lastView() keeps this view out of reach
        // when the pointer is null.
        lines = StatsViews::DoubtfulLines(src_.model, *src_.reading);
    } else {
        lines = StatsViews::ViewLines(view, src_.model, src_.layout);
    }
    text1_->setPlainText(lines.join(QLatin1Char('\n')));
}

void Form3::Options_Click(int index) {
    SelectOption(index);
}

void Form3::PrintB_Click() {
    if (PrintStats)
        PrintStats();
    // In Exit mode the focus is not handed to the main window after printing.
    if (mode() != Mode::Exit && FocusMainWindow)
        FocusMainWindow();
}

void Form3::Command1_Click() {
    if (mode() == Mode::Exit) {
        if (CloseMainWindow)
            CloseMainWindow();
        // The mode must be Die before close(), or closeEvent would run this method again.
        setMode(Mode::Die); // the main window's unload may have closed this already
        close();
        return;
    }
    hide();
    if (FocusMainWindow)
        FocusMainWindow();
}

// The close control acts like the button: it hides or exits according to the mode. In Die mode the
// event is just accepted.
void Form3::closeEvent(QCloseEvent *event) {
    if (mode() != Mode::Die)
        Command1_Click();
    event->accept();
}

void Form3::underline(int index) {
    for (int i = 0; i < StatsViews::AllViews; ++i) {
        // Starting from the button's current font keeps its face and size, and only the underline
        // changes.
        QFont f = options_[i]->font();
        f.setUnderline(i == index);
        options_[i]->setFont(f);
    }
}

int Form3::lastView() const {
    return src_.reading ? StatsViews::AllViews - 1 : StatsViews::ViewCount - 1;
}

void Form3::centre() {
    const QRect main = MainWindowFrame ? MainWindowFrame() : QRect();
    QRect over = main;
    if (over.isEmpty()) {
        // With no main window shown (the statistics on their own) the screen stands in for it.
        const QScreen *screen = QGuiApplication::primaryScreen();
        over = screen ? screen->availableGeometry() : QRect();
    }
    if (over.isEmpty())
        return;
    const QSize size = frameGeometry().size();
    // Half the difference in size goes on each side: a 540 by 400 frame over a 1920 by 1080 area
    // at the origin moves to 690, 340. If the window is larger than the area, the difference is
    // negative and it overlaps both sides evenly.
    move(over.left() + (over.width() - size.width()) / 2, over.top() + (over.height() - size.height()) / 2);
}
