// The whole command table against what a user meets: in a run of the program every command has a
// handler, every key reaches the one command that lists it, the help explains every key and the
// menus show the keys of their items.

#include "AppRun.h"
#include "commands/Commands.h"
#include "commands/KeyCommands.h"
#include "help/HelpPages.h"

#include <QAction>
#include <QKeySequence>
#include <QtTest>

namespace {

QString sample(const QString &name) {
    return QStringLiteral(SCANPROOF_SOURCE_DIR "/samples/") + name;
}

QString keyText(QKeyCombination k) {
    return QKeySequence(k).toString(QKeySequence::PortableText);
}

// A row as a reader finds it: by its control's name, else by its first key.
QString rowName(const Command &c) {
    if (!c.item.name.isEmpty())
        return c.item.name;
    if (!c.button.name.isEmpty())
        return c.button.name;
    return c.keys.empty() ? QStringLiteral("command %1").arg(int(c.id)) : keyText(c.keys.front());
}

// One data row per command of the table (separators left out), with its place in the table.
void commandRows() {
    QTest::addColumn<int>("index");
    const std::vector<Command> &table = Commands::table();
    for (int i = 0; i < int(table.size()); ++i)
        if (!table[i].isSeparator())
            QTest::newRow(qPrintable(rowName(table[i]))) << i;
}

std::vector<QKeyCombination> helpKeys() {
    std::vector<QKeyCombination> keys;
    for (int n = 0; n < HelpPages::count(); ++n)
        for (QKeyCombination k : HelpPages::page(n, QString()).keys)
            keys.push_back(k);
    return keys;
}

bool contains(const std::vector<QKeyCombination> &keys, QKeyCombination k) {
    return std::find(keys.begin(), keys.end(), k) != keys.end();
}

} // namespace

class TestCommandTable : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase() { run.reset(); }
    void everyCommandHasAHandler_data() { commandRows(); }
    void everyCommandHasAHandler();
    void everyKeyReachesItsCommand();
    void helpExplainsTheKeys_data() { commandRows(); }
    void helpExplainsTheKeys();
    void helpNamesOnlyKeysThatAct();
    void menusShowTheKeys_data() { commandRows(); }
    void menusShowTheKeys();

private:
    std::unique_ptr<AppRun> run;
};

void TestCommandTable::initTestCase() {
    QStandardPaths::setTestModeEnabled(true);
    run = std::make_unique<AppRun>();
    run->app->openFiles(sample(QStringLiteral("1866B3-0244.jpg")), sample(QStringLiteral("1866B3-0244.SCA")));
    QTRY_VERIFY(run->window() && run->window()->isVisible());
    QTRY_VERIFY(run->s().calib.CalibStage == 1);
}

void TestCommandTable::everyCommandHasAHandler() {
    QFETCH(int, index);
    const Command &c = Commands::table()[index];
    QVERIFY(Commands::find(c.id) == &c); // one row per command
    // The table's own handler or one the application binds: without, the controls stay disabled
    // and the keys run nothing.
    QVERIFY(run->window()->handler(c.id));
    QVERIFY(!c.keys.empty() || !c.item.menu.isEmpty() || !c.button.frame.isEmpty());
    // A key whose handler the application binds comes back to it as the command.
    if (!c.run)
        for (QKeyCombination k : c.keys) {
            const Qt::KeyboardModifiers m = k.keyboardModifiers();
            QCOMPARE(KeyCommands::Form_KeyDown(run->s(), k.key(), m & Qt::ShiftModifier, m & Qt::AltModifier,
                                               m & Qt::KeypadModifier),
                     c.id);
        }
}

void TestCommandTable::everyKeyReachesItsCommand() {
    // No key is used twice: each reaches the row that lists it, and the keys Form_KeyDown keeps for
    // itself reach no row.
    for (const Command &c : Commands::table())
        for (QKeyCombination k : c.keys)
            QVERIFY2(Commands::forKey(k) == &c, qPrintable(keyText(k) + QStringLiteral(" of ") + rowName(c)));
    const std::vector<QKeyCombination> mode = KeyCommands::modeKeys();
    for (QKeyCombination k : mode) {
        QVERIFY2(!Commands::forKey(k), qPrintable(keyText(k)));
        QCOMPARE(std::count(mode.begin(), mode.end(), k), 1);
    }
}

void TestCommandTable::helpExplainsTheKeys() {
    QFETCH(int, index);
    const Command &c = Commands::table()[index];
    const std::vector<QKeyCombination> explained = helpKeys();
    for (QKeyCombination k : c.keys)
        QVERIFY2(contains(explained, k), qPrintable(keyText(k) + QStringLiteral(" is on no help page")));
}

void TestCommandTable::helpNamesOnlyKeysThatAct() {
    const std::vector<QKeyCombination> explained = helpKeys();
    const std::vector<QKeyCombination> mode = KeyCommands::modeKeys();
    for (QKeyCombination k : mode)
        QVERIFY2(contains(explained, k), qPrintable(keyText(k)));
    for (QKeyCombination k : explained) {
        const bool modeKey =
            std::any_of(mode.begin(), mode.end(), [k](QKeyCombination m) { return Commands::matches(m, k); });
        QVERIFY2(Commands::forKey(k) || modeKey, qPrintable(keyText(k)));
    }
}

void TestCommandTable::menusShowTheKeys() {
    QFETCH(int, index);
    const Command &c = Commands::table()[index];
    if (c.item.menu.isEmpty())
        return;
    auto *a = run->window()->findChild<QAction *>(c.item.name);
    QVERIFY(a);
    QCOMPARE(a->text(), c.item.caption);
    for (QKeyCombination k : c.keys) {
        const bool shortcut = a->shortcuts().contains(QKeySequence(k));
        const bool inCaption = a->text().contains(QLatin1Char('(') + keyText(k) + QLatin1Char(')'));
        QVERIFY2(shortcut || inCaption, qPrintable(keyText(k)));
    }
}

QTEST_MAIN(TestCommandTable)
#include "tst_commandtable.moc"
