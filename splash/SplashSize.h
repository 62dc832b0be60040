#pragma once

#include <QSize>

// The splash dialog's fixed size: the picture scaled to fit within a third of the
// screen in each direction (integer division), keeping its aspect ratio.
// A picture without size (it failed to load) takes that whole third, so the dialog
// still shows its countdown and link.
QSize SplashSizeFor(const QSize &screen, const QSize &picture);
