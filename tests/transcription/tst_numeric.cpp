/*
 * Checks number parsing and rounding in Numeric against tables of inputs. Qt Test pairs each slot
 * with the _data slot of the same name: the _data slot adds the rows, then the test slot runs once
 * per row and reads its columns back with QFETCH, by name and type. The parsing rows fix which
 * texts count as numbers and what they are worth; the rounding rows fix how a double becomes a
 * 16-bit or 32-bit integer.
 */
#include "transcription/Numeric.h"

#include <QtTest>
#include <limits>

class TestNumeric : public QObject {
    Q_OBJECT
private slots:
    void parse_data();
    void parse();
    void rounding_data();
    void rounding();
};

void TestNumeric::parse_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("numeric");
    QTest::addColumn<double>("value");
    QTest::newRow("integer") << "250" << true << 250.0;
    QTest::newRow("negative") << "-1" << true << -1.0;
    QTest::newRow("plus") << "+7" << true << 7.0;
    QTest::newRow("blanks around") << "  12 " << true << 12.0;
    QTest::newRow("leading point") << ".3" << true << 0.3;
    QTest::newRow("trailing point") << "5." << true << 5.0;
    QTest::newRow("exponent") << "-.5e+3" << true << -500.0;
    QTest::newRow("capital exponent") << "1E-2" << true << 0.01;
    // Underflow is accepted and gives 0, while overflow in the next row is refused.
    QTest::newRow("too small reads as zero") << "1e-400" << true << 0.0;
    QTest::newRow("too large") << "1e400" << false << 0.0;
    QTest::newRow("empty") << "" << false << 0.0;
    QTest::newRow("blank") << "   " << false << 0.0;
    QTest::newRow("sign only") << "-" << false << 0.0;
    QTest::newRow("point only") << "." << false << 0.0;
    QTest::newRow("exponent without digits") << "4e" << false << 0.0;
    QTest::newRow("exponent only") << "e5" << false << 0.0;
    QTest::newRow("inner blank") << "1 2" << false << 0.0;
    QTest::newRow("comma") << "1,5" << false << 0.0;
    QTest::newRow("hex") << "0x10" << false << 0.0;
    QTest::newRow("inf") << "inf" << false << 0.0;
    QTest::newRow("nan") << "nan" << false << 0.0;
    QTest::newRow("two signs") << "+-1" << false << 0.0;
    QTest::newRow("trailing letter") << "12d" << false << 0.0;
    // A decimal digit in Unicode, yet it must be refused.
    QTest::newRow("arabic-indic digit") << QString::fromUtf8("\u0661") << false << 0.0;
}

void TestNumeric::parse() {
    QFETCH(QString, text);
    QFETCH(bool, numeric);
    QFETCH(double, value);
    // No row expects -99, so it shows whether a refused text left the output alone: after "4e" v
    // must still be -99, after "250" it must be 250.
    double v = -99;
    QCOMPARE(Numeric::parse(text, v), numeric);
    QCOMPARE(v, numeric ? value : -99.0);
    QCOMPARE(Numeric::isNumeric(text), numeric);
}

void TestNumeric::rounding_data() {
    QTest::addColumn<double>("x");
    QTest::addColumn<int>("r16");
    QTest::addColumn<qint64>("r32");
    QTest::newRow("half down to even") << 2.5 << 2 << qint64(2);
    QTest::newRow("half up to even") << 3.5 << 4 << qint64(4);
    QTest::newRow("negative half") << -2.5 << -2 << qint64(-2);
    QTest::newRow("near") << 1.4999 << 1 << qint64(1);
    // 40000 is above 32767, so the 16-bit result stops at the limit while the 32-bit result keeps
    // the value.
    QTest::newRow("16-bit clamp") << 40000.0 << 32767 << qint64(40000);
    QTest::newRow("16-bit clamp low") << -40000.0 << -32768 << qint64(-40000);
    QTest::newRow("32-bit clamp") << 1e12 << 32767 << qint64(INT32_MAX);
    // Casting NaN straight to an integer is undefined in C++, so the expected 0 has to come from
    // explicit handling.
    QTest::newRow("nan") << std::numeric_limits<double>::quiet_NaN() << 0 << qint64(0);
    QTest::newRow("infinity") << std::numeric_limits<double>::infinity() << 32767 << qint64(INT32_MAX);
}

void TestNumeric::rounding() {
    QFETCH(double, x);
    QFETCH(int, r16);
    QFETCH(qint64, r32);
    QCOMPARE(int(Numeric::round16(x)), r16);
    QCOMPARE(qint64(Numeric::round32(x)), r32);
}

QTEST_GUILESS_MAIN(TestNumeric)
#include "tst_numeric.moc"
