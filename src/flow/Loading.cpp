/*
 * Brings the scan and the transcription into the run state, one kind of file for each call of
 * LoadFiles. ChooseFile yields a path; a scan then goes to the view and is matched with the
 * history, while a transcription is read into s.model and gets its remembered flags and columns
 * back. The scan is to be loaded first, because its path and s.history.HistIndex steer the
 * transcription's dialog and what is restored. A file that cannot be loaded is told to the user,
 * its path is cleared from the model and exitProgram is called. ScanDecodeEnded covers a decode
 * that fails after LoadFiles has returned.
 */
#include "flow/Loading.h"

#include "flow/MessageText.h"

#include "platform/FileChooser.h"
#include "platform/ImageView.h"
#include "platform/Prompt.h"
#include "presentation/PageTitle.h"
#include "settings/RememberedColumns.h"
#include "settings/RememberedFlags.h"
#include "settings/ScanHistory.h"
#include "state/RunState.h"
#include "transcription/TranscriptionReader.h"

#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <cerrno>

namespace Loading {

namespace {

// "Description (*.A *.B)"; the dialog matches the patterns in any letter case.
QString filter(const QString &description, const QStringList &extensions) {
    QStringList patterns;
    for (const QString &e : extensions)
        patterns << QStringLiteral("*.") + e;
    return description + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) + QLatin1Char(')');
}

// The message for a file that went missing or cannot be read between the dialog and the reading.
void runTimeError(Prompt &prompt, const QString &path, const QString &description) {
    // The number goes in before the description, so a percent sign in a path within the
    // description is not taken for a place to fill.
    prompt.tell(QStringLiteral("Error %1 opening or loading the file - %2")
                    .arg(errorNumber(path))
                    .arg(asClause(description)));
}

// The view decodes off the user-interface thread; events keep running while it does. The run goes on
// once the picture can be shown: the rest of it comes in the background (ScanDecodeEnded).
void waitForShowable(ImageView &im) {
    if (im.LoadComplete())
        return;
    // A local event loop keeps the window answering while this call waits; it is also the context
    // of the callback, which refers to the two locals here.
    QEventLoop loop;
    bool shown = false;
    im.whenShowable(&loop, [&loop, &shown] {
        shown = true;
        loop.quit();
    });
    // The callback may run before the loop does, and quitting a loop not yet running has no
    // effect: without the flag, exec would then wait for a call already made.
    if (!shown)
        loop.exec();
}

// The message for a scan the view could not load.
void tellLoadError(RunState &s) {
    // Code -2 gets a sentence without a number; other codes are told with the view's own text.
    if (s.im->ErrorCode() == -2)
        s.prompt->tell(s.model.ScanFile + QStringLiteral(" is not a valid picture file"));
    else
        s.prompt->tell(QStringLiteral("Error %1 opening %2\r%3")
                           .arg(s.im->ErrorCode())
                           .arg(s.model.ScanFile, s.im->errorText()));
}

} // namespace

int errorNumber(const QString &path) {
    const QFileInfo info(path);
    // Worked out from the file as it is now, not from the failed call. A missing file and a folder
    // are told apart before the permission is looked at, since a folder can be readable too; EIO
    // is what remains for a file that looks readable and yet failed.
    if (!info.exists())
        return ENOENT;
    if (info.isDir())
        return EISDIR;
    return info.isReadable() ? EIO : EACCES;
}

QString transcriptionBeside(const QString &scanPath) {
    if (scanPath.isEmpty())
        return QString();
    const QFileInfo scan(scanPath);
    // Just the last extension is dropped: "page.01.jpg" gives "page.01", which goes with
    // "page.01.sca" but not with "page.sca".
    const QString base = scan.completeBaseName();
    const QFileInfoList files = scan.dir().entryInfoList(QDir::Files | QDir::Readable, QDir::Name);
    // The extension is the outer loop, so an SCA file wins over a VRX file wherever the names
    // sort. The base name has to match in letter case, the extension need not.
    for (const char *extension : {"SCA", "VRX"})
        for (const QFileInfo &f : files)
            if (f.completeBaseName() == base &&
                f.suffix().compare(QLatin1String(extension), Qt::CaseInsensitive) == 0)
                return f.absoluteFilePath();
    return QString();
}

QString ChooseFile(const History &history, const QString &scanFile, FileChooser &chooser, FileKind kind) {
    FileChooser::Request request;
    if (kind == FileKind::Scan) {
        request.title = QStringLiteral("Select the file containing the scanned image of the index page");
        request.filters = {
            filter(QStringLiteral("Graphics Files"), {"JPG", "JPE", "JPEG", "GIF", "TIF", "TIFF"}),
            QStringLiteral("All Files (*)")};
    } else {
        request.title = QStringLiteral("Select the file containing your transcription");
        request.filters = {filter(QStringLiteral("VRX and SCA Files"), {"SCA", "VRX"}),
                           QStringLiteral("All Files (*)")};
    }
    DialogStart start = dialogStart(history, kind);
    if (kind == FileKind::Transcription && !scanFile.isEmpty()) {
        // The remembered name counts when the scan has a record and the file is still there;
        // otherwise the dialog moves to the scan's folder.
        const bool rememberedHere = history.HistIndex >= 1 && !start.fileName.isEmpty() &&
                                    QFileInfo(QDir(start.folder).filePath(start.fileName)).isFile();
        if (!rememberedHere) {
            const QString beside = transcriptionBeside(scanFile);
            start.folder = QFileInfo(scanFile).absolutePath();
            // With nothing beside the scan the name is emptied, so that a remembered name is not
            // offered in a folder it does not belong to.
            start.fileName = beside.isEmpty() ? QString() : QFileInfo(beside).fileName();
        }
    }
    request.folder = start.folder;
    request.fileName = start.fileName;
    return chooser.choose(request).trimmed();
}

std::optional<QString> LoadFiles(RunState &s, FileChooser &chooser, FileKind kind,
                                 const std::function<void()> &exitProgram,
                                 const std::function<void(const QString &)> &setCaption) {
    Transcription &m = s.model;
    if (kind == FileKind::Scan) {
        // The model's path is overwritten at once, so cancelling the dialog also forgets the scan
        // named before.
        m.ScanFile = ChooseFile(s.history, m.ScanFile, chooser, FileKind::Scan);
        if (!m.ScanFile.isEmpty()) {
            const QFileInfo info(m.ScanFile);
            // Tested before the view is given the path, so that a missing file or a folder gets
            // its own wording.
            if (!info.exists() || !info.isFile()) {
                runTimeError(*s.prompt, m.ScanFile,
                             info.exists() ? m.ScanFile + QStringLiteral(" is a folder, not a picture file")
                                           : QStringLiteral("the file ") + m.ScanFile +
                                                 QStringLiteral(" does not exist"));
                m.ScanFile.clear();
                exitProgram();
                return QString();
            }
            s.im->setFileName(m.ScanFile);
            waitForShowable(*s.im);
            // Read after the wait, when the view has something to show or has failed. Zero does
            // not mean that the whole picture is decoded.
            if (s.im->ErrorCode() != 0) {
                tellLoadError(s);
                m.ScanFile.clear();
                exitProgram();
                return QString();
            }
            // What was found on the scan before is another picture's, even under the same name.
            ++s.ScanLoads;
            s.found = FoundLines();
        }
        // Reached on cancelling too, with an empty path.
        SetScanCurrent(s.history, m.ScanFile);
        return m.ScanFile;
    }

    m.TransFile = ChooseFile(s.history, m.ScanFile, chooser, FileKind::Transcription);
    // Done before the reading: with HistIndex at 0 the range test further down fails, and no flags
    // or columns of the other transcription are put onto this one.
    if (s.history.HistIndex >= 1 && rememberedTranscriptionDiffers(s.history, m.TransFile))
        s.history.HistIndex = 0; // the remembered calibration belongs to another transcription
    if (m.TransFile.isEmpty())
        return std::nullopt;
    const TranscriptionReader::ReadResult result =
        TranscriptionReader::ReadTranscription(m, m.TransFile, *s.prompt, PageTitle);
    if (result.status == TranscriptionReader::ReadResult::CannotOpen) {
        runTimeError(*s.prompt, m.TransFile, result.error);
        m.TransFile.clear();
        exitProgram();
        return std::nullopt;
    }
    if (setCaption && !result.caption.isEmpty())
        setCaption(result.caption);
    // Giving up ends without exitProgram and without an error message from here; the empty result
    // tells the caller.
    if (result.givenUp()) {
        m.TransFile.clear();
        return std::nullopt;
    }
    s.TransFileTime = QFileInfo(m.TransFile).lastModified();
    // Reload compares the file with this stamp to notice a later change.
    s.TransFileStamp = FileStamp::of(m.TransFile);
    // A page reading made for the entries read before no longer matches once this count moves
    // (PageReadingRun::same).
    ++s.TransReads;
    s.Changes = EntryChanges();
    // The same scan and transcription checked before: its flags come back onto their entries, and
    // its columns start on the entries they started on.
    s.FlagsRestored = s.FlagsUnplaced = 0;
    // Records 1 to 10 are used and 0 stands for no record; the two counts were zeroed above, so
    // without a record they stay 0.
    if (s.history.HistIndex >= 1 && s.history.HistIndex <= 10) {
        ScanRecord &record = s.history.records[s.history.HistIndex];
        const RememberedFlags::Restored flags = RememberedFlags::restore(m, record.Flagged);
        s.FlagsRestored = qint16(flags.flagged);
        s.FlagsUnplaced = qint16(flags.unplaced);
        RememberedColumns::follow(record, m);
    }
    return m.TransFile;
}

bool ScanDecodeEnded(RunState &s, const std::function<void()> &exitProgram) {
    // An empty ScanFile also covers a failure already told, by LoadFiles or by an earlier call, so
    // the same error is not told twice.
    if (!s.im || !s.im->LoadComplete() || s.im->ErrorCode() == 0 || s.model.ScanFile.isEmpty())
        return false;
    tellLoadError(s);
    s.model.ScanFile.clear();
    exitProgram();
    return true;
}

} // namespace Loading
