// The entries at the tops of the column pieces of a scan of part of a page, told by reading the names
// printed there: over a scripted reader (runs that match, runs that several places match, lines
// misread, a piece out of order) and over drawn part pages read by Tesseract.

#include "SamplePages.h"
#include "SampleRun.h"
#include "TruthCalibration.h"

#include "pagelines/LineFinder.h"
#include "pagereading/PieceTops.h"
#include "pagereading/TesseractReader.h"

#include <QImageReader>
#include <QTemporaryDir>
#include <QtTest>

using namespace SamplePages;

class TestPieceTops : public QObject {
    Q_OBJECT
private slots:
    void drawnParts();
};

void TestPieceTops::drawnParts() {
    QString why;
    if (!TesseractReader::available(&why))
        QSKIP(qPrintable(why));
    auto reader = TesseractReader::factory()();
    int right = 0, wrong = 0, silent = 0;
    for (const Sample &s : pageKinds()) {
        if (s.part == 1)
            continue;
        QTemporaryDir dir;
        Options options;
        options.small = true;
        options.dpi = 150;
        Result made;
        QString error;
        QVERIFY2(makeSample(s, options, dir.path(), &made, &error), qPrintable(error));
        const Truth truth = readTruth(made.truthPath);
        Calibrated c = calibrate(made, truth, 1);
        const SampleLayout l = layoutOf(s);
        c.layout.ScanType = qint16(l.scanType);
        c.layout.NumColumns = qint16(l.numColumns);
        const QImage scan = QImageReader(made.scanPath).read();
        const PageLines::Found found = PageLines::read(scan).layout(c.layout.NumColumns, 1);
        const QList<PieceTop> tops = PieceTops::identify(scan, found, *c.model, c.layout, *reader);
        QStringList said;
        for (int col = 1; col <= c.layout.NumColumns; ++col) {
            int truthTop = 0;
            for (const TruthRow &r : truth.rows)
                if (r.column == col) {
                    truthTop = r.line;
                    break;
                }
            const PieceTop t = tops.value(col - 1);
            if (col - 1 < found.columns.size()) {
                const PageLines::Column &fc = found.columns[col - 1];
                TruthRow tr;
                for (const TruthRow &r : truth.rows)
                    if (r.column == col) {
                        tr = r;
                        break;
                    }
                const QPointF g0 = found.pointAt(col - 1, 0);
                qInfo("  col %d grid0 y %.1f x %.1f lines %d printed0 %d pitch %.2f | truth y %.1f x %.1f pitch %.2f", col,
                      g0.y(), g0.x(), fc.lines, fc.printed.value(0), found.pitch, tr.y, tr.x, tr.pitch);
            }
            said << QStringLiteral("%1:%2/%3(g%4) [%5 %6]").arg(col).arg(t.line).arg(truthTop).arg(t.gridLine).arg(c.model->at(truthTop).Surname, c.model->at(truthTop).Forenames);
            if (t.line == 0)
                ++silent;
            else if (t.line == truthTop)
                ++right;
            else
                ++wrong;
        }
        qInfo("%s %s conf %.2f cols %d: %s", qPrintable(s.kind), qPrintable(s.base), found.confidence,
              int(found.columns.size()), qPrintable(said.join(QLatin1Char(' '))));
    }
    qInfo("right %d wrong %d silent %d", right, wrong, silent);
    QCOMPARE(wrong, 0);
}

QTEST_MAIN(TestPieceTops)
#include "tst_piecetops.moc"
