/*
 * Tests how the settings and the scans checked recently travel between the program's state and its
 * settings file. Texts go into a SettingsStore, sync writes them out, and a second store on the
 * same path reads them back, so what a test sees has really been through the file. On top of that,
 * GetDefaults turns the store's texts into GlobalSettings and a History, and SaveDefaults does the
 * reverse, with the newest scan moving to the front. Section ScanN belongs to records[N + 1], so
 * Scan0 is record 1 and Scan9 record 10. Stores are closed by a block's end wherever the file is
 * read next, and process-wide limits and the locale are put back before the checks that follow.
 */
#include "flow/SaveRun.h"
#include "platform/ScriptedPrompt.h"
#include "settings/RestoreDefaults.h"
#include "settings/ScanHistory.h"
#include "settings/Settings.h"
#include "settings/SettingsStore.h"
#include "state/RunState.h"

#include <QSettings>
#include <QtTest>

#ifdef Q_OS_LINUX
#include <csignal>
#include <sys/resource.h>
#endif

namespace {

const QSize BigScreen(28800, 16200); // 1920 x 1080 pixels at 15 twips each

// The file is closed, and so flushed, when f goes at the end, which lets a store opened next read
// all of it. A failing QVERIFY marks the test as failed but returns from this helper alone; the
// test that called it runs on.
void writeFile(const QString &path, const QByteArray &bytes) {
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// A file that is missing or cannot be opened gives the same empty result as an empty one. QVERIFY
// cannot be used here, because it returns without a value.
QByteArray readFile(const QString &path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A fully used record with values that the store's number format writes exactly.
ScanRecord sampleRecord(int n) {
    // The values depend on n, so that two records mixed up show as a difference. For n = 2: image
    // 1872B0002.jpg, 3 columns, type 22, RecNo 102. For n from 1 to 10 they stay inside the limits
    // GetDefaults checks, such as contrast 20 to 200 and font size 9 to 18; a value outside would
    // come back as its default and break the round trip.
    ScanRecord r;
    r.ImgFile = QStringLiteral("18%1B%2.jpg").arg(70 + n).arg(n, 4, 10, QLatin1Char('0'));
    r.SCAFile = QStringLiteral("18%1B%2.SCA").arg(70 + n).arg(n, 4, 10, QLatin1Char('0'));
    r.ImgFileDir = QStringLiteral("/scans/batch %1/").arg(n);
    // The comma in the folder name makes the store put the value in quotes when it writes it.
    r.SCAFileDir = QStringLiteral("/home/u/typed, %1/").arg(n);
    r.NumColumns = qint16(1 + n % 6);
    r.ScanType = qint16(n % 2 ? 41 : 22);
    r.RecNo = qint16(100 + n);
    r.LastChecked = QStringLiteral("0%1 Mar 2022 14:07").arg(n % 10);
    for (int c = 1; c <= 6; ++c) {
        r.Top[c] = c <= r.NumColumns ? 1000 * c + n : -1;
        r.Left[c] = c <= r.NumColumns ? 2000 * c - n : -1;
        r.First[c] = c <= r.NumColumns ? 20 * (c - 1) + 1 : -1;
    }
    r.LineIncrTop = 180.25f + float(n);
    // Halves and quarters are exact in a binary fraction, so the text written for them loses
    // nothing.
    r.LineIncrLeft = -0.5f * float(n);
    r.FrameFontSize = qint16(8 + n);
    r.BoxPerCent = 0.3f;
    r.Scale = 62.5f + float(n);
    r.Display.Negative = n % 2 != 0;
    r.Display.Adjust.brightness = qint16(5 * n - 25);
    r.Display.Adjust.contrast = qint16(20 * n);
    r.Display.Adjust.gamma = qint16(60 + 10 * n);
    r.Display.Adjust.autoLevels = n % 2 == 0;
    r.Display.AntiAlias = true;
    r.Display.Smoothing = false;
    r.SurnameOwnLine = n % 3 == 0;
    return r;
}

// A QCOMPARE that fails here returns from this helper and not from the test, so callers look at
// QTest::currentTestFailed() afterwards. Flagged and FirstEntry are not compared; a test that
// cares about them has to do so itself, as twoWindowsKeepBothScans does for the flags.
void compareRecords(const ScanRecord &a, const ScanRecord &b) {
    QCOMPARE(a.ImgFile, b.ImgFile);
    QCOMPARE(a.SCAFile, b.SCAFile);
    QCOMPARE(a.ImgFileDir, b.ImgFileDir);
    QCOMPARE(a.SCAFileDir, b.SCAFileDir);
    QCOMPARE(a.NumColumns, b.NumColumns);
    QCOMPARE(a.ScanType, b.ScanType);
    QCOMPARE(a.RecNo, b.RecNo);
    QCOMPARE(a.LastChecked, b.LastChecked);
    for (int c = 1; c <= 6; ++c) {
        QCOMPARE(a.Top[c], b.Top[c]);
        QCOMPARE(a.Left[c], b.Left[c]);
        QCOMPARE(a.First[c], b.First[c]);
    }
    QCOMPARE(a.LineIncrTop, b.LineIncrTop);
    QCOMPARE(a.LineIncrLeft, b.LineIncrLeft);
    QCOMPARE(a.FrameFontSize, b.FrameFontSize);
    QCOMPARE(a.BoxPerCent, b.BoxPerCent);
    QCOMPARE(a.Scale, b.Scale);
    QCOMPARE(a.Display.Negative, b.Display.Negative);
    QCOMPARE(a.Display.Adjust.brightness, b.Display.Adjust.brightness);
    QCOMPARE(a.Display.Adjust.contrast, b.Display.Adjust.contrast);
    QCOMPARE(a.Display.Adjust.gamma, b.Display.Adjust.gamma);
    QCOMPARE(a.Display.Adjust.autoLevels, b.Display.Adjust.autoLevels);
    QCOMPARE(a.Display.AntiAlias, b.Display.AntiAlias);
    QCOMPARE(a.Display.Smoothing, b.Display.Smoothing);
    // Compares the optional values whole: one that is not set equals another that is not set, and
    // differs from one set to false.
    QVERIFY(a.SurnameOwnLine == b.SurnameOwnLine);
}

// One field of a record by the name of its store key, as a number.
double fieldOf(const ScanRecord &r, const QString &key) {
    // A new key in scanKeyLimits_data needs a line here as well. The columns are covered by one
    // key for each kind of value: the top of column 2, the first line of column 3 and the left of
    // column 6.
    if (key == QLatin1String("NumColumns"))
        return r.NumColumns;
    if (key == QLatin1String("ScanType"))
        return r.ScanType;
    if (key == QLatin1String("RecNo"))
        return r.RecNo;
    if (key == QLatin1String("LineIncrTop"))
        return r.LineIncrTop;
    if (key == QLatin1String("LineIncrLeft"))
        return r.LineIncrLeft;
    if (key == QLatin1String("FrameFontSize"))
        return r.FrameFontSize;
    if (key == QLatin1String("BoxPerCent"))
        return r.BoxPerCent;
    if (key == QLatin1String("Scale"))
        return r.Scale;
    if (key == QLatin1String("Brightness"))
        return r.Display.Adjust.brightness;
    if (key == QLatin1String("Contrast"))
        return r.Display.Adjust.contrast;
    if (key == QLatin1String("Gamma"))
        return r.Display.Adjust.gamma;
    if (key == QLatin1String("Col2Top"))
        return r.Top[2];
    if (key == QLatin1String("Col3First"))
        return r.First[3];
    if (key == QLatin1String("Col6Left"))
        return r.Left[6];
    // NaN equals no expected number, so a row whose key is not listed above fails instead of
    // passing by chance.
    return qQNaN();
}

// A yes-or-no field by the name of its store key: 1 yes, 0 no, -1 nothing recorded.
int yesNoOf(const GlobalSettings &g, const ScanRecord &r, const QString &key) {
    // A bool becomes 1 or 0, so that one int column in the test table can also hold -1 for a value
    // not recorded.
    const auto of = [](bool b) { return b ? 1 : 0; };
    if (key == QLatin1String("ShowRptSurnames"))
        return of(g.ShowRptSurnames);
    if (key == QLatin1String("Magnifier"))
        return of(g.Magnifier);
    if (key == QLatin1String("AntiAlias"))
        return of(r.Display.AntiAlias);
    if (key == QLatin1String("Negative"))
        return of(r.Display.Negative);
    if (key == QLatin1String("Smoothing"))
        return of(r.Display.Smoothing);
    if (key == QLatin1String("AutoLevels"))
        return of(r.Display.Adjust.autoLevels);
    if (key == QLatin1String("SurnameOwnLine"))
        return r.SurnameOwnLine ? of(*r.SurnameOwnLine) : -1;
    // No row expects -2, so a key not listed above makes its row fail.
    return -2;
}

} // namespace

// Qt Test runs the private slots in the order they are declared, and feeds a slot from the one of
// the same name with _data added. The members under plain private are not slots and are not run as
// tests.
class TestSettings : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();

    void validateDefault_data();
    void validateDefault();
    void formatSingle_data();
    void formatSingle();

    void storeMissingKeysAndProbe();
    void storeKeepsTexts_data();
    void storeKeepsTexts();
    void storeReadsFileOfQSettings();
    void storeDeletes();
    void defaultStoreFollowsXdgConfigHome();
    void syncReportsNewFileThatCannotBeMade();
    void syncReportsFullDisk();
    void syncReportsFolderThatCannotBeMade();
    void damagedFileIsKeptAndToldOnce_data();
    void damagedFileIsKeptAndToldOnce();

    void firstRun();
    void windowPlacement_data();
    void windowPlacement();
    void scanKeyLimits_data();
    void scanKeyLimits();
    void sectionWithEmptyImageIsSkipped();
    void yesNoTexts_data();
    void yesNoTexts();
    void skipOpenScreenSavedOnItsOwn();
    void layoutCheck_data();
    void layoutCheck();

    void calibIncompleteWritesNothing();
    void noScanWritesGlobalOnly();
    void savedTextsAndOrder();
    void surnameOwnLineOnlyWhenSet();
    void roundTripOfTenRecords();
    void eleventhScanDropsOldest();
    void unusedSectionsAreDeleted();
    void twoWindowsKeepBothScans_data();
    void twoWindowsKeepBothScans();
    void unknownKeysAreNotWrittenBack();
    void recordFromState();
    void saveFromState();
    void restoreDefaults_data();
    void restoreDefaults();
    void restoreDefaultsOnEmptyStoreAsksNothing();

private:
    // Valid once init() has made the folder. The file itself is not created, so a test that needs
    // one writes it first.
    QString storePath() const { return m_dir->filePath(QStringLiteral("Scanproof.conf")); }
    QTemporaryDir m_config; // XDG_CONFIG_HOME, so that the user's own store is never touched
    // Replaced before each test and each data row, so no settings file, copy or leftover passes
    // from one to the next.
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestSettings::initTestCase() {
    QVERIFY(m_config.isValid());
    // Has to happen before a SettingsStore is made without a path, since that one places its file
    // by this variable. encodeName gives the path in the bytes the file system uses.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_config.path()));
}

void TestSettings::init() {
    // Qt Test calls init() before each data row too, not just once for a test. Assigning the new
    // folder destroys the previous one, which deletes it with its contents.
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

// The limits belong to the range, and a value outside it gives the default, not the nearest limit:
// 7 in 1 to 6 with default 2 gives 2, not 6. The default differs from the expected value in the
// rows where the text should be accepted, apart from those where both would still tell the cases
// apart.
void TestSettings::validateDefault_data() {
    QTest::addColumn<QString>("value");
    QTest::addColumn<float>("minV");
    QTest::addColumn<float>("maxV");
    QTest::addColumn<float>("defV");
    QTest::addColumn<float>("expected");
    QTest::newRow("in range") << "5" << 1.f << 6.f << 1.f << 5.f;
    QTest::newRow("blanks around") << "  3 " << 1.f << 6.f << 1.f << 3.f;
    QTest::newRow("low end") << "1" << 1.f << 6.f << 2.f << 1.f;
    QTest::newRow("high end") << "6" << 1.f << 6.f << 2.f << 6.f;
    QTest::newRow("above") << "7" << 1.f << 6.f << 2.f << 2.f;
    QTest::newRow("below") << "0" << 1.f << 6.f << 2.f << 2.f;
    QTest::newRow("text") << "abc" << 1.f << 6.f << 2.f << 2.f;
    QTest::newRow("empty") << "" << 1.f << 6.f << 2.f << 2.f;
    QTest::newRow("number then text") << "4x" << 1.f << 6.f << 2.f << 2.f;
    // A decimal comma is refused whatever the user's language, since the file is written with a
    // point.
    QTest::newRow("comma decimal") << "1,5" << 0.f << 6.f << 2.f << 2.f;
    QTest::newRow("hex") << "0x4" << 0.f << 6.f << 2.f << 2.f;
    QTest::newRow("inner blank") << "1 2" << 0.f << 99.f << 2.f << 2.f;
    QTest::newRow("sign") << "-1" << -1.f << 100000.f << 0.f << -1.f;
    QTest::newRow("plus sign") << "+2" << 0.f << 6.f << 1.f << 2.f;
    QTest::newRow("no leading zero") << ".5" << .1f << 1.f << .3f << .5f;
    QTest::newRow("point only after") << "1." << 0.f << 6.f << 2.f << 1.f;
    QTest::newRow("exponent") << "1.5E2" << 0.f << 9999.f << 100.f << 150.f;
    QTest::newRow("bare exponent") << "1e" << 0.f << 9999.f << 100.f << 100.f;
    // The text has to be rounded to a single before it is compared. As a double, 0.1 is a little
    // less than .1f, which is about 0.1000000015, so it would count as below the minimum and give
    // .3.
    QTest::newRow("lowest accepted single") << "0.1" << .1f << 1.f << .3f << .1f;
    QTest::newRow("rounded to single") << "0.30000001" << 0.f << 1.f << 9.f << .3f;
    // 16777217 is 2 to the power of 24 plus 1, which a single cannot hold; it becomes 16777216.
    QTest::newRow("rounded to single, large") << "16777217" << 0.f << 1e8f << 9.f << 16777216.f;
    // The largest single is about 3.4e38, so 1e39 has no value as one and the default 7 is taken.
    QTest::newRow("beyond single range") << "1e39" << -3e38f << 3e38f << 7.f << 7.f;
}

void TestSettings::validateDefault() {
    QFETCH(QString, value);
    QFETCH(float, minV);
    QFETCH(float, maxV);
    QFETCH(float, defV);
    QTEST(ValidateDefault(value, minV, maxV, defV), "expected");
}

// The format keeps at most seven significant digits, leaves out the zero before the point, and
// drops the sign of a negative zero. So a third is written as .3333333 and -0.5 as -.5, texts that
// ValidateDefault has to accept on the way back.
void TestSettings::formatSingle_data() {
    QTest::addColumn<float>("value");
    QTest::addColumn<QString>("text");
    QTest::newRow("zero") << 0.f << "0";
    QTest::newRow("negative zero") << -0.f << "0";
    QTest::newRow("fraction") << .3f << ".3";
    QTest::newRow("negative fraction") << -.5f << "-.5";
    QTest::newRow("minus one") << -1.f << "-1";
    QTest::newRow("one") << 1.f << "1";
    QTest::newRow("whole") << 250.f << "250";
    QTest::newRow("half") << 12.5f << "12.5";
    QTest::newRow("seven digits") << 1234.567f << "1234.567";
    QTest::newRow("a third") << 1.f / 3 << ".3333333";
    QTest::newRow("cut to seven digits") << 37.333333f << "37.33333";
    QTest::newRow("rounded up") << 99.999999f << "100";
    QTest::newRow("small") << -.001f << "-.001";
    QTest::newRow("large whole") << 100000.f << "100000";
    // Too many digits before the point for the seven kept, so the number goes over to an exponent,
    // which ValidateDefault reads as well.
    QTest::newRow("very large") << 123456789.f << "1.234568e+08";
}

// 42 works as a signal here: no row holds it, and the range of -1e30 to 1e30 takes in the whole
// table, so getting 42 back means the text was not understood as a number.
void TestSettings::formatSingle() {
    QFETCH(float, value);
    QFETCH(QString, text);
    QCOMPARE(FormatSingle(value), text);
    // Whatever is written reads back as a number.
    QVERIFY(ValidateDefault(text, -1e30f, 1e30f, 42.f) != 42.f);
}

void TestSettings::storeMissingKeysAndProbe() {
    SettingsStore store(storePath());
    // The third argument comes back when the key is missing. "---" is a text nobody stores, which
    // tells a missing key from an empty one further down.
    QCOMPARE(store.GetSetting("Global", "Version", "---"), QString("---"));
    QVERIFY(!store.exists("Global", "Version"));
    // Reading and probing leave nothing to be written; the check has to come before the first
    // SaveSetting.
    QVERIFY(!store.pending());
    store.SaveSetting("Global", "Version", "");
    QVERIFY(store.exists("Global", "Version")); // an empty value exists
    // Empty, not "---": the default stands in for a missing key, not for an empty value.
    QCOMPARE(store.GetSetting("Global", "Version", "---"), QString());
    QVERIFY(!store.exists("global", "Version")); // names match exactly
    QVERIFY(!store.exists("Global", "version"));
    QVERIFY(!store.exists("Scan0", "Version"));
}

// Texts that mean something else in an INI file unless they are quoted or escaped: a comma
// separates a list, a semicolon starts a comment, blanks at the ends are trimmed.
void TestSettings::storeKeepsTexts_data() {
    QTest::addColumn<QString>("text");
    QTest::newRow("folder with blank") << "/home/u/my scans/";
    QTest::newRow("comma") << "/home/u/a, b/";
    QTest::newRow("semicolon") << "semi;colon";
    QTest::newRow("quote") << "say \"hi\"";
    QTest::newRow("backslash") << "C:\\scans\\";
    QTest::newRow("equals") << "x=y";
    // QSettings takes a value starting with @Variant( for a serialized one, so a plain text that
    // looks like this has to be escaped to stay a text.
    QTest::newRow("at") << "@Variant(1)";
    QTest::newRow("hash") << "#not a comment";
    QTest::newRow("blanks around") << "  padded  ";
    QTest::newRow("line breaks") << "a\nb\rc\td";
    // A control character is written as a hexadecimal escape, and a, b and c are hexadecimal
    // digits too. Written as they stand after it, they would be read as part of the escape's
    // number.
    QTest::newRow("control then hex letters") << QString("x") + QChar(1) + "abc";
    QTest::newRow("accents") << QString::fromUtf8("Ménière Åsa");
    QTest::newRow("other scripts") << QString::fromUtf8("漢字 😀");
    QTest::newRow("bullet") << QString(QChar(0x2022));
    QTest::newRow("empty") << "";
}

void TestSettings::storeKeepsTexts() {
    QFETCH(QString, text);
    {
        // The block ends the first store before the second one opens, so the text checked below
        // comes from the file and not from memory.
        SettingsStore store(storePath());
        store.SaveSetting("Scan0", "ImgFileDir", text);
        QString error;
        QVERIFY2(store.sync(error), qPrintable(error));
    }
    SettingsStore again(storePath());
    // "*" would show that the key is missing; the row with the empty text depends on this, as an
    // empty default would hide the loss.
    QCOMPARE(again.GetSetting("Scan0", "ImgFileDir", "*"), text);
    // The file stays one that QSettings itself reads the same way.
    QSettings ini(storePath(), QSettings::IniFormat);
    QCOMPARE(ini.value("Scan0/ImgFileDir").toString(), text);
}

void TestSettings::storeReadsFileOfQSettings() {
    {
        // QSettings writes its file at the latest when it is destroyed, so the block has to end
        // before the file is opened for appending.
        QSettings ini(storePath(), QSettings::IniFormat);
        ini.setValue("Global/FormTop", "500");
        ini.setValue("Scan3/ImgFileDir", "/a, b/");
    }
    QFile f(storePath());
    QVERIFY(f.open(QIODevice::Append));
    f.write("\n[Scan4]\nSCAFile=x, y\n"); // edited by hand: an unquoted comma
    // Without the close the appended lines could still sit in the buffer when the store reads the
    // file.
    f.close();
    SettingsStore store(storePath());
    QCOMPARE(store.GetSetting("Global", "FormTop", ""), QString("500"));
    QCOMPARE(store.GetSetting("Scan3", "ImgFileDir", ""), QString("/a, b/"));
    // QSettings reads an unquoted comma as a list of two, and such a list turned into one string
    // is empty. The store has to give the text back whole.
    QCOMPARE(store.GetSetting("Scan4", "SCAFile", ""), QString("x, y"));
}

void TestSettings::storeDeletes() {
    QString error;
    {
        SettingsStore store(storePath());
        store.SaveSetting("Global", "Version", "1");
        store.SaveSetting("Scan0", "ImgFile", "a.jpg");
        store.SaveSetting("Scan1", "ImgFile", "b.jpg");
        // The number of arguments sets the reach: a section and a key remove one value, a section
        // alone removes all of it, and no argument at all empties the store, as in the next block.
        store.DeleteSetting("Scan0");
        store.DeleteSetting("Scan7"); // not there: no harm
        store.DeleteSetting("Scan1", "Nothing");
        QVERIFY(store.sync(error));
    }
    {
        // A new store on the same path shows that the deletions reached the file and not just the
        // first store's memory.
        SettingsStore store(storePath());
        QVERIFY(!store.exists("Scan0", "ImgFile"));
        QCOMPARE(store.GetSetting("Scan1", "ImgFile", ""), QString("b.jpg"));
        store.DeleteSetting();
        QVERIFY(store.sync(error));
    }
    SettingsStore store(storePath());
    QVERIFY(!store.exists("Global", "Version"));
    QVERIFY(!store.exists("Scan1", "ImgFile"));
}

void TestSettings::defaultStoreFollowsXdgConfigHome() {
    const QString expected = m_config.filePath("Scanproof/Scanproof.conf");
    {
        SettingsStore store;
        QCOMPARE(store.fileName(), expected);
        store.SaveSetting("Global", "SkipOpenScreen", "Y");
        QString error;
        QVERIFY2(store.sync(error), qPrintable(error)); // makes the folder
    }
    QVERIFY(QFileInfo::exists(expected));
    SettingsStore store;
    QCOMPARE(store.GetSetting("Global", "SkipOpenScreen", "N"), QString("Y"));
    // This file lies in the folder of m_config, which lasts for the whole run, so it is not
    // cleared away by init() and has to be removed here.
    QVERIFY(QFile::remove(expected));
}

void TestSettings::syncReportsNewFileThatCannotBeMade() {
#ifdef Q_OS_LINUX
    // No file can be opened at all while the limit of open files is 0: the new contents find no
    // place, as in a folder that cannot be written, and that holds for root too.
    writeFile(storePath(), "[Global]\nVersion=old\n");
    SettingsStore store(storePath());
    // The change is made before the limit is set, so sync is the one step that meets it.
    store.SaveSetting("Global", "Version", "new");
    rlimit saved{};
    getrlimit(RLIMIT_NOFILE, &saved);
    rlimit none = saved;
    // Lowers the soft limit and leaves the hard one, because a process without root rights can
    // raise its soft limit again but not its hard one.
    none.rlim_cur = 0;
    setrlimit(RLIMIT_NOFILE, &none);
    QString error;
    const bool synced = store.sync(error);
    // Put back before the first check. A QVERIFY that fails returns from the test, which would
    // leave the rest of the run unable to open a file, and readFile below has to open one too.
    setrlimit(RLIMIT_NOFILE, &saved);
    QVERIFY(!synced);
    QVERIFY(error.contains(storePath()));
    QVERIFY(store.pending()); // still to be written
    QCOMPARE(readFile(storePath()), QByteArray("[Global]\nVersion=old\n"));
    // The failed sync kept the change, so the same call succeeds now without SaveSetting being
    // called again.
    QVERIFY2(store.sync(error), qPrintable(error));
    QCOMPARE(readFile(storePath()), QByteArray("[Global]\nVersion=new\n"));
#else
    QSKIP("needs a limit of open files");
#endif
}

void TestSettings::syncReportsFullDisk() {
#ifdef Q_OS_LINUX
    // A file size limit makes the write fail part way, as a full disk does, even for root.
    writeFile(storePath(), "[Global]\nVersion=old\n");
    SettingsStore store(storePath());
    // 300 settings of more than 20 bytes a line make over 6000 bytes, far beyond the 512 allowed
    // below, so the write is sure to be stopped part way.
    for (int k = 0; k < 10; ++k)
        for (int i = 0; i < 30; ++i)
            store.SaveSetting(QStringLiteral("Scan%1").arg(k), QStringLiteral("Key%1").arg(i),
                              "some text to fill");
    // Going over the file size limit raises SIGXFSZ, which ends the process by default. Ignored,
    // it lets the write fail with EFBIG instead, an error that sync can report.
    auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit saved{};
    getrlimit(RLIMIT_FSIZE, &saved);
    rlimit small = saved;
    small.rlim_cur = 512;
    setrlimit(RLIMIT_FSIZE, &small);
    QString error;
    const bool synced = store.sync(error);
    // Limit and signal handler belong to the whole process, so both are put back before a check
    // can leave the test.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);
    QVERIFY(!synced);
    QVERIFY(!error.isEmpty());
    QCOMPARE(readFile(storePath()), QByteArray("[Global]\nVersion=old\n"));
    // No half-written file may stay beside the old one. Hidden files are listed too, since a
    // temporary file can have a name that starts with a dot.
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files | QDir::Hidden), QStringList{"Scanproof.conf"});
    // Once there is room again the pending changes are written.
    QVERIFY2(store.sync(error), qPrintable(error));
    // Scan9/Key29 is the last setting filled in above, read here through a new store and so from
    // the file.
    QCOMPARE(SettingsStore(storePath()).GetSetting("Scan9", "Key29", ""), QString("some text to fill"));
#else
    QSKIP("needs a file size limit");
#endif
}

void TestSettings::syncReportsFolderThatCannotBeMade() {
    // The store's path leads through this plain file as if it were a folder, so making the folder
    // fails with ENOTDIR, for root as well.
    writeFile(m_dir->filePath("plain"), "a file, not a folder");
    SettingsStore store(m_dir->filePath("plain/Scanproof/Scanproof.conf"));
    store.SaveSetting("Global", "Version", "1");
    QString error;
    QVERIFY(!store.sync(error));
    // The message says why: a file stands where the folder should be made.
    QVERIFY2(error.contains(qt_error_string(ENOTDIR)), qPrintable(error));
    // That is the general text Qt gives when no cause was recorded, and it would tell the user
    // nothing.
    QVERIFY(!error.contains("Unknown error"));
    // SaveDefaults hands the same error on.
    History h;
    // wrote and error have to be read together. Here the save went ahead and failed: wrote is true
    // and error holds the reason. A save that is skipped gives wrote false and an empty error, as
    // in calibIncompleteWritesNothing.
    const SaveResult r = SaveDefaults(store, false, GlobalSettings(), "1", "", ScanRecord(), h);
    QVERIFY(r.wrote);
    QVERIFY(!r.error.isEmpty());
}

void TestSettings::damagedFileIsKeptAndToldOnce_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("damaged");
    // Version and RegVersion=B are there to keep the message about a different layout away, which
    // would otherwise be counted as the message about damage. TextBoxColour=4 differs from the
    // default 1 and so shows that the readable part was used.
    const QByteArray good = "[Global]\nVersion=0.1.0\nRegVersion=B\nTextBoxColour=4\n";
    QTest::newRow("good") << good << false;
    QTest::newRow("NUL bytes") << good + QByteArray(40, '\0') << true;
    QTest::newRow("garbage bytes") << good + QByteArray("\xff\xfe\x80\x81 garbage\n") << true;
}

void TestSettings::damagedFileIsKeptAndToldOnce() {
    QFETCH(QByteArray, bytes);
    QFETCH(bool, damaged);
    writeFile(storePath(), bytes);
    // Nothing is saved between the two runs, so both meet the same bytes. Run 1 tells the user and
    // leaves the copy; run 2 finds the same damage and says nothing.
    for (int run = 1; run <= 2; ++run) {
        SettingsStore store(storePath());
        ScriptedPrompt prompt;
        GlobalSettings g;
        History h;
        GetDefaults(store, BigScreen, prompt, g, h);
        // What could be read is used.
        QCOMPARE(g.TextBoxColour, qint16(4));
        const bool told = !prompt.asked.isEmpty();
        // For a damaged file told has to be true in run 1 and false in run 2; for the good file it
        // is false both times.
        QCOMPARE(told, damaged && run == 1); // the same damaged file is told of once
        if (told) {
            QVERIFY(prompt.asked[0].text.contains(storePath() + ".damaged"));
            QCOMPARE(prompt.asked[0].buttons, Prompt::Buttons::Ok);
        }
    }
    QCOMPARE(QFileInfo::exists(storePath() + ".damaged"), damaged);
    if (damaged)
        QCOMPARE(readFile(storePath() + ".damaged"), bytes);
    QCOMPARE(readFile(storePath()), bytes); // reading never changes the file
}

void TestSettings::firstRun() {
    SettingsStore store(storePath());
    ScriptedPrompt prompt;
    GlobalSettings g;
    // Set to something other than the default, so that the 1 checked below proves GetDefaults
    // writes the field and does not just leave it alone.
    g.TextBoxColour = 5;
    History h;
    GetDefaults(store, BigScreen, prompt, g, h);
    QVERIFY(prompt.asked.isEmpty());
    QCOMPARE(g.TextBoxColour, qint16(1));
    QVERIFY(!g.ShowRptSurnames);
    QVERIFY(!g.Magnifier);
    // Twips, 15 to a pixel: 12000 is a height of 800 pixels. BigScreen has room for the default
    // size, so it is not reduced.
    QCOMPARE(g.FormHeight, qint16(12000));
    QCOMPARE(g.FormWidth, qint16(14200));
    QCOMPARE(g.FormTop, qint16(100));
    QCOMPARE(g.FormLeft, qint16(100));
    // Slots 1 to 10 stand for Scan0 to Scan9. Slot 0 has no section of its own and has to stay
    // unused as well.
    for (int k = 0; k <= 10; ++k)
        QVERIFY(!h.records[k].used());
    QVERIFY(!QFileInfo::exists(storePath())); // reading writes nothing
}

// A missing key and a bad one are treated differently for the position: a missing top or left
// gives 100, while one that is unreadable or out of range centres the window on the screen.
void TestSettings::windowPlacement_data() {
    QTest::addColumn<QSize>("screen");
    QTest::addColumn<QStringList>("stored");  // key, value, key, value ...
    QTest::addColumn<QList<int>>("expected"); // height, width, top, left
    // Both default sizes still fit: the height of 12000 is exactly the screen's 12600 less 600.
    QTest::newRow("smallest screen for defaults")
        << QSize(15200, 12600) << QStringList() << QList<int>{12000, 14200, 100, 100};
    // The default height of 12000 does not fit, so the screen's 11520 less 600 is used, which is
    // 10920.
    QTest::newRow("low screen, missing height")
        << QSize(28800, 11520) << QStringList() << QList<int>{10920, 14200, 100, 100};
    QTest::newRow("low screen, height too big")
        << QSize(28800, 11520) << QStringList{"FormHeight", "11000"} << QList<int>{10920, 14200, 100, 100};
    // An unreadable top is centred with the height already reduced: (11520 - 10920) / 2 = 300. The
    // height therefore has to be settled before the top.
    QTest::newRow("low screen, unreadable top")
        << QSize(28800, 11520) << QStringList{"FormTop", "abc"} << QList<int>{10920, 14200, 300, 100};
    // The same for the width: 12000 - 600 = 11400, and the left is (12000 - 11400) / 2 = 300.
    QTest::newRow("narrow screen") << QSize(12000, 16200) << QStringList{"FormLeft", "x"}
                                   << QList<int>{12000, 11400, 100, 300};
    QTest::newRow("stored values kept")
        << BigScreen
        << QStringList{"FormHeight", "9000", "FormWidth", "10000", "FormTop", "500", "FormLeft", "600"}
        << QList<int>{9000, 10000, 500, 600};
    // Values right on their limits are kept: the width may reach the screen's 28800 less 200, and
    // the left 28800 less 1000.
    QTest::newRow("limits kept") << BigScreen << QStringList{"FormHeight", "6000", "FormWidth", "28600",
                                                             "FormTop",    "10",   "FormLeft",  "27800"}
                                 << QList<int>{6000, 28600, 10, 27800};
    // One step further and all four are replaced: the sizes by their defaults, the position by the
    // centre for those sizes, (16200 - 12000) / 2 = 2100 and (28800 - 14200) / 2 = 7300.
    QTest::newRow("just outside the limits")
        << BigScreen
        << QStringList{"FormHeight", "5999", "FormWidth", "28601", "FormTop", "9", "FormLeft", "49"}
        << QList<int>{12000, 14200, 2100, 7300};
    // Odd sizes leave a half: (16200 - 6001) / 2 = 5099.5 goes up to 5100, and (28800 - 8003) / 2
    // = 10398.5 goes down to 10398, in both cases to the even number. The "-" is there as an
    // unreadable text that calls for centring.
    QTest::newRow("centring rounds half to even")
        << BigScreen
        << QStringList{"FormHeight", "6001", "FormTop", "-", "FormWidth", "8003", "FormLeft", "-"}
        << QList<int>{6001, 8003, 5100, 10398};
    // Rounded to the even number like the centring: 9000.5 down to 9000 and 9001.5 up to 9002.
    QTest::newRow("fraction rounds") << BigScreen
                                     << QStringList{"FormHeight", "9000.5", "FormWidth", "9001.5"}
                                     << QList<int>{9000, 9002, 100, 100};
}

void TestSettings::windowPlacement() {
    QFETCH(QSize, screen);
    QFETCH(QStringList, stored);
    QFETCH(QList<int>, expected);
    // The settings are not synced. GetDefaults reads through the same store, which already shows
    // what was saved into it.
    SettingsStore store(storePath());
    for (int i = 0; i + 1 < stored.size(); i += 2)
        store.SaveSetting("Global", stored[i], stored[i + 1]);
    ScriptedPrompt prompt;
    GlobalSettings g;
    History h;
    GetDefaults(store, screen, prompt, g, h);
    QCOMPARE((QList<int>{g.FormHeight, g.FormWidth, g.FormTop, g.FormLeft}), expected);
}

// The rows sit on both sides of a key's limits. A value out of range gives the key's default and
// is not moved to the nearest limit: NumColumns 7 becomes 3, not 6.
void TestSettings::scanKeyLimits_data() {
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("stored"); // a null text: the key is missing
    QTest::addColumn<double>("expected");
    // Scan types are a set with gaps, not one range: 25 and 43 are refused and become 1, while 41
    // and 42 are kept.
    QTest::newRow("ScanType 25") << "ScanType"
                                 << "25" << 1.0;
    QTest::newRow("ScanType 41") << "ScanType"
                                 << "41" << 41.0;
    QTest::newRow("ScanType 42") << "ScanType"
                                 << "42" << 42.0;
    QTest::newRow("ScanType 43") << "ScanType"
                                 << "43" << 1.0;
    // The fraction does not make the value invalid: 21.6 is rounded to 22, which is an accepted
    // type.
    QTest::newRow("ScanType 21.6 rounds to 22") << "ScanType"
                                                << "21.6" << 22.0;
    QTest::newRow("ScanType text") << "ScanType"
                                   << "double" << 1.0;
    QTest::newRow("NumColumns 6") << "NumColumns"
                                  << "6" << 6.0;
    QTest::newRow("NumColumns 7") << "NumColumns"
                                  << "7" << 3.0;
    QTest::newRow("NumColumns missing") << "NumColumns" << QString() << 3.0;
    QTest::newRow("BoxPerCent .05") << "BoxPerCent"
                                    << ".05" << 0.3;
    QTest::newRow("BoxPerCent .5") << "BoxPerCent"
                                   << ".5" << 0.5;
    QTest::newRow("BoxPerCent missing") << "BoxPerCent" << QString() << 0.3;
    // -1 means that no line spacing is known. A spacing of half a twip is refused and ends up the
    // same as a missing one.
    QTest::newRow("LineIncrTop .5") << "LineIncrTop"
                                    << ".5" << -1.0;
    QTest::newRow("LineIncrTop missing") << "LineIncrTop" << QString() << -1.0;
    QTest::newRow("LineIncrTop 180.25") << "LineIncrTop"
                                        << "180.25" << 180.25;
    // The sideways step of a line may be negative, so its limits run both ways and its default is
    // 0, not -1.
    QTest::newRow("LineIncrLeft -9999") << "LineIncrLeft"
                                        << "-9999" << -9999.0;
    QTest::newRow("LineIncrLeft -10000") << "LineIncrLeft"
                                         << "-10000" << 0.0;
    QTest::newRow("RecNo 1001") << "RecNo"
                                << "1001" << 0.0;
    QTest::newRow("RecNo 1000") << "RecNo"
                                << "1000" << 1000.0;
    QTest::newRow("RecNo text") << "RecNo"
                                << "many" << 0.0;
    QTest::newRow("FrameFontSize 7") << "FrameFontSize"
                                     << "7" << 10.0;
    QTest::newRow("FrameFontSize 40") << "FrameFontSize"
                                      << "40" << 40.0;
    QTest::newRow("Scale 0") << "Scale"
                             << "0" << 0.0;
    QTest::newRow("Scale 10000") << "Scale"
                                 << "10000" << 100.0;
    QTest::newRow("Scale 62.5") << "Scale"
                                << "62.5" << 62.5;
    // A file from before brightness, contrast and gamma were kept reads as no change.
    QTest::newRow("Brightness missing") << "Brightness" << QString() << 0.0;
    QTest::newRow("Brightness -50") << "Brightness"
                                    << "-50" << -50.0;
    QTest::newRow("Brightness 51") << "Brightness"
                                   << "51" << 0.0;
    QTest::newRow("Contrast missing") << "Contrast" << QString() << 0.0;
    QTest::newRow("Contrast 200") << "Contrast"
                                  << "200" << 200.0;
    QTest::newRow("Contrast -60") << "Contrast"
                                  << "-60" << 0.0;
    QTest::newRow("Gamma missing") << "Gamma" << QString() << 100.0;
    QTest::newRow("Gamma 30") << "Gamma"
                              << "30" << 30.0;
    QTest::newRow("Gamma 0") << "Gamma"
                             << "0" << 100.0;
    QTest::newRow("Gamma text") << "Gamma"
                                << "bright" << 100.0;
    QTest::newRow("column top 100000") << "Col2Top"
                                       << "100000" << 100000.0;
    QTest::newRow("column top 100001") << "Col2Top"
                                       << "100001" << -1.0;
    QTest::newRow("column top -2") << "Col2Top"
                                   << "-2" << -1.0;
    // Halves go to the even number, as for the window: 12.5 becomes 12.
    QTest::newRow("column top 12.5 rounds to even") << "Col2Top"
                                                    << "12.5" << 12.0;
    QTest::newRow("column first missing") << "Col3First" << QString() << -1.0;
    QTest::newRow("column left text") << "Col6Left"
                                      << "left" << -1.0;
}

void TestSettings::scanKeyLimits() {
    QFETCH(QString, key);
    QFETCH(QString, stored);
    SettingsStore store(storePath());
    // Without an image name the section would be skipped and the key under test not read at all.
    store.SaveSetting("Scan4", "ImgFile", "1880B0123.jpg");
    if (!stored.isNull())
        store.SaveSetting("Scan4", key, stored);
    ScriptedPrompt prompt;
    GlobalSettings g;
    History h;
    GetDefaults(store, BigScreen, prompt, g, h);
    // Scan4 is record 5, since the sections count from 0 and the records from 1.
    QVERIFY(h.records[5].used());
    QFETCH(double, expected);
    // Both sides are brought to single precision. A field holding .3f is about 0.3000000119 as a
    // double, too far from 0.3 for the comparison of doubles to accept.
    QCOMPARE(float(fieldOf(h.records[5], key)), float(expected));
    QVERIFY(prompt.asked.isEmpty()); // bad values are replaced silently
}

void TestSettings::sectionWithEmptyImageIsSkipped() {
    SettingsStore store(storePath());
    store.SaveSetting("Scan0", "ImgFile", "");
    store.SaveSetting("Scan0", "SCAFile", "ghost.SCA");
    store.SaveSetting("Scan0", "NumColumns", "2");
    store.SaveSetting("Scan2", "SCAFile", "no image key.SCA");
    store.SaveSetting("Scan3", "ImgFile", "1880B0123.jpg");
    ScriptedPrompt prompt;
    GlobalSettings g;
    History h;
    GetDefaults(store, BigScreen, prompt, g, h);
    // The image name decides whether a section counts. Scan0 has one that is empty, so its other
    // keys are not taken over either.
    QVERIFY(!h.records[1].used());
    QVERIFY(h.records[1].SCAFile.isEmpty());
    // 0 is what an untouched record holds. A section that had been read would show 2 from the
    // store, or 3 as the default.
    QCOMPARE(h.records[1].NumColumns, qint16(0));
    // A skipped section leaves its slot empty and the later ones do not move up: Scan3 is still
    // record 4 below.
    QVERIFY(!h.records[3].used());
    QVERIFY(h.records[3].SCAFile.isEmpty());
    // A used section with every other key missing takes the defaults of each key.
    const ScanRecord &r = h.records[4];
    QCOMPARE(r.ImgFile, QString("1880B0123.jpg"));
    QCOMPARE(r.NumColumns, qint16(3));
    QCOMPARE(r.ScanType, qint16(1));
    QCOMPARE(r.FrameFontSize, qint16(10));
    QCOMPARE(r.Scale, 100.f);
    QVERIFY(r.Display.AntiAlias);
    QVERIFY(!r.Display.Negative);
    QVERIFY(r.Display.Smoothing);
    QVERIFY(!r.SurnameOwnLine);
    QCOMPARE(r.Top[1], -1);
}

// The letters have to match exactly, and any other text falls back to the key's default. A key
// that is off by default needs "Y" to be on, and one that is on by default needs "N" to be off, so
// "y" gives no for Negative and "n" gives yes for Smoothing. SurnameOwnLine has a third state:
// empty or missing records nothing, and other text than "Y" counts as no.
void TestSettings::yesNoTexts_data() {
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("stored"); // a null text: the key is missing
    QTest::addColumn<int>("expected");   // 1 yes, 0 no, -1 nothing recorded
    QTest::newRow("repeated surnames Y") << "Global"
                                         << "ShowRptSurnames"
                                         << "Y" << 1;
    QTest::newRow("repeated surnames N") << "Global"
                                         << "ShowRptSurnames"
                                         << "N" << 0;
    QTest::newRow("repeated surnames y is not Y") << "Global"
                                                  << "ShowRptSurnames"
                                                  << "y" << 0;
    QTest::newRow("repeated surnames missing") << "Global"
                                               << "ShowRptSurnames" << QString() << 0;
    QTest::newRow("magnifier Y") << "Global"
                                 << "Magnifier"
                                 << "Y" << 1;
    QTest::newRow("magnifier y is not Y") << "Global"
                                          << "Magnifier"
                                          << "y" << 0;
    QTest::newRow("anti-alias N") << "Scan0"
                                  << "AntiAlias"
                                  << "N" << 0;
    QTest::newRow("anti-alias n is not N") << "Scan0"
                                           << "AntiAlias"
                                           << "n" << 1;
    QTest::newRow("anti-alias empty") << "Scan0"
                                      << "AntiAlias"
                                      << "" << 1;
    QTest::newRow("anti-alias missing") << "Scan0"
                                        << "AntiAlias" << QString() << 1;
    QTest::newRow("negative Y") << "Scan0"
                                << "Negative"
                                << "Y" << 1;
    QTest::newRow("negative y is not Y") << "Scan0"
                                         << "Negative"
                                         << "y" << 0;
    QTest::newRow("negative missing") << "Scan0"
                                      << "Negative" << QString() << 0;
    QTest::newRow("auto levels Y") << "Scan0"
                                   << "AutoLevels"
                                   << "Y" << 1;
    QTest::newRow("auto levels missing") << "Scan0"
                                         << "AutoLevels" << QString() << 0;
    QTest::newRow("smoothing N") << "Scan0"
                                 << "Smoothing"
                                 << "N" << 0;
    QTest::newRow("smoothing n is not N") << "Scan0"
                                          << "Smoothing"
                                          << "n" << 1;
    QTest::newRow("smoothing missing") << "Scan0"
                                       << "Smoothing" << QString() << 1;
    QTest::newRow("own line Y") << "Scan0"
                                << "SurnameOwnLine"
                                << "Y" << 1;
    QTest::newRow("own line N") << "Scan0"
                                << "SurnameOwnLine"
                                << "N" << 0;
    QTest::newRow("own line, other text is N") << "Scan0"
                                               << "SurnameOwnLine"
                                               << "y" << 0;
    QTest::newRow("own line empty") << "Scan0"
                                    << "SurnameOwnLine"
                                    << "" << -1;
    QTest::newRow("own line missing") << "Scan0"
                                      << "SurnameOwnLine" << QString() << -1;
}

void TestSettings::yesNoTexts() {
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QString, stored);
    QFETCH(int, expected);
    SettingsStore store(storePath());
    // The section needs an image name to be read. The rows for Global do not depend on it.
    store.SaveSetting("Scan0", "ImgFile", "1880B0123.jpg");
    // isNull and not isEmpty: an empty text in a row means a key that is present with no value,
    // and that has to be stored.
    if (!stored.isNull())
        store.SaveSetting(section, key, stored);
    ScriptedPrompt prompt;
    GlobalSettings g;
    History h;
    GetDefaults(store, BigScreen, prompt, g, h);
    QCOMPARE(yesNoOf(g, h.records[1], key), expected);
    // What a missing key reads as is what a scan without a record gets.
    if (stored.isNull())
        QCOMPARE(yesNoOf(GlobalSettings(), ScanRecord(), key), expected);
}

// The start screen's tick is saved the moment it changes; the main window's save leaves it as it is.
void TestSettings::skipOpenScreenSavedOnItsOwn() {
    writeFile(storePath(), "[Global]\nFormTop=500\n");
    SettingsStore store(storePath());
    QVERIFY(!ReadSkipOpenScreen(store));
    // A position alone does not count as saved settings; after the SaveDefaults below the same
    // call gives true.
    QVERIFY(!HoldsSavedSettings(store));
    QVERIFY(SaveSkipOpenScreen(store, true).isEmpty());
    // A new key goes to the end of its section, and the line that was there stays as it was.
    QCOMPARE(readFile(storePath()), QByteArray("[Global]\nFormTop=500\nSkipOpenScreen=Y\n"));
    QVERIFY(ReadSkipOpenScreen(SettingsStore(storePath())));

    History h;
    QVERIFY(SaveDefaults(store, false, GlobalSettings(), "0.1.0", "", ScanRecord(), h).error.isEmpty());
    QVERIFY(HoldsSavedSettings(store));
    // A key already in the file keeps its place and gets the new value, so FormTop stays first and
    // changes from 500 to the default 100. The missing keys follow in the order they are saved.
    QCOMPARE(readFile(storePath()), QByteArray("[Global]\nFormTop=100\nSkipOpenScreen=Y\nVersion=0.1.0\n"
                                               "RegVersion=B\nTextBoxColour=1\nShowRptSurnames=N\n"
                                               "Magnifier=N\nFormHeight=12000\nFormWidth=14200\n"
                                               "FormLeft=100\n"));
    QVERIFY(SaveSkipOpenScreen(store, false).isEmpty());
    // Asked of a new store, so that the answer comes from the file and not from the store that
    // saved it.
    QVERIFY(!ReadSkipOpenScreen(SettingsStore(storePath())));
    QCOMPARE(SettingsStore(storePath()).GetSetting("Global", "SkipOpenScreen", ""), QString("N"));
}

// The message depends on both keys: it comes when a Version is stored and RegVersion is not "B".
// Without a Version there was no earlier run to differ from, so RegVersion "A" alone stays silent.
void TestSettings::layoutCheck_data() {
    QTest::addColumn<QString>("regVersion"); // null: missing
    QTest::addColumn<QString>("version");
    QTest::addColumn<bool>("message");
    QTest::newRow("Version without RegVersion") << QString() << "3.3.0 / 21-Jun-2022" << true;
    QTest::newRow("other layout") << "A"
                                  << "3.3.0 / 21-Jun-2022" << true;
    QTest::newRow("this layout") << "B"
                                 << "0.1.0 / 18-Dec-2026" << false;
    QTest::newRow("neither") << QString() << QString() << false;
    QTest::newRow("RegVersion only") << "A" << QString() << false;
}

void TestSettings::layoutCheck() {
    QFETCH(QString, regVersion);
    QFETCH(QString, version);
    QFETCH(bool, message);
    SettingsStore store(storePath());
    if (!regVersion.isNull())
        store.SaveSetting("Global", "RegVersion", regVersion);
    if (!version.isNull())
        store.SaveSetting("Global", "Version", version);
    // These three settings are there to be lost or kept: a window value, a key that has its own
    // saving function, and a remembered scan.
    store.SaveSetting("Global", "FormTop", "500");
    store.SaveSetting("Global", "SkipOpenScreen", "Y");
    store.SaveSetting("Scan0", "ImgFile", "a.jpg");
    ScriptedPrompt prompt;
    GlobalSettings g;
    History h;
    GetDefaults(store, BigScreen, prompt, g, h);
    QCOMPARE(prompt.asked.size(), message ? 1 : 0);
    if (message) {
        // Compared as a whole, including the blank before the first break. The lines are separated
        // by \r and not \n.
        QCOMPARE(prompt.asked[0].text,
                 QString("The version of Scanproof you are about to run is different from \r"
                         "the last time you ran it.\r"
                         "Usually Scanproof remembers certain settings and preferences\r"
                         "but because you are running a different version, you may need\r"
                         "to reselect or respecify them."));
        QCOMPARE(prompt.asked[0].buttons, Prompt::Buttons::Ok);
        QCOMPARE(prompt.asked[0].title, QString("Scanproof"));
    }
    // Emptied: everything reads its default, the start screen's key too.
    QCOMPARE(g.FormTop, qint16(message ? 100 : 500));
    QCOMPARE(h.records[1].used(), !message);
    QCOMPARE(store.exists("Global", "SkipOpenScreen"), !message);
}

void TestSettings::calibIncompleteWritesNothing() {
    const QByteArray before = "[Global]\nFormTop=500\n";
    writeFile(storePath(), before);
    {
        SettingsStore store(storePath());
        History h;
        h.records[1] = sampleRecord(1);
        // The second argument says that the calibration is incomplete. SaveDefaults then leaves
        // the store and the history as they are, so record 1 stays in its place and HistIndex
        // stays 0.
        const SaveResult r =
            SaveDefaults(store, true, GlobalSettings(), "0.1.0", "/s/1880B0123.jpg", sampleRecord(2), h);
        QVERIFY(!r.wrote);
        QVERIFY(r.error.isEmpty());
        QCOMPARE(h.records[1].ImgFile, sampleRecord(1).ImgFile);
        QCOMPARE(h.HistIndex, qint16(0));

        // A new RunState counts as not calibrated; saveFromState has to clear CalibIncomplete
        // before it can save.
        RunState s; // a run whose calibration never finished (or never began: no image)
        s.model.ScanFile = "/s/1880B0123.jpg";
        s.form.Top = 900;
        GlobalSettings g;
        QVERIFY(!SaveRun::SaveDefaults(store, s, g, "0.1.0", QDateTime::currentDateTime()).wrote);
        // 100 and not the form's 900: the check for the calibration comes before the form's values
        // are copied into g.
        QCOMPARE(g.FormTop, qint16(100)); // not even captured
        QVERIFY(!store.pending());
    }
    // Read after the block, so that a write made while the store is destroyed would show up here
    // as well.
    QCOMPARE(readFile(storePath()), before);
}

void TestSettings::noScanWritesGlobalOnly() {
    SettingsStore store(storePath());
    store.SaveSetting("Scan0", "ImgFile", "kept.jpg");
    History h; // in memory nothing is remembered, yet no scan section is touched
    const SaveResult r = SaveDefaults(store, false, GlobalSettings(), "0.1.0", "", ScanRecord(), h);
    QVERIFY(r.wrote);
    QVERIFY(r.error.isEmpty());
    QCOMPARE(store.GetSetting("Scan0", "ImgFile", ""), QString("kept.jpg"));
    QCOMPARE(store.GetSetting("Global", "RegVersion", ""), QString("B"));
    // HistIndex becomes 1 when a scan is saved; without a scan it stays at 0.
    QCOMPARE(h.HistIndex, qint16(0));
}

void TestSettings::savedTextsAndOrder() {
    History h;
    GlobalSettings g;
    g.TextBoxColour = 4;
    g.ShowRptSurnames = true;
    g.FormHeight = 9000;
    g.FormWidth = 10000;
    // Saving does not check limits. -20 is written as it is, although GetDefaults would refuse a
    // top below 10 and centre the window.
    g.FormTop = -20;
    g.FormLeft = 0;
    ScanRecord rec = sampleRecord(2);
    // More digits than the format keeps: the file gets 37.33333.
    rec.LineIncrTop = 37.333333f;
    rec.LineIncrLeft = -.5f;
    rec.BoxPerCent = .3f;
    rec.Scale = 150;
    {
        SettingsStore store(storePath());
        const SaveResult r =
            SaveDefaults(store, false, g, "0.1.0 / 18-Dec-2026", "/s/x/1880B0123.jpg", rec, h);
        QVERIFY2(r.error.isEmpty(), qPrintable(r.error));
    }
    const QString text = QString::fromUtf8(readFile(storePath()));
    // Fixes the order of the keys, the blank line between the sections and the quotes. The folder
    // with a comma is quoted, while the one with just a blank is not. ImgFile comes from the path
    // given to SaveDefaults, whereas ImgFileDir and SCAFile come from the record, which is why
    // they still show "batch 2" and 1872B0002.SCA.
    const QString expected = QStringLiteral(
        "[Global]\nVersion=0.1.0 / "
        "18-Dec-2026\nRegVersion=B\nTextBoxColour=4\nShowRptSurnames=Y\nMagnifier=N\n"
        "FormHeight=9000\nFormWidth=10000\nFormTop=-20\nFormLeft=0\n\n"
        "[Scan0]\nImgFile=1880B0123.jpg\nSCAFile=1872B0002.SCA\nImgFileDir=/scans/batch 2/\n"
        "SCAFileDir=\"/home/u/typed, 2/\"\nNumColumns=3\nScanType=22\nLastChecked=02 Mar 2022 14:07\n"
        "LineIncrTop=37.33333\nLineIncrLeft=-.5\nFrameFontSize=10\nBoxPerCent=.3\nScale=150\nRecNo=102\n"
        "AntiAlias=Y\nNegative=N\nBrightness=-15\nContrast=40\nGamma=80\nAutoLevels=Y\nSmoothing=N\n"
        "SurnameOwnLine=N\n"
        "Col1Top=1002\nCol1Left=1998\nCol1First=1\nCol2Top=2002\nCol2Left=3998\nCol2First=21\n"
        "Col3Top=3002\nCol3Left=5998\nCol3First=41\nCol4Top=-1\nCol4Left=-1\nCol4First=-1\n"
        "Col5Top=-1\nCol5Left=-1\nCol5First=-1\nCol6Top=-1\nCol6Left=-1\nCol6First=-1\n");
    QCOMPARE(text, expected);
    QCOMPARE(h.HistIndex, qint16(1));
    QCOMPARE(h.records[1].ImgFile, QString("1880B0123.jpg")); // named after the scan file
}

void TestSettings::surnameOwnLineOnlyWhenSet() {
    SettingsStore store(storePath());
    History h;
    ScanRecord a = sampleRecord(3); // "Y"
    ScanRecord b = sampleRecord(4);
    // Without a value the key is left out of the section, where false would be written as "N".
    b.SurnameOwnLine.reset();
    SaveDefaults(store, false, GlobalSettings(), "1", "/s/" + a.ImgFile, a, h);
    QCOMPARE(store.GetSetting("Scan0", "SurnameOwnLine", "*DEFAULT*"), QString("Y"));
    // b takes Scan0; a moves to Scan1. a's old value must not stay on as b's.
    SaveDefaults(store, false, GlobalSettings(), "1", "/s/" + b.ImgFile, b, h);
    QVERIFY(!store.exists("Scan0", "SurnameOwnLine"));
    QCOMPARE(store.GetSetting("Scan1", "SurnameOwnLine", "*DEFAULT*"), QString("Y"));
}

void TestSettings::roundTripOfTenRecords() {
    History saved;
    {
        SettingsStore store(storePath());
        // Saved from 10 down to 1, because a save puts its scan in front: record 1 goes in last
        // and lands in slot 1, so slot k holds sampleRecord(k).
        for (int n = 10; n >= 1; --n) {
            const ScanRecord r = sampleRecord(n);
            const SaveResult res =
                SaveDefaults(store, false, GlobalSettings(), "1", "/x/" + r.ImgFile, r, saved);
            QVERIFY(res.error.isEmpty());
        }
    }
    SettingsStore store(storePath());
    ScriptedPrompt prompt;
    GlobalSettings g;
    History loaded;
    GetDefaults(store, BigScreen, prompt, g, loaded);
    QVERIFY(prompt.asked.isEmpty());
    for (int k = 1; k <= 10; ++k) {
        QCOMPARE(loaded.records[k].ImgFile, sampleRecord(k).ImgFile);
        compareRecords(loaded.records[k], saved.records[k]);
        // compareRecords cannot stop this test by itself. This stops at the first record that
        // differs and says which one it was.
        if (QTest::currentTestFailed())
            QFAIL(qPrintable(QStringLiteral("record %1").arg(k)));
    }
}

void TestSettings::eleventhScanDropsOldest() {
    History h;
    SettingsStore store(storePath());
    // Ten places for eleven scans: number 11 ends in slot 1, number 2 in slot 10, and number 1
    // drops out.
    for (int n = 1; n <= 11; ++n) {
        const ScanRecord r = sampleRecord(n);
        SaveDefaults(store, false, GlobalSettings(), "1", "/x/" + r.ImgFile, r, h);
    }
    QCOMPARE(h.records[1].ImgFile, sampleRecord(11).ImgFile);
    QCOMPARE(h.records[10].ImgFile, sampleRecord(2).ImgFile);
    // The last section now holds the record that moved into its place, whole.
    QCOMPARE(store.GetSetting("Scan9", "ImgFile", ""), sampleRecord(2).ImgFile);
    // More than the name is checked, because the section was filled by another record one save
    // earlier. RecNo 102 is 100 + 2, and "N" follows from 2 not being divisible by 3.
    QCOMPARE(store.GetSetting("Scan9", "RecNo", ""), QString("102"));
    QCOMPARE(store.GetSetting("Scan9", "SurnameOwnLine", ""), QString("N"));
    QVERIFY(!store.exists("Scan10", "ImgFile"));
    // Looks through the whole text of the store, so a trace of the dropped scan would be found
    // under another key too.
    QVERIFY(!QString::fromUtf8(store.iniText()).contains(sampleRecord(1).ImgFile));
    // Checking a remembered scan again moves it to the top without losing any other.
    const ScanRecord again = sampleRecord(5);
    // Scan 5 was in slot 7. The order 11, 10, 9, 8, 7, 6, 5, 4, 3, 2 becomes 5, 11, 10, 9, 8, 7,
    // 6, 4, 3, 2: the scans in front of it move down by one, and those behind it stay.
    SaveDefaults(store, false, GlobalSettings(), "1", "/x/" + again.ImgFile, again, h);
    QCOMPARE(store.GetSetting("Scan0", "ImgFile", ""), again.ImgFile);
    QCOMPARE(store.GetSetting("Scan1", "ImgFile", ""), sampleRecord(11).ImgFile);
    QCOMPARE(store.GetSetting("Scan9", "ImgFile", ""), sampleRecord(2).ImgFile);
}

void TestSettings::unusedSectionsAreDeleted() {
    SettingsStore store(storePath());
    // This section and the next are put into the store without a sync, and the history passed
    // below does not hold them, so neither belongs to a remembered scan. After the save Scan0 is
    // the one scan section that may be left.
    store.SaveSetting("Scan5", "ImgFile", ""); // present though empty
    store.SaveSetting("Scan5", "RecNo", "7");
    store.SaveSetting("Scan6", "ImgFile", "stale.jpg");
    History h; // nothing remembered in memory
    const ScanRecord r = sampleRecord(1);
    SaveDefaults(store, false, GlobalSettings(), "1", "/x/" + r.ImgFile, r, h);
    QVERIFY(!store.exists("Scan5", "RecNo"));
    QVERIFY(!store.exists("Scan6", "ImgFile"));
    QCOMPARE(store.GetSetting("Scan0", "ImgFile", ""), r.ImgFile);
    QVERIFY(!store.exists("Scan1", "ImgFile"));
}

void TestSettings::twoWindowsKeepBothScans_data() {
    QTest::addColumn<int>("scanA");
    QTest::addColumn<int>("scanB");
    QTest::addColumn<QList<int>>("expected"); // the sample records 1, 2 ... as the file keeps them
    // The file starts with scan 1. A's save makes it 2, 1 and B's makes it 3, 2, 1, although B
    // read it when it held just scan 1.
    QTest::newRow("each its own scan") << 2 << 3 << QList<int>{3, 2, 1};
    // A scan saved by both windows is kept once, not twice.
    QTest::newRow("both the same scan") << 2 << 2 << QList<int>{2, 1};
    // A's save gives 2, 1. B then saves scan 1 again, which moves it to the front: 1, 2.
    QTest::newRow("B on the remembered one") << 2 << 1 << QList<int>{1, 2};
}

// Two windows on one settings folder: A opens one scan and B another, both calibrate and flag, A
// closes, then B. B read the file before A saved, and still A's scan stays, with its flags.
void TestSettings::twoWindowsKeepBothScans() {
    QFETCH(int, scanA);
    QFETCH(int, scanB);
    QFETCH(QList<int>, expected);
    const auto flagged = [](int n) {
        ScanRecord r = sampleRecord(n);
        // One flagged entry, with its text and its occurrence, 1 for the first line that reads so.
        // The text holds n, so the flags of two scans cannot be mistaken for each other.
        r.Flagged = {{QStringLiteral("Smith John %1").arg(n), 1}};
        return r;
    };
    {
        History earlier;
        SettingsStore store(storePath());
        SaveDefaults(store, false, GlobalSettings(), "1", "/x/" + flagged(1).ImgFile, flagged(1), earlier);
    }
    ScriptedPrompt prompt;
    // Both stores are opened and both histories read before either window saves. Opened later, B
    // would simply find A's scan in the file and the test would show nothing.
    SettingsStore a(storePath());
    SettingsStore b(storePath());
    GlobalSettings ga;
    GlobalSettings gb;
    History ha;
    History hb;
    GetDefaults(a, BigScreen, prompt, ga, ha);
    GetDefaults(b, BigScreen, prompt, gb, hb);
    // Different from A's 100, so the value found at the end tells whose save it came from.
    gb.FormTop = 700;
    const ScanRecord ra = flagged(scanA);
    const ScanRecord rb = flagged(scanB);
    QVERIFY(SaveDefaults(a, false, ga, "1", "/x/" + ra.ImgFile, ra, ha).error.isEmpty());
    QVERIFY(SaveDefaults(b, false, gb, "1", "/x/" + rb.ImgFile, rb, hb).error.isEmpty());

    SettingsStore after(storePath());
    GlobalSettings g;
    History h;
    GetDefaults(after, BigScreen, prompt, g, h);
    QVERIFY(prompt.asked.isEmpty());
    QCOMPARE(g.FormTop, qint16(700)); // the Global values of the last save
    for (int k = 1; k <= 10; ++k) {
        const bool used = k <= expected.size();
        QCOMPARE(h.records[k].used(), used);
        if (!used)
            continue;
        compareRecords(h.records[k], flagged(expected[k - 1]));
        // compareRecords leaves the flags out, so they are compared here in the form they are
        // stored in.
        QCOMPARE(RememberedFlags::write(h.records[k].Flagged),
                 RememberedFlags::write(flagged(expected[k - 1]).Flagged));
        // B's own history is the one it wrote.
        QCOMPARE(hb.records[k].ImgFile, h.records[k].ImgFile);
        if (QTest::currentTestFailed())
            QFAIL(qPrintable(QStringLiteral("record %1").arg(k)));
    }
    // B's scan is in front in all three rows, also where A had saved the same one.
    QCOMPARE(hb.HistIndex, qint16(1));
}

// Keys and sections the program does not know are kept aside once and no longer written back, so
// that a file filled with them does not stay as large at every start.
void TestSettings::unknownKeysAreNotWrittenBack() {
    // Six settings here are unknown: Stray, Toolbar, the two in Junk, Tint, and the one in Scan10,
    // since the scan sections end at Scan9. Version and RegVersion=B keep the message about the
    // layout away, so the one message expected is about these six.
    const QByteArray junk =
        "[General]\nStray=1\n\n[Global]\nVersion=1\nRegVersion=B\nFormTop=500\nToolbar=big\n\n"
        "[Junk]\nA=1\nB=2\n\n[Scan0]\nImgFile=1871B0001.jpg\nRecNo=12\nTint=red\n\n"
        "[Scan10]\nImgFile=x.jpg\n";
    writeFile(storePath(), junk);
    {
        SettingsStore store(storePath());
        ScriptedPrompt prompt;
        GlobalSettings g;
        History h;
        GetDefaults(store, BigScreen, prompt, g, h);
        QCOMPARE(prompt.asked.size(), 1);
        QVERIFY2(prompt.asked[0].text.contains("6 settings"), qPrintable(prompt.asked[0].text));
        QVERIFY(prompt.asked[0].text.contains(store.unknownCopyName()));
        QCOMPARE(g.FormTop, qint16(500));
        QCOMPARE(h.records[1].RecNo, qint16(12));
        QCOMPARE(readFile(storePath()), junk); // reading changes nothing
        const QSettings copy(store.unknownCopyName(), QSettings::IniFormat);
        QStringList dropped = copy.allKeys();
        // Sorted, so that the check does not depend on the order in which QSettings lists its
        // keys. Stray stands without a section because QSettings treats [General] as the top
        // level.
        dropped.sort();
        QCOMPARE(dropped, (QStringList{"Global/Toolbar", "Junk/A", "Junk/B", "Scan0/Tint", "Scan10/ImgFile",
                                       "Stray"}));
        // A save without a scan is enough to drop the unknown keys, those in Scan0 included, while
        // the known RecNo in that section is kept.
        QVERIFY(SaveDefaults(store, false, g, "1", "", ScanRecord(), h).error.isEmpty());
    }
    const QString saved = QString::fromUtf8(readFile(storePath()));
    for (const char *gone : {"Stray", "Toolbar", "Junk", "Tint", "Scan10"})
        QVERIFY2(!saved.contains(gone), gone);
    QVERIFY(saved.contains("RecNo=12"));
    SettingsStore store(storePath());
    ScriptedPrompt prompt;
    GlobalSettings g;
    History h;
    GetDefaults(store, BigScreen, prompt, g, h);
    QVERIFY(prompt.asked.isEmpty()); // told once
    QVERIFY(QFileInfo::exists(store.unknownCopyName()));
}

void TestSettings::recordFromState() {
    RunState s;
    s.model.ScanFile = "/home/u/scans/1880B0123.jpg";
    s.model.TransFile = "/1880B0123.SCA"; // in the root folder: no folder kept
    s.model.LineCount = 250;
    s.layout.NumColumns = 2;
    s.layout.ScanType = 41;
    s.layout.SurnameOwnLine = true;
    s.calib.ColTop[1] = 900;
    s.calib.ColLeft[1] = 300;
    s.calib.ColFirst[1] = 1;
    s.calib.ColTop[2] = 910;
    s.calib.ColLeft[2] = 6300;
    s.calib.ColFirst[2] = 61;
    s.calib.ColTop[3] = 5555; // beyond NumColumns: not kept
    s.calib.LineIncrTop = 180.5f;
    s.calib.LineIncrLeft = 1.25f;
    s.calib.FrameFontSize = 12;
    s.calib.BoxPerCent = .24f;
    s.zoom.Scale = 87.5f;
    s.form.Display.AntiAlias = false;
    s.form.Display.Negative = true;
    s.form.Display.Adjust = ImageAdjust{-10, 70, 150, true};
    s.form.Display.Smoothing = true;
    // A default-constructed QLocale is the current default, kept here so that it can be put back.
    const QLocale saved;
    // In German the short month names differ from the English ones, March for example. The date in
    // the file has to be the same text in whatever language the program runs.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    const ScanRecord r = SaveRun::RecordFromState(s, QDateTime(QDate(2022, 3, 5), QTime(14, 7, 59)));
    const ScanRecord sep = SaveRun::RecordFromState(s, QDateTime(QDate(2023, 9, 30), QTime(0, 0)));
    // Before the checks, because one that fails leaves the test, and the later tests would then
    // run with the German locale.
    QLocale::setDefault(saved);
    // The 59 seconds are cut off and not rounded up to 14:08.
    QCOMPARE(r.LastChecked, QString("05 Mar 2022 14:07"));
    QCOMPARE(sep.LastChecked, QString("30 Sep 2023 00:00"));
    QCOMPARE(r.ImgFile, QString("1880B0123.jpg"));
    QCOMPARE(r.ImgFileDir, QString("/home/u/scans/"));
    QCOMPARE(r.SCAFile, QString("1880B0123.SCA"));
    QCOMPARE(r.SCAFileDir, QString());
    QCOMPARE(r.NumColumns, qint16(2));
    QCOMPARE(r.ScanType, qint16(41));
    // RecNo takes the number of lines in the transcription, the LineCount of 250 set above.
    QCOMPARE(r.RecNo, qint16(250));
    QCOMPARE((QList<int>{r.Top[1], r.Left[1], r.First[1], r.Top[2], r.Left[2], r.First[2]}),
             (QList<int>{900, 300, 1, 910, 6300, 61}));
    for (int c = 3; c <= 6; ++c)
        QVERIFY(r.Top[c] == -1 && r.Left[c] == -1 && r.First[c] == -1);
    QCOMPARE(r.LineIncrTop, 180.5f);
    QCOMPARE(r.LineIncrLeft, 1.25f);
    QCOMPARE(r.FrameFontSize, qint16(12));
    QCOMPARE(r.BoxPerCent, .24f);
    QCOMPARE(r.Scale, 87.5f);
    QVERIFY(!r.Display.AntiAlias);
    QVERIFY(r.Display.Negative);
    QCOMPARE((QList<int>{r.Display.Adjust.brightness, r.Display.Adjust.contrast, r.Display.Adjust.gamma}),
             (QList<int>{-10, 70, 150}));
    QVERIFY(r.Display.Adjust.autoLevels);
    QVERIFY(r.Display.Smoothing);
    // Compared with true rather than tested for a value: an optional holding false counts as set,
    // but is not equal to true.
    QVERIFY(r.SurnameOwnLine == true);
}

void TestSettings::saveFromState() {
    RunState s;
    // A new RunState is marked as incomplete, and SaveRun::SaveDefaults would then write nothing.
    s.calib.CalibIncomplete = false;
    s.model.ScanFile = "/s/1880B0123.jpg";
    s.model.TransFile = "/t/1880B0123.SCA";
    { // remembered from an earlier run, as read at the start
        SettingsStore earlier(storePath());
        // Fills both places at once, the file and s.history, as they would be after reading an
        // earlier run's file at the start.
        SaveDefaults(earlier, false, GlobalSettings(), "1", "/x/" + sampleRecord(1).ImgFile, sampleRecord(1),
                     s.history);
    }
    s.form.BoxColourIndex = 4;
    s.form.MenuShowRptSurnamesChecked = true;
    s.form.MenuMagnifierChecked = false;
    s.form.Height = 9000;
    s.form.Width = 11000;
    s.form.Top = 250;
    s.form.Left = 400;
    GlobalSettings g;
    SettingsStore store(storePath());
    // Copies the form's values into g, makes a record from the state and saves both. It changes g
    // and s.history as well as the file, so all three are checked below.
    const SaveResult r =
        SaveRun::SaveDefaults(store, s, g, "0.1.0 / 18-Dec-2026", QDateTime(QDate(2022, 3, 5), QTime(9, 5)));
    QVERIFY(r.wrote);
    QVERIFY(r.error.isEmpty());
    QCOMPARE(g.TextBoxColour, qint16(4));
    QVERIFY(g.ShowRptSurnames);
    QVERIFY(!g.Magnifier);
    QCOMPARE((QList<int>{g.FormHeight, g.FormWidth, g.FormTop, g.FormLeft}),
             (QList<int>{9000, 11000, 250, 400}));
    QCOMPARE(s.history.HistIndex, qint16(1));
    QCOMPARE(s.history.records[1].ImgFile, QString("1880B0123.jpg"));
    QCOMPARE(s.history.records[2].ImgFile, sampleRecord(1).ImgFile);
    QCOMPARE(SettingsStore(storePath()).GetSetting("Scan0", "LastChecked", ""), QString("05 Mar 2022 09:05"));
    // The folder is taken from TransFile, with its closing slash.
    QCOMPARE(SettingsStore(storePath()).GetSetting("Scan0", "SCAFileDir", ""), QString("/t/"));
}

void TestSettings::restoreDefaults_data() {
    QTest::addColumn<bool>("yes");
    QTest::addColumn<bool>("copyBlocked"); // a folder stands where the copy would go
    QTest::addColumn<bool>("removed");
    // The settings are removed in one case out of three: the answer is Yes and the copy could be
    // made. A copy that fails has to stop the removal.
    QTest::newRow("No keeps everything") << false << false << false;
    QTest::newRow("Yes keeps a copy") << true << false << true;
    QTest::newRow("Yes, but no copy can be made") << true << true << false;
}

void TestSettings::restoreDefaults() {
    QFETCH(bool, yes);
    QFETCH(bool, copyBlocked);
    QFETCH(bool, removed);
    {
        SettingsStore store(storePath());
        History h;
        // Down from 3 to 1, so that record n ends in slot n. Three scans also give the number the
        // question has to name.
        for (int n = 3; n >= 1; --n) {
            const ScanRecord r = sampleRecord(n);
            QVERIFY(
                SaveDefaults(store, false, GlobalSettings(), "1", "/x/" + r.ImgFile, r, h).error.isEmpty());
        }
    }
    const QByteArray before = readFile(storePath());
    QVERIFY(before.contains("Scan2"));
    SettingsStore store(storePath());
    const QString copy = store.beforeDefaultsCopyName();
    QVERIFY(copy.endsWith(".before-restore-defaults"));
    if (copyBlocked)
        QVERIFY(QDir().mkpath(copy));
    ScriptedPrompt prompt;
    prompt.answers = {yes ? Prompt::Answer::Yes : Prompt::Answer::No};
    QCOMPARE(RestoreDefaults(store, prompt), removed);

    // The question says what goes, and No is what ENTER gives.
    QVERIFY(!prompt.asked.isEmpty());
    // The reference points into prompt.asked, so the list must not change while it is in use;
    // RestoreDefaults has already returned here.
    const ScriptedPrompt::Asked &question = prompt.asked[0];
    QCOMPARE(question.buttons, Prompt::Buttons::YesNo);
    QCOMPARE(question.defaultAnswer, Prompt::Answer::No);
    for (const char *what :
         {"the 3 scans checked recently", "calibrations", "flagged entries", "options", "copy"})
        QVERIFY2(question.text.contains(QLatin1String(what)), what);

    if (!yes) {
        QCOMPARE(prompt.asked.size(), 1);
        QVERIFY(!QFileInfo::exists(copy));
    } else {
        // Afterwards the user is told where the copy is, or why none could be made.
        QCOMPARE(prompt.asked.size(), 2);
        // Holds for success and failure alike, as both messages name the copy's path, written with
        // the system's own separators.
        QVERIFY2(prompt.asked[1].text.contains(QDir::toNativeSeparators(copy)),
                 qPrintable(prompt.asked[1].text));
    }
    if (removed) {
        QCOMPARE(readFile(copy), before);
        // Asked of a new store, which shows that the removal is already in the file.
        QVERIFY(!HoldsSavedSettings(SettingsStore(storePath())));
        History h;
        ReadHistory(SettingsStore(storePath()), h);
        QVERIFY(!h.records[1].used());
        // Copied back, the settings are all there again.
        QVERIFY(QFile::remove(storePath()));
        // QFile::copy does not overwrite an existing file, so the emptied settings file has to be
        // removed first.
        QVERIFY(QFile::copy(copy, storePath()));
        QVERIFY(ReadHistory(SettingsStore(storePath()), h));
        QCOMPARE(h.records[3].ImgFile, sampleRecord(3).ImgFile);
    } else {
        // After a No, and also after a Yes whose copy failed, the file is the same byte for byte.
        QCOMPARE(readFile(storePath()), before);
        QVERIFY(HoldsSavedSettings(store));
    }
}

void TestSettings::restoreDefaultsOnEmptyStoreAsksNothing() {
    SettingsStore store(storePath());
    ScriptedPrompt prompt;
    // With nothing saved there is nothing to restore, so it returns false before the prompt is
    // used or a copy is made.
    QVERIFY(!RestoreDefaults(store, prompt));
    QVERIFY(prompt.asked.isEmpty());
    QVERIFY(!QFileInfo::exists(store.beforeDefaultsCopyName()));
}

// Runs the tests with a QCoreApplication, so no display is needed. The .moc has to be included
// after it because the class with Q_OBJECT is declared in a .cpp file.
QTEST_GUILESS_MAIN(TestSettings)
#include "tst_settings.moc"
