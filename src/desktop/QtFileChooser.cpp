#include "desktop/QtFileChooser.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHeaderView>
#include <QScreen>
#include <QSplitter>
#include <QTreeView>
#include <algorithm>

namespace {

// Qt's own dialog opens narrower than its columns need: a good part of the screen, never less than
// it asks for itself, the columns other than the name as wide as what they show.
void fitToScreen(QFileDialog &dialog) {
    const QScreen *screen = dialog.screen() ? dialog.screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    const QSize hint = dialog.sizeHint();
    const QSize wanted(std::max(hint.width(), area.width() * 11 / 20),
                       std::max(hint.height(), area.height() * 3 / 5));
    dialog.resize(wanted.boundedTo(area.size() * 9 / 10));
    // The places on the left as wide as their names.
    if (auto *split = dialog.findChild<QSplitter *>(QStringLiteral("splitter"));
        split && split->count() == 2) {
        const int side = std::max(split->widget(0)->sizeHint().width(), dialog.width() / 5);
        split->setSizes({side, std::max(1, dialog.width() - side)});
    }
    if (auto *tree = dialog.findChild<QTreeView *>(QStringLiteral("treeView"))) {
        QHeaderView *header = tree->header();
        header->setStretchLastSection(false);
        header->setSectionResizeMode(0, QHeaderView::Stretch);
        for (int column = 1; column < header->count(); ++column)
            header->setSectionResizeMode(column, QHeaderView::ResizeToContents);
    }
}

} // namespace

QString QtFileChooser::choose(const Request &request) {
    QFileDialog dialog(owner_, request.title);
    if (request.mode == Mode::Save) {
        // The dialog itself asks before a file of the chosen name is replaced.
        dialog.setFileMode(QFileDialog::AnyFile);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
    } else {
        dialog.setFileMode(QFileDialog::ExistingFile);
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setOption(QFileDialog::ReadOnly, true);
    }
    // Qt's own dialog matches the name filters without regard to letter case, which some platform
    // dialogs do not; scans come named both ways.
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    dialog.setNameFilters(request.filters);
    if (!request.filters.isEmpty())
        dialog.selectNameFilter(request.filters.first());
    // With no folder of its own to start in, the dialog goes back to where the last file was chosen
    // (a transcription usually lies beside its scan).
    const QString folder = !request.folder.isEmpty() ? request.folder : lastFolder_;
    if (!folder.isEmpty() && QFileInfo(folder).isDir())
        dialog.setDirectory(folder);
    if (!request.fileName.isEmpty())
        dialog.selectFile(request.fileName);
    fitToScreen(dialog);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    const QString chosen = dialog.selectedFiles().first().trimmed();
    if (request.mode == Mode::Open) // where a report went says nothing of where the scans are
        lastFolder_ = QFileInfo(chosen).absolutePath();
    return chosen;
}
