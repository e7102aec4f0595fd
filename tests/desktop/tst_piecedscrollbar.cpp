#include "desktop/PiecedScrollBar.h"

#include <QApplication>
#include <QStyleFactory>
#include <QtTest>

// The scroll bar put together from its pieces is the style's own drawing, wherever the slider stands.
class TestPiecedScrollBar : public QObject {
    Q_OBJECT

    // A plain bar beside the pieced one, in the same window: the bar as the style draws it.
    struct Pair {
        QWidget window;
        PiecedScrollBar *bar;
        QScrollBar *plain;
        Pair(Qt::Orientation o, QStyle *style, QSize size) {
            bar = new PiecedScrollBar(o, &window);
            plain = new QScrollBar(o, &window);
            for (QScrollBar *b : {static_cast<QScrollBar *>(bar), plain}) {
                if (style)
                    b->setStyle(style);
                b->resize(size);
                b->setRange(0, 13000);
                b->setPageStep(1900);
                b->setValue(2600);
                b->setFocusPolicy(Qt::NoFocus); // as a scroll area's bars: neither drawn with the focus
            }
            // Away from the pointer, which would draw one of them hovered.
            bar->move(50, 50);
            plain->move(o == Qt::Horizontal ? QPoint(50, 90) : QPoint(90, 50));
            QCursor::setPos(0, 0);
            window.resize(1000, 800);
            window.show();
        }
        void set(int value) {
            bar->setValue(value);
            plain->setValue(value);
        }
        void setPageStep(int step) {
            bar->setPageStep(step);
            plain->setPageStep(step);
        }
        void resize(QSize size) {
            bar->resize(size);
            plain->resize(size);
        }
        bool same() const {
            return bar->grab().toImage().convertToFormat(QImage::Format_RGB32) ==
                   plain->grab().toImage().convertToFormat(QImage::Format_RGB32);
        }
    };

private slots:
    void piecesAreTheStylesDrawing_data() {
        QTest::addColumn<QString>("style");
        QTest::addColumn<int>("orientation");
        for (const QString &style : QStyleFactory::keys()) {
            QTest::addRow("%s, across", qPrintable(style)) << style << int(Qt::Horizontal);
            QTest::addRow("%s, down", qPrintable(style)) << style << int(Qt::Vertical);
        }
    }
    void piecesAreTheStylesDrawing() {
        QFETCH(QString, style);
        QFETCH(int, orientation);
        std::unique_ptr<QStyle> look(QStyleFactory::create(style));
        QVERIFY(look);
        Pair pair(Qt::Orientation(orientation), look.get(),
                  orientation == Qt::Horizontal ? QSize(900, 17) : QSize(17, 700));
        QVERIFY(QTest::qWaitForWindowExposed(&pair.window));
        QVERIFY(pair.same()); // the first paint is the style's own; the pieces are made after it
        QVERIFY(!pair.bar->paintedFromPieces());
        QTRY_VERIFY(!pair.bar->makingPieces()); // made a little after the first frame
        // Fusion's groove is opaque and the same along the bar: its pieces are used, and its own
        // drawings at the ends.
        int pieced = 0;
        for (const int value : {0, 1, 2600, 4800, 6501, 12999, 13000}) {
            pair.set(value);
            QVERIFY2(pair.same(), qPrintable(QString::number(value)));
            pieced += pair.bar->paintedFromPieces() ? 1 : 0;
        }
        if (style.compare(QLatin1String("Fusion"), Qt::CaseInsensitive) == 0)
            QVERIFY(pieced >= 5);
    }

    void anotherLookIsDrawnAfresh() {
        Pair pair(Qt::Horizontal, nullptr, QSize(900, 17));
        QVERIFY(QTest::qWaitForWindowExposed(&pair.window));
        QVERIFY(pair.same());
        QTRY_VERIFY(!pair.bar->makingPieces()); // made a little after the first frame
        pair.set(3000);
        QVERIFY(pair.same());
        QVERIFY(pair.bar->paintedFromPieces());
        // A longer slider (a new zoom) and a narrower bar (a new window size) are other looks.
        pair.setPageStep(4000);
        QVERIFY(pair.same());
        QVERIFY(!pair.bar->paintedFromPieces());
        QTRY_VERIFY(!pair.bar->makingPieces()); // made a little after the first frame
        pair.resize(QSize(600, 17));
        QVERIFY(pair.same());
        QVERIFY(!pair.bar->paintedFromPieces());
        QTRY_VERIFY(!pair.bar->makingPieces()); // made a little after the first frame
        pair.set(3100);
        QVERIFY(pair.same());
        QVERIFY(pair.bar->paintedFromPieces());
    }
};

QTEST_MAIN(TestPiecedScrollBar)
#include "tst_piecedscrollbar.moc"
