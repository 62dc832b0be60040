// The compiled translation files: every text the program shows in Chinese, the
// texts that stay in English, and the English file mapping every text to itself.

#include <QCoreApplication>
#include <QFile>
#include <QMap>
#include <QTranslator>
#include <QXmlStreamReader>
#include <QtTest>

namespace {

const QString kChineseFile = QStringLiteral(":/ZarnVirtualUSB/zarnvirtualusb_zh.qm");
const QString kEnglishFile = QStringLiteral(":/ZarnVirtualUSB/zarnvirtualusb_en.qm");

// Installs a translator for the life of one check, so the lookup goes through the
// framework exactly as the widgets' texts do.
class InstalledTranslator
{
public:
    explicit InstalledTranslator(QTranslator &installed)
        : translator(installed)
    {
        QCoreApplication::installTranslator(&translator);
    }
    ~InstalledTranslator() { QCoreApplication::removeTranslator(&translator); }

private:
    QTranslator &translator;
};

struct TsMessage
{
    QString translation;
    bool finished = false;
};

// (context + '\n' + source) -> translation of one .ts file.
QMap<QString, TsMessage> ReadTs(const QString &path)
{
    QMap<QString, TsMessage> messages;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return messages;
    QXmlStreamReader xml(&file);
    QString context;
    QString source;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == QLatin1String("name")) {
            context = xml.readElementText();
        } else if (xml.name() == QLatin1String("source")) {
            source = xml.readElementText();
        } else if (xml.name() == QLatin1String("translation")) {
            const QString type = xml.attributes().value(QLatin1String("type")).toString();
            TsMessage message;
            message.finished = type.isEmpty();
            message.translation = xml.readElementText();
            if (type != QLatin1String("vanished") && type != QLatin1String("obsolete"))
                messages.insert(context + QLatin1Char('\n') + source, message);
        }
    }
    if (xml.hasError())
        qWarning() << path << xml.errorString();
    return messages;
}

} // namespace

class TstTranslations : public QObject
{
    Q_OBJECT

private:
    QTranslator chineseTranslator;
    QTranslator englishTranslator;

    static void AddTextTable();

private Q_SLOTS:
    void initTestCase();
    void chineseTexts_data() { AddTextTable(); }
    void chineseTexts();
    void englishTexts_data() { AddTextTable(); }
    void englishTexts();
    void bothFilesHoldTheSameTexts();
    void englishFileMapsEveryTextToItself();
};

void TstTranslations::AddTextTable()
{
    QTest::addColumn<QString>("context");
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("chinese");

    const struct
    {
        const char *context;
        const char *source;
        const char *chinese;
    } rows[] = {
        {"ZarnVirtualUSB", "Computer Name:", "计算机名: "},
        {"ZarnVirtualUSB", "Connect", "连接"},
        {"ZarnVirtualUSB", "Disconnect", "断开连接"},
        {"ZarnVirtualUSB", "Forced Disconnect", "强制断开"},
        {"ZarnVirtualUSB", "Offline", "离线"},
        {"ZarnVirtualUSB", "Incorrect username or password", "账号或密码错误"},
        {"ZarnVirtualUSB", "Waiting for the password from the secret store", "正在等待密钥存储提供密码"},
        {"ZarnVirtualUSB", "Waiting for the keyring to be unlocked", "正在等待密钥环解锁"},
        {"ZarnVirtualUSB",
         "The keyring was not unlocked, so the stored passwords cannot be read. Their servers wait until it is "
         "unlocked, or until you enter the password again.",
         "密钥环未解锁，无法读取已保存的密码。相关服务器将等待密钥环解锁，或等待您重新输入密码。"},
        {"ZarnVirtualUSB", "Occupied", "占用中"},
        {"ZarnVirtualUSB", "Occupied:%1s", "占用中:%1s"},
        {"ZarnVirtualUSB", "%1 Occupied", "%1 占用中"},
        {"ZarnVirtualUSB", "%1 Occupied:%2s", "%1 占用中: %2s"},
        {"ZarnVirtualUSB", "device is busy", "设备忙碌"},
        {"ZarnVirtualUSB", "Add Device", "添加设备"},
        {"ZarnVirtualUSB", "Set Info", "账号密码修改"},
        {"ZarnVirtualUSB", "Warning", "告警"},
        {"ZarnVirtualUSB", "Please select a device.", "请选择一台设备。"},
        {"ZarnVirtualUSB", "Device disconnected by %1:%2", "设备被 %1:%2 断开"},
        {"ZarnVirtualUSB", "Failed to create path.", "创建文件夹失败。"},
        {"ZarnVirtualUSB", "Program file is missing, please download again.", "文件缺失，请重新下载。"},
        {"ZarnVirtualUSB", "解析json文件错误！", "解析json文件错误！"},
        {"ZarnVirtualUSB", "设备不存在", "设备不存在"},
        {"ZarnVirtualUSB", "out messagebox", "out messagebox"},
        {"ZarnVirtualUSBClass", "Add", "添加"},
        {"ZarnVirtualUSBClass", "Delete", "删除"},
        {"ZarnVirtualUSBClass", "Settings", "设置"},
        {"ZarnVirtualUSBClass", "Language", "语言"},
        {"ZarnVirtualUSBClass", "Chinese", "中文"},
        {"ZarnVirtualUSBClass", "English", "English"},
        {"QTranslator", "Application is alreadly running!", "程序已经运行中！"},
        {"QTranslator", "Warning", "告警"},
        {"AddDevice", "Dialog", "添加设备"},
        {"AddDevice", "Add Device", "添加设备"},
        {"AddDevice", "Loading...", "搜索设备中。。。"},
        {"AddDevice", "Loading. . .", "搜索设备中。。。"},
        {"AddDevice", "IP:", "IP:"},
        {"AddDevice", "Account:", "账号:"},
        {"AddDevice", "Password:", "密码:"},
        {"AddDevice", "OK", "确定"},
        {"AddDevice", "Cancel", "取消"},
        {"FdControl", "Warning", "告警"},
        {"FdControl", "initialization failed(1)", "初始化失败(错误代码):0x0001"},
        {"FdControl", "initialization failed(2)", "初始化失败(错误代码):0x0002"},
        {"FdControl", "initialization failed(4)", "初始化失败(错误代码):0x0004"},
    };
    for (const auto &row : rows) {
        QTest::addRow("%s/%s", row.context, row.source)
            << QString::fromUtf8(row.context) << QString::fromUtf8(row.source) << QString::fromUtf8(row.chinese);
    }
}

void TstTranslations::initTestCase()
{
    QVERIFY2(chineseTranslator.load(kChineseFile), qPrintable(kChineseFile));
    QVERIFY2(englishTranslator.load(kEnglishFile), qPrintable(kEnglishFile));
}

void TstTranslations::chineseTexts()
{
    QFETCH(QString, context);
    QFETCH(QString, source);
    QFETCH(QString, chinese);

    InstalledTranslator installed(chineseTranslator);
    QCOMPARE(QCoreApplication::translate(context.toUtf8().constData(), source.toUtf8().constData()), chinese);
}

void TstTranslations::englishTexts()
{
    QFETCH(QString, context);
    QFETCH(QString, source);

    // Installed over the Chinese one, as a switch back to English does: the newest wins.
    InstalledTranslator underneath(chineseTranslator);
    InstalledTranslator installed(englishTranslator);
    QCOMPARE(QCoreApplication::translate(context.toUtf8().constData(), source.toUtf8().constData()), source);
}

void TstTranslations::bothFilesHoldTheSameTexts()
{
    const auto zh = ReadTs(QStringLiteral(ZARN_TRANSLATIONS_DIR "/zarnvirtualusb_zh.ts"));
    const auto en = ReadTs(QStringLiteral(ZARN_TRANSLATIONS_DIR "/zarnvirtualusb_en.ts"));
    QVERIFY(!zh.isEmpty());
    QCOMPARE(en.keys(), zh.keys());
}

void TstTranslations::englishFileMapsEveryTextToItself()
{
    const auto en = ReadTs(QStringLiteral(ZARN_TRANSLATIONS_DIR "/zarnvirtualusb_en.ts"));
    QVERIFY(!en.isEmpty());
    for (auto it = en.cbegin(); it != en.cend(); ++it) {
        const QString source = it.key().section(QLatin1Char('\n'), 1);
        QVERIFY2(it->finished, qPrintable(it.key()));
        QCOMPARE(it->translation, source);
    }
}

QTEST_GUILESS_MAIN(TstTranslations)
#include "tst_Translations.moc"
