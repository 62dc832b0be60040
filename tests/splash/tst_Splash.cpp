// The splash dialog: its size rule, its window set-up, the countdown, the vendor link
// and closing itself after five seconds, on real widgets and timers (offscreen).

#include "core/ProductInfo.h"
#include "splash/Splash.h"
#include "splash/SplashSize.h"
#include "zarn_build_config.h"

#include <QDesktopServices>
#include <QElapsedTimer>
#include <QGraphicsDropShadowEffect>
#include <QGuiApplication>
#include <QImageReader>
#include <QLabel>
#include <QLayout>
#include <QScreen>
#include <QTextBlock>
#include <QTextDocument>
#include <QTimer>
#include <QUrl>
#include <QtTest>

namespace {

const QString kPicture = QStringLiteral(":/ZarnVirtualUSB/Image/show.jpg");

QString VendorUrl()
{
    return QString::fromUtf8(ZarnBuild::kVendorUrl);
}

// Takes the links the desktop would open, instead of a browser.
class UrlCatcher : public QObject
{
    Q_OBJECT

public:
    QList<QUrl> urls;

public Q_SLOTS:
    void Open(const QUrl &url) { urls.append(url); }
};

// The anchor target and the plain text of a label's rich text.
struct LinkParts
{
    QString target;
    QString text;
};

LinkParts ParseLink(const QString &html)
{
    QTextDocument document;
    document.setHtml(html);
    LinkParts parts;
    parts.text = document.toPlainText();
    for (auto it = document.begin().begin(); !it.atEnd(); ++it) {
        if (it.fragment().charFormat().isAnchor())
            parts.target = it.fragment().charFormat().anchorHref();
    }
    return parts;
}

QLabel *Label(const Splash &splash, const char *name)
{
    return splash.findChild<QLabel *>(QLatin1String(name));
}

} // namespace

class TstSplash : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void sizeFitsAThirdOfTheScreen_data();
    void sizeFitsAThirdOfTheScreen();
    void dialogTakesTheSizeOfItsScreen();
    void windowIsFramelessTranslucentWithPictureAndShadow();
    void formKeepsItsFontsAndStyles();
    void countDownShowsFiveToOne();
    void linkShowsTheAddressWithoutItsFinalSlash();
    void clickingTheLinkOpensTheAddressWithItsFinalSlash();
    void closesItselfAfterFiveSecondsCountingDown();
};

void TstSplash::sizeFitsAThirdOfTheScreen_data()
{
    QTest::addColumn<QSize>("screen");
    QTest::addColumn<QSize>("picture");
    QTest::addColumn<QSize>("expected");

    QTest::newRow("1920x1080 fits the height") << QSize(1920, 1080) << QSize(400, 300) << QSize(480, 360);
    QTest::newRow("1366x768 rounds down") << QSize(1366, 768) << QSize(400, 300) << QSize(341, 256);
    QTest::newRow("800x600 fits the width") << QSize(800, 600) << QSize(400, 300) << QSize(266, 200);
    QTest::newRow("tall picture") << QSize(1920, 1080) << QSize(300, 400) << QSize(270, 360);
    QTest::newRow("small picture grows") << QSize(2560, 1440) << QSize(40, 30) << QSize(640, 480);
    QTest::newRow("no picture takes the third") << QSize(1920, 1080) << QSize() << QSize(640, 360);
}

void TstSplash::sizeFitsAThirdOfTheScreen()
{
    QFETCH(QSize, screen);
    QFETCH(QSize, picture);
    QFETCH(QSize, expected);

    QCOMPARE(SplashSizeFor(screen, picture), expected);
}

void TstSplash::dialogTakesTheSizeOfItsScreen()
{
    QCOMPARE(QImageReader(kPicture).size(), QSize(400, 300));

    Splash splash;
    const QSize expected = SplashSizeFor(QGuiApplication::primaryScreen()->geometry().size(), QSize(400, 300));
    QCOMPARE(splash.minimumSize(), expected);
    QCOMPARE(splash.maximumSize(), expected);
    splash.show();
    QVERIFY(QTest::qWaitForWindowExposed(&splash));
    QCOMPARE(splash.size(), expected);
}

void TstSplash::windowIsFramelessTranslucentWithPictureAndShadow()
{
    Splash splash;
    QCOMPARE(splash.windowTitle(), QStringLiteral("Halvane打印机服务器扫描工具 V1.0.25"));
    QCOMPARE(splash.windowTitle(), WindowTitle());
    QVERIFY(splash.testAttribute(Qt::WA_TranslucentBackground));
    QCOMPARE(splash.windowFlags() & (Qt::WindowType_Mask | Qt::FramelessWindowHint),
             Qt::Window | Qt::FramelessWindowHint);

    auto *mainWidget = splash.findChild<QWidget *>(QStringLiteral("mainWidget"));
    QVERIFY(mainWidget);
    QCOMPARE(mainWidget->styleSheet(),
             QStringLiteral("QWidget#mainWidget{border-image: url(:/ZarnVirtualUSB/Image/show.jpg);}"));
    auto *shadow = qobject_cast<QGraphicsDropShadowEffect *>(mainWidget->graphicsEffect());
    QVERIFY(shadow);
    QCOMPARE(shadow->offset(), QPointF(0, 0));
    QCOMPARE(shadow->color(), QColor(QStringLiteral("#444444")));
    QCOMPARE(shadow->blurRadius(), 30.0);

    // The shadow's room inside the translucent window.
    auto *outer = splash.findChild<QLayout *>(QStringLiteral("verticalLayout"));
    QVERIFY(outer);
    QCOMPARE(outer->contentsMargins(), QMargins(24, 24, 24, 24));
}

void TstSplash::formKeepsItsFontsAndStyles()
{
    Splash splash;
    QLabel *time = Label(splash, "lbTime");
    QLabel *link = Label(splash, "lb");
    QVERIFY(time && link);

    QCOMPARE(time->font().pointSize(), 17);
    QVERIFY(time->font().bold());
    QCOMPARE(time->styleSheet(), QStringLiteral("background-color: rgb(255, 255, 255);"));
    QCOMPARE(time->text(), QStringLiteral("<html><head/><body><p><br/></p></body></html>"));

    QCOMPARE(link->font().pointSize(), 12);
    QVERIFY(link->font().bold());
    QVERIFY(link->font().kerning());
    QCOMPARE(link->alignment(), Qt::AlignCenter);
    QCOMPARE(link->layoutDirection(), Qt::LeftToRight);
    QVERIFY(splash.findChild<QWidget *>(QStringLiteral("widget")));
}

void TstSplash::countDownShowsFiveToOne()
{
    Splash splash;
    QLabel *time = Label(splash, "lbTime");
    QVERIFY(time);
    QStringList shown;
    for (int i = 0; i < 5; ++i) {
        splash.SlotCountDown();
        shown << time->text();
    }
    QCOMPARE(shown,
             QStringList({QStringLiteral("5s"), QStringLiteral("4s"), QStringLiteral("3s"), QStringLiteral("2s"),
                          QStringLiteral("1s")}));
}

void TstSplash::linkShowsTheAddressWithoutItsFinalSlash()
{
    QVERIFY(VendorUrl().endsWith(QLatin1Char('/')));
    const QString withoutSlash = VendorUrl().chopped(1);

    Splash splash;
    QLabel *link = Label(splash, "lb");
    QVERIFY(link);
    QCOMPARE(link->text(), QStringLiteral("<a href = \"%1\">%2").arg(VendorUrl(), withoutSlash));
    const LinkParts parts = ParseLink(link->text());
    QCOMPARE(parts.target, VendorUrl());
    QCOMPARE(parts.text, withoutSlash);
}

void TstSplash::clickingTheLinkOpensTheAddressWithItsFinalSlash()
{
    const QString scheme = QUrl(VendorUrl()).scheme();
    UrlCatcher catcher;
    QDesktopServices::setUrlHandler(scheme, &catcher, "Open");
    const auto restore = qScopeGuard([&] { QDesktopServices::unsetUrlHandler(scheme); });

    Splash splash;
    splash.show();
    QVERIFY(QTest::qWaitForWindowExposed(&splash));
    QLabel *link = Label(splash, "lb");
    QVERIFY(link);

    // The label centres its one line of text, which is all link.
    QTest::mouseClick(link, Qt::LeftButton, Qt::NoModifier, link->rect().center());
    QTRY_COMPARE_WITH_TIMEOUT(catcher.urls.size(), 1, 2000);
    QCOMPARE(catcher.urls.first(), QUrl(VendorUrl()));
}

void TstSplash::closesItselfAfterFiveSecondsCountingDown()
{
    Splash splash;
    QLabel *time = Label(splash, "lbTime");
    QVERIFY(time);

    QElapsedTimer clock;
    // Everything seen on the countdown label while the modal loop runs, and when
    // its last second began.
    QStringList seen;
    qint64 lastSecondAt = -1;
    const auto record = [&] {
        if (!seen.isEmpty() && seen.last() == time->text())
            return;
        seen << time->text();
        if (seen.last() == QLatin1String("1s"))
            lastSecondAt = clock.elapsed();
    };
    QTimer watcher;
    connect(&watcher, &QTimer::timeout, &splash, record);
    watcher.start(20);
    // Queued behind the dialog's first countdown step, which was queued at construction.
    QString first;
    QMetaObject::invokeMethod(&splash, [&] { first = time->text(); }, Qt::QueuedConnection);
    // A bound, should the dialog not close by itself.
    bool forced = false;
    QTimer::singleShot(15000, &splash, [&] {
        forced = true;
        splash.reject();
    });

    clock.start();
    splash.exec();
    const qint64 elapsed = clock.elapsed();
    record();

    QVERIFY2(!forced, "the splash did not close by itself");
    QVERIFY(!splash.isVisible());
    // Coarse timers may fire a little early; it must not close before the countdown ran.
    QVERIFY2(elapsed >= 4500, qPrintable(QString::number(elapsed)));
    // It closes when the last second is over, not a second later (generous for a busy machine).
    QVERIFY(lastSecondAt >= 0);
    QVERIFY2(elapsed - lastSecondAt < 1900, qPrintable(QString::number(elapsed - lastSecondAt)));
    QCOMPARE(first, QStringLiteral("5s"));
    QCOMPARE(time->text(), QStringLiteral("1s"));
    QVERIFY(!seen.contains(QStringLiteral("0s")));
    // Whatever the sampling caught, it ran down from 5s to 1s and never back up.
    const QStringList countdown = {QStringLiteral("5s"), QStringLiteral("4s"), QStringLiteral("3s"),
                                   QStringLiteral("2s"), QStringLiteral("1s")};
    int previous = -1;
    for (const QString &text : seen) {
        const int index = countdown.indexOf(text);
        if (index < 0)
            continue; // the form's empty first text
        QVERIFY2(index > previous, qPrintable(seen.join(QLatin1Char(','))));
        previous = index;
    }
}

QTEST_MAIN(TstSplash)
#include "tst_Splash.moc"
