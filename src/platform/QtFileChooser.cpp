#include "platform/QtFileChooser.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

QString QtFileChooser::choose(const Request &request) {
    QFileDialog dialog(owner_, request.title);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setOption(QFileDialog::ReadOnly, true);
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
    lastFolder_ = QFileInfo(chosen).absolutePath();
    return chosen;
}
