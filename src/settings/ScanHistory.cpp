/*
 * Matches a scan to the ten remembered records and keeps them most recent first. SetScanCurrent
 * chooses a record, and the functions at the end read the transcription, folder or layout from
 * that choice. RotateHistory puts the current scan in front, which also makes it the chosen
 * record.
 */
#include "settings/ScanHistory.h"

#include <QDir>
#include <QFileInfo>

namespace ScanHistory {

QString fileNamePart(const QString &path) {
    // Without a slash lastIndexOf gives -1, so the part starts at 0 and is the whole path.
    return path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
}

QString folderPart(const QString &path) {
    const int slash = path.lastIndexOf(QLatin1Char('/'));
    if (slash < 0)
        return QString();
    const QString folder = path.left(slash + 1);
    const bool driveRoot = folder.size() == 3 && folder[1] == QLatin1Char(':');
    if (folder == QLatin1String("/") || driveRoot)
        return QString();
    return folder;
}

QString keyPath(const QString &path) {
    if (path.isEmpty())
        return path;
    const QFileInfo info(path);
    const QString canonical = info.canonicalFilePath();
    // canonicalFilePath is empty for a file that does not exist, hence the cleaned absolute path
    // instead.
    return canonical.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : canonical;
}

bool hasYearAndEvent(const QString &name) {
    // Guards the reads of name[2] to name[4] below. The tests against 128 are there because
    // isDigit also accepts digits of other scripts.
    if (name.size() < 5)
        return false;
    const bool century = name.startsWith(QLatin1String("18")) || name.startsWith(QLatin1String("19"));
    const QChar event = name[4].toUpper();
    return century && name[2].isDigit() && name[3].isDigit() && name[2].unicode() < 128 &&
           name[3].unicode() < 128 &&
           (event == QLatin1Char('B') || event == QLatin1Char('M') || event == QLatin1Char('D'));
}

} // namespace ScanHistory

void SetScanCurrent(History &history, const QString &scanFile) {
    history.HistIndex = 0;
    history.HistFallback = 0;
    const QString name = ScanHistory::fileNamePart(ScanHistory::keyPath(scanFile));
    if (name.isEmpty())
        return;
    for (int k = 1; k <= 10; ++k)
        if (history.records[k].ImgFile == name) {
            history.HistIndex = qint16(k);
            return;
        }
    if (!ScanHistory::hasYearAndEvent(name))
        return;
    // The prefix is year and event, such as "1881B"; the first hit is the most recent such scan.
    const QString prefix = name.left(5);
    for (int k = 1; k <= 10; ++k)
        if (history.records[k].ImgFile.left(5) == prefix) {
            history.HistFallback = qint16(k);
            return;
        }
}

void RotateHistory(History &history, const ScanRecord &current) {
    auto &r = history.records;
    for (int k = 1; k <= 10; ++k)
        if (r[k].ImgFile == current.ImgFile) {
            // Closes the gap: with k = 3, records 4 to 10 move to 3 to 9. Clearing record 10 then
            // leaves an empty place, so the shift below loses no other scan.
            for (int j = k; j <= 9; ++j)
                r[j] = r[j + 1];
            r[10].ImgFile.clear();
            break;
        }
    // Runs from the end so that each record is copied before it is overwritten.
    for (int k = 10; k >= 2; --k)
        r[k] = r[k - 1];
    history.HistIndex = 1;
    r[1] = current;
}

bool rememberedTranscriptionDiffers(const History &history, const QString &transFile) {
    const int k = history.HistIndex;
    // Index 0 or one out of range reads the empty record, whose path stays empty and so differs
    // from any named transcription.
    const ScanRecord &rec = history.records[(k >= 0 && k <= 10) ? k : 0];
    using ScanHistory::keyPath;
    return keyPath(rec.SCAFileDir + rec.SCAFile) != keyPath(transFile);
}

DialogStart dialogStart(const History &history, FileKind kind) {
    const ScanRecord &first = history.records[1];
    if (kind == FileKind::Scan)
        return {first.ImgFileDir, first.ImgFile};
    const int k = history.HistIndex;
    // Only an exact match offers a file name; a HistFallback record is not consulted here.
    if (k >= 1 && k <= 10)
        return {history.records[k].SCAFileDir, history.records[k].SCAFile};
    return {first.SCAFileDir, QString()};
}

std::optional<PeriodLayouts::RememberedLayout> rememberedLayout(const History &history) {
    const int record = history.current();
    // current() may give the fallback record, so a scan of the same year and event can supply the
    // layout. Record 0 is refused, as its column count is no remembered value.
    if (record <= 0 || record >= static_cast<int>(history.records.size()))
        return std::nullopt;
    const ScanRecord &r = history.records[record];
    return PeriodLayouts::RememberedLayout{r.NumColumns, r.ScanType};
}
