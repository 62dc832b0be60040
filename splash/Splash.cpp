/*
 * Builds a frameless start-up dialog, sizes it from the screen and the picture, and runs its
 * countdown on timers. The constructor sets up the form first, because the later steps reach into
 * its widgets, and schedules the timers last; they fire once an event loop runs. Each tick shows
 * countDown and lowers it, and a final timer closes the dialog.
 */
#include "splash/Splash.h"

#include "core/ZarnLog.h"
#include "core/ProductInfo.h"
#include "splash/SplashSize.h"
#include "ui_Splash.h"
#include "zarn_build_config.h"

#include <QDesktopServices>
#include <QGraphicsDropShadowEffect>
#include <QGuiApplication>
#include <QImageReader>
#include <QScreen>
#include <QTimer>
#include <QUrl>

namespace {

const QString kPicture = QStringLiteral(":/ZarnVirtualUSB/Image/show.jpg");

// Room around the picture, inside the translucent window, for the shadow.
constexpr int kShadowMargin = 24;

// One display per second, then the dialog closes.
constexpr int kCountDownSteps = 5;
constexpr int kStepMs = 1000;

} // namespace

Splash::Splash(QWidget *parent)
    : QDialog(parent)
    , ui(std::make_unique<Ui::Splash>())
{
    ui->setupUi(this);
    setAttribute(Qt::WA_TranslucentBackground);
    // On Windows the translucent background needs the frameless flag as well.
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint);

    setWindowTitle(WindowTitle());
    ui->mainWidget->setStyleSheet(QStringLiteral("QWidget#mainWidget{border-image: url(%1);}").arg(kPicture));
    auto *shadow = new QGraphicsDropShadowEffect(this);
    shadow->setOffset(0, 0);
    shadow->setColor(QColor(QStringLiteral("#444444")));
    shadow->setBlurRadius(30);
    ui->mainWidget->setGraphicsEffect(shadow);

    // Without this margin the window's edge would cut the shadow off.
    ui->verticalLayout->setContentsMargins(kShadowMargin, kShadowMargin, kShadowMargin, kShadowMargin);
    FitToScreen();
    ShowVendorLink();
    ScheduleCountDown();
}

Splash::~Splash() = default;

void Splash::FitToScreen()
{
    const QScreen *pScreen = screen() ? screen() : QGuiApplication::primaryScreen();
    const QSize screenSize = pScreen ? pScreen->geometry().size() : QSize();
    // A 1920x1080 screen gives an area of 640x360, so a 1000x500 picture becomes 640x320. The
    // shadow margin is taken out of this size, not added to it.
    const QSize size = SplashSizeFor(screenSize, QImageReader(kPicture).size());
    ZTRACE() << screenSize << size;
    setFixedSize(size);
}

void Splash::ShowVendorLink()
{
    // The target keeps the address's final "/"; the shown text goes without it.
    const QString strTarget = QString::fromUtf8(ZarnBuild::kVendorUrl);
    QString strShown = strTarget;
    if (strShown.endsWith(QLatin1Char('/')))
        strShown.chop(1);
    ui->lb->setText(QStringLiteral("<a href = \"%1\">%2").arg(strTarget, strShown));
    connect(ui->lb, &QLabel::linkActivated, this, &Splash::SlotOpenUrl);
}

void Splash::ScheduleCountDown()
{
    // Scheduled now, so the first value shows as soon as the modal loop runs.
    for (int step = 0; step < kCountDownSteps; ++step)
        QTimer::singleShot(step * kStepMs, this, &Splash::SlotCountDown);
    // The steps fire at 0, 1000, 2000, 3000 and 4000 ms, and the close follows at 5000 ms. The
    // start value of countDown must match kCountDownSteps, or the text would not end at "1s".
    QTimer::singleShot(kCountDownSteps * kStepMs, this, &Splash::close);
}

void Splash::SlotCountDown()
{
    ui->lbTime->setText(QStringLiteral("%1s").arg(countDown));
    --countDown;
}

void Splash::SlotOpenUrl(const QString &strUrl)
{
    ZTRACE() << strUrl;
    QDesktopServices::openUrl(QUrl(strUrl, QUrl::TolerantMode));
}
