#pragma once
// The two widgets that show a row's state text: a label and a countdown bar. Each asks
// for the room its whole text needs, yet can be made narrower; a text that does not fit
// is then drawn cut at its end with "…", and hovering shows the whole text above the
// row's tooltip (StateToolTipHead).

#include <QLabel>
#include <QProgressBar>

class ElidingStateLabel : public QLabel
{
    Q_OBJECT

public:
    using QLabel::QLabel;

    // True when the text does not fit and is drawn cut.
    bool IsElided() const;
    QString DrawnText() const;

    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
};

class ElidingTimeBar;
class OccupancyTexts;
struct DeviceInfo;
bool StepCountdown(ElidingTimeBar *bar, int count, const OccupancyTexts &texts, const DeviceInfo &info);
int TimeBarCount(const QProgressBar *bar);

// A row's countdown bar. Its count is read by TimeBarCount() and stepped by StepCountdown()
// (devices/TimeBarUpdate.h); the bar's value() is not the count while it counts out of sight,
// and is hidden here.
class ElidingTimeBar : public QProgressBar
{
    Q_OBJECT

public:
    using QProgressBar::QProgressBar;

    int value() const = delete;

    // The whole text, as the plain bar would draw it (empty while it shows no text);
    // text() stays this too, for every reader of the bar.
    QString FullText() const;
    bool IsElided() const;
    // What the bar draws: the whole text, or its cut form when the bar is too narrow.
    QString DrawnText() const;
    // The part of the text that is cut when it does not fit (the holder's name), so that
    // the rest (the seconds left) stays whole; empty: the text is cut at its end.
    void SetCutFirst(const QString &part);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    // Whether the value is a count of seconds (not the full bar of an unlimited hold). Called
    // as a new count starts, its range and value set next: a count kept out of sight ends.
    void SetCountsSeconds(bool countsSeconds);
    // "Time left: 8:20" for a countdown of a minute or more, else empty.
    QString TimeLeftNote() const;

Q_SIGNALS:
    // Shown after counting out of sight: its text is to catch up with its count.
    void TextWanted();

protected:
    void changeEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    friend bool StepCountdown(ElidingTimeBar *bar, int count, const OccupancyTexts &texts, const DeviceInfo &info);
    friend int TimeBarCount(const QProgressBar *bar);

    // Out of sight, the countdown keeps its count here, not in the bar's value: setting the
    // value reaches into the bar's private data, its range and its signal, a thousand bars
    // a second, and the memory of a thousand rows does not stay in the processor's caches.
    // Once shown, the bar takes the count as its value and asks for its text (TextWanted).
    void CountOutOfSight(int count)
    {
        countBehind = count;
        counting = true;
    }
    // Whether a step only counts: the bar counts out of sight already, or its cell is hidden
    // (the table hides the cells of rows far from its viewport, also in a hidden window).
    bool OutOfSight() const { return counting || (parentWidget() && parentWidget()->isHidden()); }
    // What the bar counts: its value, or the count kept while it was out of sight.
    int Count() const { return counting ? countBehind : QProgressBar::value(); }

    int TextRoom() const;
    // The whole text's width, measured again only when the text or the font changed: the
    // bar asks for it at every step of its countdown, and measuring shapes the text.
    int FullTextWidth() const;

    QString cutFirst;
    bool secondsShown = false;
    bool counting = false; // out of sight: the count is countBehind
    int countBehind = 0;
    mutable QString measuredText;
    mutable int measuredWidth = 0;
};

// What a state widget shows above its row's tooltip: its whole text when it is drawn cut, and
// the bar's note of the time left; empty for any other widget. Measuring shapes the text, too
// costly for the many other events of a thousand rows: asked for tooltips only.
QString StateToolTipHead(const QWidget *widget);
