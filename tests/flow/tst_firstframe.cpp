// The whole program on a page-sized scan shown before it is all decoded: the line finder answers only
// for the whole picture, and a fault found in the rest of the picture, after the window came up, is
// told and ends the run as one found at once would.

#include "AppRun.h"

#include "desktop/ScanView.h"
#include "platform/ScanLoader.h"

#include <QFile>
#include <QImage>
#include <QtEndian>

namespace {

// Rows of print on paper, large enough to be shown before it is all decoded.
QImage page(int w, int h) {
    QImage img(w, h, QImage::Format_Grayscale8);
    for (int y = 0; y < h; ++y) {
        uchar *line = img.scanLine(y);
        const bool text = (y % 60) > 20 && (y % 60) < 44;
        for (int x = 0; x < w; ++x)
            line[x] = uchar(text && (x % 700) < 600 && (x / 11 + y / 6) % 4 == 0 ? 25 : 235);
    }
    return img;
}

// An uncompressed grey TIFF with its directory ahead of its strips, cut after `kept` of its bytes: the
// header and the top strips are there, the rest of the picture is not.
QByteArray cutTiff(const QImage &grey, double kept) {
    const int w = grey.width(), h = grey.height(), rowsPerStrip = 16;
    const int strips = (h + rowsPerStrip - 1) / rowsPerStrip;
    QByteArray b("II*\0", 4);
    const auto put16 = [&b](quint16 v) {
        v = qToLittleEndian(v);
        b.append(reinterpret_cast<const char *>(&v), 2);
    };
    const auto put32 = [&b](quint32 v) {
        v = qToLittleEndian(v);
        b.append(reinterpret_cast<const char *>(&v), 4);
    };
    put32(8);
    const int entries = 9;
    const quint32 offsetsAt = 8 + 2 + entries * 12 + 4, countsAt = offsetsAt + 4 * strips,
                  dataAt = countsAt + 4 * strips;
    put16(entries);
    const auto entry = [&](quint16 tag, quint16 type, quint32 count, quint32 value) {
        put16(tag);
        put16(type);
        put32(count);
        if (type == 3 && count == 1) { // a SHORT is held in the first two of the four bytes
            put16(quint16(value));
            put16(0);
        } else {
            put32(value);
        }
    };
    entry(256, 4, 1, quint32(w));
    entry(257, 4, 1, quint32(h));
    entry(258, 3, 1, 8);
    entry(259, 3, 1, 1);
    entry(262, 3, 1, 1);
    entry(273, 4, quint32(strips), offsetsAt);
    entry(277, 3, 1, 1);
    entry(278, 4, 1, rowsPerStrip);
    entry(279, 4, quint32(strips), countsAt);
    put32(0);
    for (int s = 0; s < strips; ++s)
        put32(dataAt + quint32(s * rowsPerStrip * w));
    for (int s = 0; s < strips; ++s)
        put32(quint32(qMin(rowsPerStrip, h - s * rowsPerStrip) * w));
    for (int y = 0; y < h; ++y)
        b.append(reinterpret_cast<const char *>(grey.constScanLine(y)), w);
    return b.left(int(b.size() * kept));
}

// Watches the scan view from its creation: what the run held whenever the picture was only partly
// decoded.
struct ViewWatch : QObject {
    AppRun *run = nullptr;
    ScanView *view = nullptr;
    int partFrames = 0;        // frames painted before the whole picture was there
    bool foundEarly = false;   // the finder's answer there before the whole picture
    bool pictureEarly = false; // the picture handed out before it was whole
    bool eventFilter(QObject *o, QEvent *) override {
        if (!view)
            if (auto *v = qobject_cast<ScanView *>(o)) {
                view = v;
                connect(v, &ScanView::Painted, this, [this] {
                    if (view->LoadComplete())
                        return;
                    ++partFrames;
                    foundEarly = foundEarly || run->s().found.ready;
                    pictureEarly = pictureEarly || !view->image().isNull();
                });
            }
        return false;
    }
};

} // namespace

class TestFirstFrame : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void finderAnswersForTheWholePicture() {
        AppRun r;
        r.answerScanTypes({2, 1, true});
        r.prompt.fallback = [](const ScriptedPrompt::Asked &a) {
            return a.buttons == Prompt::Buttons::YesNo ? Prompt::Answer::Yes : Prompt::Answer::Ok;
        };
        const QImage picture = page(2500, 3500);
        const QString scan = r.dir.filePath(QStringLiteral("page.jpg"));
        QVERIFY(picture.save(scan, "JPG", 90));
        ViewWatch watch;
        watch.run = &r;
        qApp->installEventFilter(&watch);
        r.app->openFiles(scan, QStringLiteral(SCANPROOF_SAMPLES "/1866B3-0244.SCA"));
        QTRY_VERIFY(r.window() && r.window()->isVisible());
        QTRY_VERIFY_WITH_TIMEOUT(r.s().found.ready, 60000);
        qApp->removeEventFilter(&watch);
        QVERIFY(watch.view && watch.view->LoadComplete());
        QVERIFY(!watch.foundEarly);
        QVERIFY(!watch.pictureEarly);
        QCOMPARE(watch.view->image(), loadScan(scan).image);
        QVERIFY(r.prompt.asked.isEmpty() || !r.prompt.asked.first().text.contains(QLatin1String("Error")));
    }

    void faultInTheRestEndsTheRun() {
        AppRun r;
        r.answerScanTypes({2, 1, true});
        r.prompt.fallback = [](const ScriptedPrompt::Asked &a) {
            return a.buttons == Prompt::Buttons::YesNo ? Prompt::Answer::Yes : Prompt::Answer::Ok;
        };
        const QString scan = r.dir.filePath(QStringLiteral("cut.tif"));
        QFile f(scan);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(cutTiff(page(2500, 3500), 0.6));
        f.close();
        QCOMPARE(loadScan(scan).error, ScanError::Damaged);
        r.app->openFiles(scan, QStringLiteral(SCANPROOF_SAMPLES "/1866B3-0244.SCA"));
        QTRY_VERIFY_WITH_TIMEOUT(r.quit, 30000);
        QStringList told;
        for (const ScriptedPrompt::Asked &a : r.prompt.asked)
            told << a.text;
        QVERIFY2(told.filter(QStringLiteral("Error -3 opening ") + scan).size() == 1,
                 qPrintable(told.join(QLatin1String(" | "))));
        QVERIFY(r.s().model.ScanFile.isEmpty());
        QVERIFY(!r.s().found.ready);
    }
};

QTEST_MAIN(TestFirstFrame)
#include "tst_firstframe.moc"
