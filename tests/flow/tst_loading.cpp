/*
 * Loads scans and transcriptions through the Loading functions with scripted answers in place of a
 * user, and checks what is returned, remembered, told and counted as an exit. Most tests build a
 * Rig, which ties a RunState to a real ScanView and to recorders for the dialog, messages,
 * captions and exits, then call its load, which queues one dialog answer and runs LoadFiles. The
 * order of loads matters within a test: loading a scan matches it against the remembered records,
 * and the record matched steers the transcription dialog that follows. The last test holds the
 * decoder back to see a scan accepted before its whole decode ends.
 */
#include "FakeImageView.h"
#include "TestSupport.h"

#include "desktop/ScanView.h"
#include "flow/Loading.h"
#include "platform/ScriptedFileChooser.h"
#include "platform/ScriptedPrompt.h"
#include "presentation/PageTitle.h"
#include "state/RunState.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QSemaphore>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>
#include <cerrno>
#include <memory>

using Loading::ChooseFile;
using Loading::LoadFiles;

namespace {

// Both titles are written out here and compared whole with what the dialog was asked to show, so a
// change of wording in the loading code must be made here too.
const QString ImageTitle = QStringLiteral("Select the file containing the scanned image of the index page");
const QString TranscriptionTitle = QStringLiteral("Select the file containing your transcription");

// A main window's state over the real scan view, with the dialog, the messages, the exit and the
// caption recorded.
struct Rig {
    // The state gets plain pointers to the rig's own view and prompt. A copied rig's state would
    // still point into the first rig, which is why copying is deleted below.
    Rig() {
        s.im = &view;
        s.prompt = &prompt;
    }
    Rig(const Rig &) = delete;
    Rig &operator=(const Rig &) = delete;

    // The scan's path, or the transcription's; Refused when the transcription was refused.
    QString load(FileKind kind, const QString &chosen) {
        // The answer list is replaced at every load, so an answer left from an earlier load cannot
        // be taken by this one. A null string plays a dialog that was cancelled.
        chooser.answers = {chosen};
        // Two outcomes without a file must stay apart: LoadFiles may return an empty path, as for
        // a cancelled scan, or no value at all, as for a cancelled transcription. The second is
        // turned into Refused so that a test can compare either with one string.
        return LoadFiles(
                   s, chooser, kind, [this] { ++exits; }, [this](const QString &c) { captions << c; })
            .value_or(Refused);
    }
    static inline const QString Refused = QStringLiteral("(refused)");
    // The messages shown, in order.
    QStringList told() const {
        // Just the texts are gathered; tests that care for a message's buttons or title read
        // prompt.asked themselves.
        QStringList out;
        for (const ScriptedPrompt::Asked &a : prompt.asked)
            out << a.text;
        return out;
    }
    // A small scan written to the temporary folder; returns its path.
    QString writeScan(const QString &name) {
        // The 40 pixels of width are what goodScan later expects of the view, so the two must
        // change together.
        QImage image(40, 30, QImage::Format_RGB32);
        image.fill(Qt::white);
        const QString path = dir.filePath(name);
        // The format is named, so the bytes are JPEG whatever the file is called. A failure ends
        // the run through qFatal, because QVERIFY returns without a value and cannot stand in a
        // function that returns a path.
        if (!image.save(path, "JPG"))
            qFatal("cannot write the test scan");
        return path;
    }
    QString writeText(const QString &name, const QByteArray &text) {
        const QString path = dir.filePath(name);
        QFile f(path);
        // Opened without the text flag, so line ends reach the disk exactly as the test gives them
        // on every platform.
        if (!f.open(QIODevice::WriteOnly) || f.write(text) != text.size())
            qFatal("cannot write the test file");
        return path;
    }
    // A copy of a file in tests/data, so that it can be deleted or dated.
    QString copyData(const QString &name) {
        const QString path = dir.filePath(name);
        // QFile::copy does not overwrite, so a second copy of the same name within one rig ends
        // the run.
        if (!QFile::copy(TestSupport::dataPath(name), path))
            qFatal("cannot copy the test transcription");
        return path;
    }

    // Declared first and so destroyed last: the folder is removed after the view, which may still
    // be decoding a file in it, has gone.
    QTemporaryDir dir;
    ScanView view;
    RunState s;
    ScriptedPrompt prompt;
    ScriptedFileChooser chooser;
    // The exit callback just counts and returns, so whatever LoadFiles does after asking for the
    // exit still runs and can be checked.
    int exits = 0;
    QStringList captions;
};

// A record remembering a scan and its transcription in the given folders.
ScanRecord remembered(const QString &imgDir, const QString &img, const QString &scaDir, const QString &sca) {
    // The folders are given with their closing slash, as the dialog requests and the comparison
    // with a chosen path expect them. Fields not set here keep their defaults.
    ScanRecord r;
    r.ImgFileDir = imgDir;
    r.ImgFile = img;
    r.SCAFileDir = scaDir;
    r.SCAFile = sca;
    return r;
}

// A view that has loaded its file with the given error code.
class FailingView : public FakeImageView {
public:
    // Reports the same code whatever it is asked to load, so a sound file on disk still counts as
    // failed and the test needs no damaged picture.
    explicit FailingView(int code) : FakeImageView(12000, 30000, 9000, 9000), code(code) {}
    int ErrorCode() const override { return code; }
    QString errorText() const override { return QStringLiteral("The picture is damaged."); }
    int code;
};

} // namespace

// Qt Test runs the private slots, calling each one once per row of the _data slot of its name
// where there is one. Every test builds its own state, so none depends on another having run
// before it.
class TestLoading : public QObject {
    Q_OBJECT
private slots:
    void dialogRequest_data();
    void dialogRequest();
    void chosenPathIsTrimmed();

    void cancelledScan();
    void goodScan_data();
    void goodScan();
    void textNamedAsPicture();
    void otherImageError();
    void scanGoneBeforeReading();
    void restOfTheScanDecodedLater_data();
    void restOfTheScanDecodedLater();

    void cancelledTranscription();
    void transcriptionChoiceAndHistory_data();
    void transcriptionChoiceAndHistory();
    void goodTranscription();
    void readerCancelQuits();
    void readerCarryOnKeepsTheFile();
    void transcriptionGoneBeforeReading();
    void scanThenTranscription();
    void transcriptionBesideTheScan_data();
    void transcriptionBesideTheScan();
    void dialogOnTheTranscriptionBeside();
};

// The rows with a history hold an 1880 scan as record 1 and an 1866 scan as record 4. The index
// picks between them for a transcription: 4 gives /work/1866/ and its file name, while 0 gives
// /work/1880/ without a name.
void TestLoading::dialogRequest_data() {
    QTest::addColumn<FileKind>("kind");
    QTest::addColumn<bool>("withHistory");
    QTest::addColumn<int>("histIndex");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("firstFilter");
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("fileName");

    const QString graphics = QStringLiteral("Graphics Files (*.JPG *.JPE *.JPEG *.GIF *.TIF *.TIFF)");
    const QString sca = QStringLiteral("VRX and SCA Files (*.SCA *.VRX)");
    QTest::newRow("image, empty history") << FileKind::Scan << false << 0 << ImageTitle << graphics << ""
                                          << "";
    QTest::newRow("image, last scan")
        << FileKind::Scan << true << 0 << ImageTitle << graphics << "/scans/1880/"
        << "1880B0123.jpg";
    // The image dialog always starts from the most recent scan, whatever scan is current.
    QTest::newRow("image, another scan current")
        << FileKind::Scan << true << 4 << ImageTitle << graphics << "/scans/1880/"
        << "1880B0123.jpg";
    QTest::newRow("transcription, empty history")
        << FileKind::Transcription << false << 0 << TranscriptionTitle << sca << ""
        << "";
    QTest::newRow("transcription, no current scan: last folder, no name")
        << FileKind::Transcription << true << 0 << TranscriptionTitle << sca << "/work/1880/"
        << "";
    QTest::newRow("transcription of the current scan")
        << FileKind::Transcription << true << 4 << TranscriptionTitle << sca << "/work/1866/"
        << "1866B3-0244.SCA";
}

// Asks ChooseFile directly, without a view or a prompt. No scan is loaded, so no transcription can
// be looked for beside one, and the folder and name requested can come from the history alone.
void TestLoading::dialogRequest() {
    QFETCH(FileKind, kind);
    QFETCH(bool, withHistory);
    QFETCH(int, histIndex);
    QFETCH(QString, title);
    QFETCH(QString, firstFilter);
    QFETCH(QString, folder);
    QFETCH(QString, fileName);

    RunState s;
    if (withHistory) {
        s.history.records[1] = remembered("/scans/1880/", "1880B0123.jpg", "/work/1880/", "1880B0123.SCA");
        s.history.records[4] =
            remembered("/scans/1866/", "1866B3-0244.jpg", "/work/1866/", "1866B3-0244.SCA");
    }
    // Index 0 means that no record is current; the remembered records used here start at 1.
    s.history.HistIndex = static_cast<qint16>(histIndex);
    ScriptedFileChooser chooser;
    chooser.answers = {QStringLiteral("/chosen/file")};
    QCOMPARE(ChooseFile(s.history, s.model.ScanFile, chooser, kind), QString("/chosen/file"));

    QCOMPARE(chooser.requests.size(), 1);
    const FileChooser::Request &r = chooser.requests.first();
    QCOMPARE(r.title, title);
    // The order counts as well as the texts: the filter for the kind of file comes first, with all
    // files as the second choice.
    QCOMPARE(r.filters, (QStringList{firstFilter, QStringLiteral("All Files (*)")}));
    QCOMPARE(r.folder, folder);
    QCOMPARE(r.fileName, fileName);
}

void TestLoading::chosenPathIsTrimmed() {
    RunState s;
    ScriptedFileChooser chooser;
    // Blanks at both ends, a tab among them, must go before the path is used to open a file or to
    // match a record.
    chooser.answers = {QStringLiteral("  /scans/1880B0123.jpg \t")};
    QCOMPARE(ChooseFile(s.history, s.model.ScanFile, chooser, FileKind::Scan),
             QString("/scans/1880B0123.jpg"));
}

// Every value is first set to something else, index 2, fallback 3 and an old path, so the empty
// results show that cancelling clears them and does not merely leave them alone. The answer is an
// empty path, not Refused, and the program does not end.
void TestLoading::cancelledScan() {
    Rig r;
    r.s.history.records[2] = remembered("/s/", "1880B0123.jpg", "/t/", "1880B0123.SCA");
    r.s.history.HistIndex = 2;
    r.s.history.HistFallback = 3;
    r.s.model.ScanFile = QStringLiteral("/old/scan.jpg");
    QCOMPARE(r.load(FileKind::Scan, QString()), QString());
    QCOMPARE(r.s.model.ScanFile, QString());
    // The scan is matched again, against nothing.
    QCOMPARE(r.s.history.HistIndex, qint16(0));
    QCOMPARE(r.s.history.HistFallback, qint16(0));
    QVERIFY(r.prompt.asked.isEmpty());
    QCOMPARE(r.exits, 0);
    QCOMPARE(r.chooser.requests.first().title, ImageTitle);
}

// A record of the very name sets the index; one that shares just the year and event sets the
// fallback. 1880B0124 against 1880B0123 shares 1880B, so the index is 0 and the fallback 3;
// against 1901M0001 both are 0.
void TestLoading::goodScan_data() {
    QTest::addColumn<QString>("rememberedName");
    QTest::addColumn<QString>("chosenName");
    QTest::addColumn<int>("histIndex");
    QTest::addColumn<int>("histFallback");
    QTest::newRow("remembered as record 3") << "1880B0123.jpg"
                                            << "1880B0123.jpg" << 3 << 0;
    QTest::newRow("same year and event") << "1880B0123.jpg"
                                         << "1880B0124.jpg" << 0 << 3;
    QTest::newRow("not remembered") << "1901M0001.jpg"
                                    << "1880B0124.jpg" << 0 << 0;
}

void TestLoading::goodScan() {
    QFETCH(QString, rememberedName);
    QFETCH(QString, chosenName);
    QFETCH(int, histIndex);
    QFETCH(int, histFallback);
    Rig r;
    // Record 1 never matches and record 2 is left untouched, so finding record 3 proves that the
    // search goes on past both. The remembered folder /s/ is not where the scan lies either: the
    // file name alone decides.
    r.s.history.records[1] = remembered("/s/", "scan.jpg", "/t/", "scan.SCA");
    r.s.history.records[3] = remembered("/s/", rememberedName, "/t/", "x.SCA");
    const QString path = r.writeScan(chosenName);

    QCOMPARE(r.load(FileKind::Scan, path), path);
    QCOMPARE(r.s.model.ScanFile, path);
    // The scan is in the view by the time the history is consulted.
    QVERIFY(r.view.LoadComplete());
    QCOMPARE(r.view.ErrorCode(), 0);
    QCOMPARE(r.view.FileName(), path);
    // The view gives its size in twips, so the 40 pixels written are converted with the view's own
    // scale, which may differ between screens.
    QCOMPARE(r.view.ImageWidth(), qRound(40 * r.view.twipsPerPixelX()));
    QCOMPARE(r.s.history.HistIndex, qint16(histIndex));
    QCOMPARE(r.s.history.HistFallback, qint16(histFallback));
    QVERIFY(r.prompt.asked.isEmpty());
    QCOMPARE(r.exits, 0);
}

// The name has a picture's extension and even matches a record, so the refusal must come from the
// file's contents. The caller gets an empty path, and the exit is asked for once.
void TestLoading::textNamedAsPicture() {
    Rig r;
    r.s.history.records[1] = remembered("/s/", "1880B0123.jpg", "/t/", "1880B0123.SCA");
    const QString path = r.writeText(QStringLiteral("1880B0123.jpg"), "+INFO,not a picture\r\n");
    QCOMPARE(r.load(FileKind::Scan, path), QString());
    QCOMPARE(r.told(), QStringList{path + " is not a valid picture file"});
    QCOMPARE(r.prompt.asked.first().buttons, Prompt::Buttons::Ok);
    QCOMPARE(r.prompt.asked.first().title, QString("Scanproof"));
    QCOMPARE(r.exits, 1);
}

// The file written is a good picture; the error comes from the replaced view alone. Just the start
// of the message is compared, with the code and path in it, as the view's own explanation follows.
void TestLoading::otherImageError() {
    Rig r;
    FailingView failing(-3);
    r.s.im = &failing;
    const QString path = r.writeScan(QStringLiteral("1880B0123.jpg"));
    QCOMPARE(r.load(FileKind::Scan, path), QString());
    QCOMPARE(r.told().size(), 1);
    QVERIFY2(r.told().first().startsWith("Error -3 opening " + path), qPrintable(r.told().first()));
    QCOMPARE(r.exits, 1);
}

void TestLoading::scanGoneBeforeReading() {
    Rig r;
    const QString path = r.writeScan(QStringLiteral("1880B0123.jpg"));
    QVERIFY(QFile::remove(path));
    QCOMPARE(r.load(FileKind::Scan, path), QString());
    QCOMPARE(r.told().size(), 1);
    const QString message = r.told().first();
    QVERIFY2(message.startsWith("Error "), qPrintable(message));
    // The pattern allows no minus sign, so the number must be a file error such as ENOENT and not
    // one of the view's negative codes. Some reason must follow the dash.
    QVERIFY2(message.contains(QRegularExpression("^Error \\d+ opening or loading the file - \\S")),
             qPrintable(message));
    QCOMPARE(r.exits, 1);
}

// Unlike a cancelled scan, this gives Refused and leaves the earlier file time standing, so a
// transcription already loaded keeps its date. No caption is set, since nothing was read.
void TestLoading::cancelledTranscription() {
    Rig r;
    const QDateTime before(QDate(2001, 2, 3), QTime(4, 5, 6));
    r.s.TransFileTime = before;
    QCOMPARE(r.load(FileKind::Transcription, QString()), Rig::Refused);
    QCOMPARE(r.s.TransFileTime, before);
    QVERIFY(r.prompt.asked.isEmpty());
    QVERIFY(r.captions.isEmpty());
    QCOMPARE(r.exits, 0);
    QCOMPARE(r.chooser.requests.first().title, TranscriptionTitle);
}

// The record stays current when folder and name both equal the chosen path; a difference in either
// sets the index to 0. An empty folder stands for the temporary one, whose path is not known until
// the test runs.
void TestLoading::transcriptionChoiceAndHistory_data() {
    QTest::addColumn<QString>("rememberedFolder"); // "" = the temporary folder
    QTest::addColumn<QString>("rememberedName");
    QTest::addColumn<int>("histIndex");
    QTest::newRow("the remembered transcription") << ""
                                                  << "1900D1-0012.SCA" << 4;
    QTest::newRow("same name in another folder") << "/elsewhere/"
                                                 << "1900D1-0012.SCA" << 0;
    QTest::newRow("another name") << ""
                                  << "1900D1-0013.SCA" << 0;
    // The comparison is exact.
    QTest::newRow("name in other letter case") << ""
                                               << "1900d1-0012.sca" << 0;
}

void TestLoading::transcriptionChoiceAndHistory() {
    QFETCH(QString, rememberedFolder);
    QFETCH(QString, rememberedName);
    QFETCH(int, histIndex);
    Rig r;
    const QString path = r.copyData(QStringLiteral("1900D1-0012.SCA"));
    // absolutePath gives no closing slash, and without one the remembered folder would not equal
    // the chosen path's.
    const QString folder =
        rememberedFolder.isEmpty() ? QFileInfo(path).absolutePath() + "/" : rememberedFolder;
    r.s.history.records[4] = remembered("/s/", "1900D1-0012.jpg", folder, rememberedName);
    r.s.history.HistIndex = 4;
    QCOMPARE(r.load(FileKind::Transcription, path), path);
    QCOMPARE(r.s.history.HistIndex, qint16(histIndex));
    // The dialog opened on the remembered transcription.
    QCOMPARE(r.chooser.requests.first().folder, folder);
    QCOMPARE(r.chooser.requests.first().fileName, rememberedName);
}

void TestLoading::goodTranscription() {
    Rig r;
    const QString path = r.copyData(QStringLiteral("1900D1-0012.SCA"));
    const QDateTime stamp(QDate(2020, 5, 6), QTime(7, 8, 9));
    {
        // The inner block closes the file before it is loaded, so the changed date is on disk and
        // no open handle is left on it.
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadWrite));
        QVERIFY(f.setFileTime(stamp, QFileDevice::FileModificationTime));
    }
    QCOMPARE(r.load(FileKind::Transcription, path), path);
    QCOMPARE(r.s.model.TransFile, path);
    QCOMPARE(r.s.TransFileTime, QFileInfo(path).lastModified());
    // An old fixed date shows that the time kept is the file's own and not the moment of loading,
    // which the comparison with lastModified alone would not tell for a fresh copy.
    QCOMPARE(r.s.TransFileTime, stamp);
    QVERIFY(r.s.model.EntryCount > 0);
    const QString title = PageTitle(r.s.model);
    QVERIFY(title.startsWith("Deaths"));
    QCOMPARE(r.captions, QStringList{"Scanproof - " + title});
    QVERIFY(r.prompt.asked.isEmpty());
    QCOMPARE(r.exits, 0);
}

// The file without headers makes the reader ask whether to go on. Cancel clears the
// transcription's path and keeps the earlier file time, yet the caption is still set, so a caption
// is no proof that a transcription was accepted.
void TestLoading::readerCancelQuits() {
    Rig r;
    const QDateTime before(QDate(2001, 2, 3), QTime(4, 5, 6));
    r.s.TransFileTime = before;
    const QString path = r.copyData(QStringLiteral("no-headers.SCA"));
    r.prompt.answers = {Prompt::Answer::Cancel};
    QCOMPARE(r.load(FileKind::Transcription, path), Rig::Refused);
    QCOMPARE(r.prompt.asked.size(), 1);
    QCOMPARE(r.prompt.asked.first().buttons, Prompt::Buttons::OkCancel);
    QCOMPARE(r.s.model.TransFile, QString());
    QCOMPARE(r.s.TransFileTime, before);
    // The model stays as read, caption included.
    QCOMPARE(r.captions, QStringList{"Scanproof"});
    // Giving up is the start screen's to act on, not an error that ends the program here.
    QCOMPARE(r.exits, 0);
}

// The same question answered with Ok: the path is returned, the file's time is taken, and the
// question is not asked again.
void TestLoading::readerCarryOnKeepsTheFile() {
    Rig r;
    const QString path = r.copyData(QStringLiteral("no-headers.SCA"));
    r.prompt.answers = {Prompt::Answer::Ok};
    QCOMPARE(r.load(FileKind::Transcription, path), path);
    QCOMPARE(r.prompt.asked.size(), 1);
    QCOMPARE(r.s.TransFileTime, QFileInfo(path).lastModified());
    // Without a header the page has no title: the caption is the program's name.
    QCOMPARE(r.captions, QStringList{"Scanproof"});
}

// Refused as when cancelled, but here a message is shown and the exit is asked for. The earlier
// file time survives, and the missing caption shows that the failure came before anything was
// read.
void TestLoading::transcriptionGoneBeforeReading() {
    Rig r;
    const QDateTime before(QDate(2001, 2, 3), QTime(4, 5, 6));
    r.s.TransFileTime = before;
    const QString path = r.copyData(QStringLiteral("1900D1-0012.SCA"));
    QVERIFY(QFile::remove(path));
    QCOMPARE(r.load(FileKind::Transcription, path), Rig::Refused);
    QCOMPARE(r.told().size(), 1);
    const QString message = r.told().first();
    // The reason reads on from the dash, as the command line's does from the file's name.
    QCOMPARE(message,
             QStringLiteral("Error %1 opening or loading the file - the transcription file %2 does not exist")
                 .arg(ENOENT)
                 .arg(path));
    QCOMPARE(r.prompt.asked.first().title, QString("Scanproof"));
    QCOMPARE(r.s.TransFileTime, before);
    QVERIFY(r.captions.isEmpty());
    QCOMPARE(r.exits, 1);
}

// The scan's own record points the transcription dialog at its transcription; taking one from
// another folder detaches the scan from that record's calibration.
void TestLoading::scanThenTranscription() {
    Rig r;
    const QString scan = r.writeScan(QStringLiteral("1900D1-0012.jpg"));
    const QString transcription = r.copyData(QStringLiteral("1900D1-0012.SCA"));
    r.s.history.records[1] = remembered("/s/", "1880B0123.jpg", "/t/", "1880B0123.SCA");
    const QString elsewhere = r.dir.filePath(QStringLiteral("elsewhere/"));
    QVERIFY(QDir().mkpath(elsewhere));
    // The remembered transcription must really exist. If it did not, the dialog would open beside
    // the scan instead, as dialogOnTheTranscriptionBeside shows, and the folder checked below
    // would be another.
    QVERIFY(QFile::copy(transcription, elsewhere + QStringLiteral("1900D1-0012.SCA")));
    r.s.history.records[4] = remembered("/s/", "1900D1-0012.jpg", elsewhere, "1900D1-0012.SCA");

    QCOMPARE(r.load(FileKind::Scan, scan), scan);
    QCOMPARE(r.s.history.HistIndex, qint16(4));
    QCOMPARE(r.load(FileKind::Transcription, transcription), transcription);
    const FileChooser::Request &asked = r.chooser.requests.last();
    QCOMPARE(asked.folder, elsewhere);
    QCOMPARE(asked.fileName, QString("1900D1-0012.SCA"));
    // Both files are called 1900D1-0012.SCA, so it is the folder alone that parts the chosen one
    // from record 4 and sets the index to 0.
    QCOMPARE(r.s.history.HistIndex, qint16(0));
    // The scan's name agrees with the header: nothing to say.
    QVERIFY(r.prompt.asked.isEmpty());
    QCOMPARE(r.exits, 0);
}

// A name ending in a slash is made as a folder. The extension counts in any letter case and the
// result keeps the file's own spelling; SCA wins over VRX even when listed second. The rest of the
// name must equal the scan's, so neither "1866B3-0244 old.SCA" nor a further .bak ending is taken.
void TestLoading::transcriptionBesideTheScan_data() {
    QTest::addColumn<QStringList>("files"); // in the scan's folder besides the scan
    QTest::addColumn<QString>("found");
    QTest::newRow("sca") << QStringList{"1866B3-0244.SCA"} << "1866B3-0244.SCA";
    QTest::newRow("lower case") << QStringList{"1866B3-0244.sca"} << "1866B3-0244.sca";
    QTest::newRow("vrx") << QStringList{"1866B3-0244.Vrx"} << "1866B3-0244.Vrx";
    QTest::newRow("sca before vrx") << QStringList{"1866B3-0244.VRX", "1866B3-0244.SCA"} << "1866B3-0244.SCA";
    QTest::newRow("another page") << QStringList{"1866B3-0245.SCA"} << "";
    QTest::newRow("longer name") << QStringList{"1866B3-0244 old.SCA", "1866B3-0244.SCA.bak"} << "";
    QTest::newRow("a folder of the name") << QStringList{"1866B3-0244.SCA/"} << "";
    QTest::newRow("nothing") << QStringList{} << "";
}

void TestLoading::transcriptionBesideTheScan() {
    QFETCH(QStringList, files);
    QFETCH(QString, found);
    QTemporaryDir dir;
    const QString scan = dir.filePath(QStringLiteral("1866B3-0244.jpg"));
    for (const QString &name : files + QStringList{QStringLiteral("1866B3-0244.jpg")}) {
        if (name.endsWith(QLatin1Char('/'))) {
            // The slash that marks a folder is cut off to get the name to create.
            QVERIFY(QDir(dir.path()).mkdir(name.chopped(1)));
            continue;
        }
        QFile f(dir.filePath(name));
        // The files are left empty: the search goes by name and kind of entry, not by what is
        // inside.
        QVERIFY(f.open(QIODevice::WriteOnly));
    }
    QCOMPARE(Loading::transcriptionBeside(scan), found.isEmpty() ? QString() : dir.filePath(found));
    QCOMPARE(Loading::transcriptionBeside(QString()), QString());
}

// A scan with no remembered transcription, or one whose remembered transcription is gone: the
// dialog opens in the scan's folder on the transcription of the scan's name.
void TestLoading::dialogOnTheTranscriptionBeside() {
    Rig r;
    const QString scan = r.writeScan(QStringLiteral("1900D1-0012.jpg"));
    const QString transcription = r.copyData(QStringLiteral("1900D1-0012.SCA"));
    // The folder found beside the scan is expected without a closing slash, unlike the folders
    // that come from a record.
    const QString folder = QFileInfo(scan).absolutePath();
    r.s.history.records[1] = remembered("/s/", "1880B0123.jpg", "/t/", "1880B0123.SCA");

    QCOMPARE(r.load(FileKind::Scan, scan), scan);
    QCOMPARE(r.s.history.HistIndex, qint16(0));
    QCOMPARE(r.load(FileKind::Transcription, transcription), transcription);
    QCOMPARE(r.chooser.requests.last().folder, folder);
    QCOMPARE(r.chooser.requests.last().fileName, QString("1900D1-0012.SCA"));

    // The record now matches the scan but names a folder without the file. The scan is loaded
    // again because that is when the history is matched: the index becomes 4, and the dialog still
    // falls back to the scan's folder.
    r.s.history.records[4] = remembered("/s/", "1900D1-0012.jpg", "/gone/", "1900D1-0012.SCA");
    QCOMPARE(r.load(FileKind::Scan, scan), scan);
    QCOMPARE(r.s.history.HistIndex, qint16(4));
    QCOMPARE(r.load(FileKind::Transcription, transcription), transcription);
    QCOMPARE(r.chooser.requests.last().folder, folder);
    QCOMPARE(r.chooser.requests.last().fileName, QString("1900D1-0012.SCA"));
}

// A page-sized scan is taken once its top can be shown; the whole decode ends later, and a fault it
// finds then is told as one found at once, and ends the run.
void TestLoading::restOfTheScanDecodedLater_data() {
    QTest::addColumn<bool>("damagedFurtherDown");
    QTest::newRow("whole decoded") << false;
    QTest::newRow("damaged further down") << true;
}

void TestLoading::restOfTheScanDecodedLater() {
    QFETCH(bool, damagedFurtherDown);
    Rig r;
    const QString path = r.dir.filePath(QStringLiteral("page.jpg"));
    QImage page(1000, 5000, QImage::Format_Grayscale8); // above the size decoded whole at once
    page.fill(230);
    QVERIFY(page.save(path, "JPG"));
    // Starts with no permits, so the decoder below blocks until the test releases it, which makes
    // "still decoding" a certain state and not a matter of timing. It is shared because the
    // decoder, held by the view, outlives this variable.
    auto held = std::make_shared<QSemaphore>();
    // Opened however the test ends, before the view's end waits for its decode.
    const std::shared_ptr<void> opened(nullptr, [held](void *) { held->release(); });
    // Declared after the rig and so destroyed before it. A shared pointer runs its deleter even
    // for a null pointer, so a check that fails early still frees the decoder, and the view's end
    // cannot hang. After a normal run the extra permit goes unused.
    ScanView::Decoders decoders;
    decoders.whole = [held, damagedFurtherDown](const QString &p) {
        held->acquire();
        LoadedScan failed;
        failed.error = ScanError::Damaged;
        failed.errorText = QStringLiteral("Its data cannot be read.");
        return damagedFurtherDown ? failed : loadScan(p);
    };
    // Must come before the load, which starts the decode.
    r.view.setDecoders(decoders);
    const auto exit = [&r] { ++r.exits; };

    // The path comes back while the decoder is still held, so acceptance cannot have waited for
    // the whole picture. Its full width is known by then, though LoadComplete is still false.
    QCOMPARE(r.load(FileKind::Scan, path), path);
    QCOMPARE(r.view.ImageWidth(), qRound(1000 * r.view.twipsPerPixelX()));
    QVERIFY(!r.view.LoadComplete());
    QVERIFY(!Loading::ScanDecodeEnded(r.s, exit)); // still decoding: nothing to tell yet
    // Set up before the release, as a signal sent before the spy exists would be missed.
    QSignalSpy loaded(&r.view, &ScanView::loadFinished);
    held->release();
    QVERIFY(loaded.wait(10000));
    // True means that a fault was found and told, not just that decoding is over: a sound scan
    // gives false both before and after its end.
    QCOMPARE(Loading::ScanDecodeEnded(r.s, exit), damagedFurtherDown);
    if (damagedFurtherDown) {
        QCOMPARE(r.told(),
                 QStringList{QStringLiteral("Error -3 opening %1\rIts data cannot be read.").arg(path)});
        QCOMPARE(r.exits, 1);
        // The scan was accepted earlier, so the fault has to take its path back out of the model
        // as well as tell the message.
        QVERIFY(r.s.model.ScanFile.isEmpty());
        QVERIFY(!Loading::ScanDecodeEnded(r.s, exit)); // told once
    } else {
        QVERIFY(r.told().isEmpty());
        QCOMPARE(r.exits, 0);
        QCOMPARE(r.s.model.ScanFile, path);
    }
}

QTEST_MAIN(TestLoading)
#include "tst_loading.moc"
