#include "desktop/QtPrompt.h"

#include <QApplication>
#include <QMessageBox>

namespace {
QMessageBox::StandardButton toButton(Prompt::Answer a) {
    switch (a) {
    case Prompt::Answer::Ok:
        return QMessageBox::Ok;
    case Prompt::Answer::Cancel:
        return QMessageBox::Cancel;
    case Prompt::Answer::Yes:
        return QMessageBox::Yes;
    case Prompt::Answer::No:
        return QMessageBox::No;
    }
    return QMessageBox::Ok;
}
} // namespace

Prompt::Answer QtPrompt::ask(const QString &text, Buttons buttons, Answer defaultAnswer,
                             const QString &title) {
    // Over the window the user is looking at, so that asking raises no other window over it (the
    // Statistics window's Print would drop behind the main window); else over the owner, which may
    // not be showing yet (at start-up).
    QWidget *owner = QApplication::activeWindow();
    if (!owner || !owner->isVisible())
        owner = parent_ && parent_->isVisible() ? parent_ : owner;
    QMessageBox box(owner);
    box.setWindowTitle(title);
    QString shown = text;
    shown.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    box.setText(shown);
    QMessageBox::StandardButtons set;
    switch (buttons) {
    case Buttons::Ok:
        set = QMessageBox::Ok;
        break;
    case Buttons::OkCancel:
        set = QMessageBox::Ok | QMessageBox::Cancel;
        break;
    case Buttons::YesNo:
        set = QMessageBox::Yes | QMessageBox::No;
        break;
    case Buttons::YesNoCancel:
        set = QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
        break;
    }
    box.setStandardButtons(set);
    box.setDefaultButton(toButton(defaultAnswer));
    // A message may come while a busy cursor is up; the user must see a normal pointer.
    const bool busy = QApplication::overrideCursor() != nullptr;
    if (busy)
        QApplication::setOverrideCursor(Qt::ArrowCursor);
    const int result = box.exec();
    if (busy)
        QApplication::restoreOverrideCursor();
    switch (result) {
    case QMessageBox::Cancel:
        return Answer::Cancel;
    case QMessageBox::Yes:
        return Answer::Yes;
    case QMessageBox::No:
        return Answer::No;
    case QMessageBox::Ok:
        return Answer::Ok;
    default:
        // Escape or the close box: the safest answer the buttons offer.
        return buttons == Buttons::Ok ? Answer::Ok
                                      : (buttons == Buttons::YesNo ? Answer::No : Answer::Cancel);
    }
}
