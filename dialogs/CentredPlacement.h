#pragma once
// Where a dialog opens: centred over the window it belongs to, kept on that window's screen.

#include <QPoint>
#include <QRect>
#include <QSize>

class QWidget;

// Top-left corner of a frame of `dialog` size centred over `anchor`, moved inside `screen`.
QPoint CentredPosition(const QRect &anchor, const QSize &dialog, const QRect &screen);

// Moves `dialog` (not yet shown, or shown) centred over the visible `anchor`; a hidden
// or missing anchor leaves it where the window system puts it.
void CentreOver(QWidget *dialog, const QWidget *anchor);
