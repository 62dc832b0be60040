#include "splash/SplashSize.h"

QSize SplashSizeFor(const QSize &screen, const QSize &picture)
{
    const QSize area(screen.width() / 3, screen.height() / 3);
    if (picture.isEmpty())
        return area;
    // QSize::scaled is the rule QPixmap::scaled applies to the picture itself.
    return picture.scaled(area, Qt::KeepAspectRatio);
}
