#include "desktop/QtFileChooser.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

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
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    const QString chosen = dialog.selectedFiles().first().trimmed();
    if (request.mode == Mode::Open) // where a report went says nothing of where the scans are
        lastFolder_ = QFileInfo(chosen).absolutePath();
    return chosen;
}
