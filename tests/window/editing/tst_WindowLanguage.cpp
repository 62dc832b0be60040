/*
 * Drives the language menu of a real window and checks that every sampled text follows it. The
 * visible texts are gathered into one value, so a single retried comparison covers buttons, menus,
 * a label and the first table row together. Each switch is then checked in the settings file, the
 * window title, a direct translation lookup and the buttons Qt labels itself. Going both ways
 * twice shows that a translation is removed again as well as installed.
 */
#include "tests/window/WindowFixture.h"
#include "tests/window/editing/EditingSupport.h"

#include "devices/DeviceTableView.h"
#include "core/ProductInfo.h"

#include <QAction>
#include <QHostInfo>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QtTest>

// Switching the interface language through the menu of the real window.
class TestWindowLanguage : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void menuSwitchesTexts();
};

namespace {

// Filled by position in Shown and in both expected values, so the field order matters. A new field
// must also be added to operator== and toString, or a difference in it goes unnoticed or
// unprinted.
struct Texts
{
    QString add, del, settings, language, computer, state, operate;
};

// Reads table row 0 without a check, so the window needs at least one device; the settings file
// written by the test provides it.
Texts Shown(WindowFixture &fixture)
{
    ZarnVirtualUSB &window = fixture.Window();
    return {fixture.Button("btnAdd")->text(),
            fixture.Button("btnDel")->text(),
            window.findChild<QMenu *>(QStringLiteral("menuSettings"))->title(),
            window.findChild<QMenu *>(QStringLiteral("menuLanguage"))->title(),
            window.findChild<QLabel *>(QStringLiteral("lbComputerName"))->text(),
            window.Table().StateLabelAt(0)->text(),
            window.Table().OperateButtonAt(0)->text()};
}

bool operator==(const Texts &a, const Texts &b)
{
    return a.add == b.add && a.del == b.del && a.settings == b.settings && a.language == b.language &&
           a.computer == b.computer && a.state == b.state && a.operate == b.operate;
}

// QCOMPARE finds this by argument-dependent lookup to print a mismatch, and frees the returned
// array itself.
char *toString(const Texts &t)
{
    return QTest::toString(QStringList{t.add, t.del, t.settings, t.language, t.computer, t.state, t.operate}
                               .join(QLatin1Char('|')));
}

// The texts Qt itself gives the buttons of a box made now.
QString QtButtonTexts()
{
    // The box is never shown; creating it is enough for its standard buttons to get their texts.
    QMessageBox box(QMessageBox::Question, QStringLiteral("Warning"), QStringLiteral("?"),
                    QMessageBox::Ok | QMessageBox::Yes | QMessageBox::No);
    return QStringList{box.button(QMessageBox::Ok)->text(), box.button(QMessageBox::Yes)->text(),
                       box.button(QMessageBox::No)->text()}
        .join(QLatin1Char('|'));
}

} // namespace

void TestWindowLanguage::menuSwitchesTexts()
{
    QTemporaryDir root;
    const QString dataDir = root.filePath(QStringLiteral("data"));
    // Starts in English, stored as 0. No server is started for the device, so its row stays at
    // Offline with a Connect button.
    QVERIFY(WriteConfigFile(dataDir, "[Settings]\nlanguage=0\n[127.0.0.5]\nip=127.0.0.5\ndevice=PS-Five\n"));
    WindowFixture fixture(QStringLiteral("127.0.0.1"), dataDir);
    ZarnVirtualUSB &window = fixture.Window();
    window.setWindowTitle(WindowTitle());
    auto *chinese = window.findChild<QAction *>(QStringLiteral("actionChinese"));
    auto *english = window.findChild<QAction *>(QStringLiteral("actionEnglish"));
    // The host name follows the translated label unchanged, so it is read at run time and appended
    // to both expected texts.
    const QString host = QHostInfo::localHostName();
    const Texts englishTexts{QStringLiteral("Add"),
                             QStringLiteral("Delete"),
                             QStringLiteral("Settings"),
                             QStringLiteral("Language"),
                             QStringLiteral("Computer Name: ") + host,
                             QStringLiteral("Offline"),
                             QStringLiteral("Connect")};
    const Texts chineseTexts{QStringLiteral("添加"),
                             QStringLiteral("删除"),
                             QStringLiteral("设置"),
                             QStringLiteral("语言"),
                             QStringLiteral("计算机名: ") + host,
                             QStringLiteral("离线"),
                             QStringLiteral("连接")};
    QTRY_COMPARE(Shown(fixture), englishTexts);

    // Back and forth twice: each switch shows only the chosen language.
    for (int round = 0; round < 2; ++round) {
        chinese->trigger();
        QTRY_COMPARE(Shown(fixture), chineseTexts);
        QCOMPARE(ConfigValue(fixture.ConfigPath(), QStringLiteral("Settings/language")), QStringLiteral("1"));
        QCOMPARE(window.windowTitle(), QStringLiteral("Halvane打印机服务器扫描工具 V1.0.25"));
        // Asks the installed translators directly, apart from any widget. In English the lookup
        // gives back the source text.
        QCOMPARE(QCoreApplication::translate("ZarnVirtualUSB", "Offline"), QStringLiteral("离线"));
        QCOMPARE(QtButtonTexts(), QStringLiteral("确定|是(&Y)|否(&N)"));

        english->trigger();
        QTRY_COMPARE(Shown(fixture), englishTexts);
        QCOMPARE(ConfigValue(fixture.ConfigPath(), QStringLiteral("Settings/language")), QStringLiteral("0"));
        // The title is expected to be the same in both languages.
        QCOMPARE(window.windowTitle(), QStringLiteral("Halvane打印机服务器扫描工具 V1.0.25"));
        QCOMPARE(QCoreApplication::translate("ZarnVirtualUSB", "Offline"), QStringLiteral("Offline"));
        QCOMPARE(QtButtonTexts(), QStringLiteral("OK|&Yes|&No"));
        QVERIFY(english->isChecked() && !chinese->isChecked());
    }
}

QTEST_MAIN(TestWindowLanguage)
#include "tst_WindowLanguage.moc"
