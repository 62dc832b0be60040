/*
 * Draws a row's state text, in a label or on a progress bar, cut with an ellipsis when the widget
 * is too narrow, while the stored text stays whole. Both widgets compare the text's width with
 * their room and paint a cut text from DrawnText(). The bar measures through a cache that a font
 * or style change clears. A count kept out of sight becomes the bar's value in showEvent(), which
 * then asks for a matching text.
 */
#include "devices/ElidingStateWidgets.h"

#include "devices/DurationText.h"

#include <QCoreApplication>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionProgressBar>
#include <QStylePainter>
#include <QStringList>

namespace {

// Room the bar's frame and the style leave around its text.
constexpr int kBarTextPadding = 8;
// Narrowest a state widget becomes: the "…" and a few letters.
constexpr int kMinimumTextWidth = 24;

} // namespace

bool ElidingStateLabel::IsElided() const
{
    return fontMetrics().horizontalAdvance(text()) > contentsRect().width();
}

QString ElidingStateLabel::DrawnText() const
{
    return fontMetrics().elidedText(text(), Qt::ElideRight, contentsRect().width());
}

QSize ElidingStateLabel::minimumSizeHint() const
{
    const QSize full = QLabel::minimumSizeHint();
    // The smaller width wins: a hint of 300 drops to 24 so a layout may squeeze the label, while
    // one of 15 stays 15.
    return QSize(qMin(full.width(), kMinimumTextWidth), full.height());
}

void ElidingStateLabel::paintEvent(QPaintEvent *event)
{
    if (!IsElided()) {
        QLabel::paintEvent(event);
        return;
    }
    QPainter painter(this);
    style()->drawItemText(&painter, contentsRect(), QStyle::visualAlignment(layoutDirection(), alignment()),
                          palette(), isEnabled(), DrawnText(), foregroundRole());
}

QString ElidingTimeBar::FullText() const
{
    return QProgressBar::text();
}

int ElidingTimeBar::TextRoom() const
{
    return width() - kBarTextPadding;
}

int ElidingTimeBar::FullTextWidth() const
{
    const QString full = FullText();
    // The cache is keyed by the text alone, so anything else that changes the width must clear it,
    // as changeEvent() does. Its initial state is already right for an empty text.
    if (full != measuredText) {
        measuredText = full;
        measuredWidth = fontMetrics().horizontalAdvance(full);
    }
    return measuredWidth;
}

bool ElidingTimeBar::IsElided() const
{
    return FullTextWidth() > TextRoom();
}

QString ElidingTimeBar::DrawnText() const
{
    const QString full = FullText();
    if (!IsElided())
        return full;
    const QFontMetrics metrics = fontMetrics();
    const int at = cutFirst.isEmpty() ? -1 : full.indexOf(cutFirst);
    if (at < 0)
        return metrics.elidedText(full, Qt::ElideRight, TextRoom());
    // The rest keeps its room; the part gets what is left, "…" at least.
    const QString before = full.left(at);
    const QString after = full.mid(at + cutFirst.size());
    // With 100 pixels of text room and 70 taken by the rest, the part is elided to 30; when no
    // more than the ellipsis would fit, the ellipsis alone stands for it.
    const int room = TextRoom() - metrics.horizontalAdvance(before + after);
    const QString ellipsis(QChar(0x2026));
    const QString cut = room > metrics.horizontalAdvance(ellipsis) ? metrics.elidedText(cutFirst, Qt::ElideRight, room)
                                                                   : ellipsis;
    return before + cut + after;
}

void ElidingTimeBar::SetCutFirst(const QString &part)
{
    if (cutFirst == part)
        return;
    cutFirst = part;
    update();
}

void ElidingTimeBar::paintEvent(QPaintEvent *)
{
    QStylePainter painter(this);
    QStyleOptionProgressBar option;
    initStyleOption(&option);
    option.text = DrawnText();
    painter.drawControl(QStyle::CE_ProgressBar, option);
}

// Wide enough for the whole text; the countdown only shortens it.
QSize ElidingTimeBar::sizeHint() const
{
    const QSize base = QProgressBar::sizeHint();
    // Adds the same padding that TextRoom() takes off, so a bar at its hinted width is not cut: a
    // text of 120 asks for at least 128, which leaves exactly 120.
    return QSize(qMax(base.width(), FullTextWidth() + kBarTextPadding), base.height());
}

QSize ElidingTimeBar::minimumSizeHint() const
{
    const QSize base = QProgressBar::minimumSizeHint();
    return QSize(qMin(base.width(), kMinimumTextWidth), base.height());
}

void ElidingTimeBar::SetCountsSeconds(bool countsSeconds)
{
    secondsShown = countsSeconds;
    // Otherwise Count() would go on returning the old countBehind, and the next showEvent() would
    // write it over the new value.
    counting = false;
}

// A countdown of a minute or more reads more easily as minutes and seconds.
QString ElidingTimeBar::TimeLeftNote() const
{
    if (!secondsShown || minimum() == maximum() || Count() < 60)
        return QString();
    return QCoreApplication::translate("ZarnVirtualUSB", "Time left: %1").arg(MinutesSeconds(Count()));
}

void ElidingTimeBar::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) {
        // Forget the measure: the empty text's width is 0 in every font.
        measuredText.clear();
        measuredWidth = 0;
    }
    QProgressBar::changeEvent(event);
}

void ElidingTimeBar::showEvent(QShowEvent *event)
{
    QProgressBar::showEvent(event);
    if (counting) {
        // Cleared before setValue(), so whoever reacts to the value change or to TextWanted()
        // reads the count from the bar itself.
        counting = false;
        // Painted with the next ordinary update, once the text has caught up too.
        setUpdatesEnabled(false);
        setValue(countBehind);
        setUpdatesEnabled(true);
        Q_EMIT TextWanted();
    }
}

// A bar can give two lines, its whole text and then the time left; the note comes even when
// nothing is cut. A null widget fails both casts and gives an empty string.
QString StateToolTipHead(const QWidget *widget)
{
    QStringList head;
    if (const auto *label = qobject_cast<const ElidingStateLabel *>(widget)) {
        if (label->IsElided())
            head << label->text();
    } else if (const auto *bar = qobject_cast<const ElidingTimeBar *>(widget)) {
        if (bar->IsElided())
            head << bar->FullText();
        const QString note = bar->TimeLeftNote();
        if (!note.isEmpty())
            head << note;
    }
    return head.join(QLatin1Char('\n'));
}
