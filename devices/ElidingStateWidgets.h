#pragma once
// The two widgets that show a row's state text: a label and a countdown bar. Each asks
// for the room its whole text needs, yet can be made narrower; a text that does not fit
// is then drawn cut at its end with "…", and hovering shows the whole text above the
// widget's own tooltip.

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
    bool event(QEvent *event) override;
};

class ElidingTimeBar : public QProgressBar
{
    Q_OBJECT

public:
    using QProgressBar::QProgressBar;

    // The whole text, as the plain bar would draw it (empty while it shows no text);
    // text() stays this too, for every reader of the bar.
    QString FullText() const;
    bool IsElided() const;
    // What the bar draws: the whole text, or its cut form when the bar is too narrow.
    QString DrawnText() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    // Whether the value is a count of seconds (not the full bar of an unlimited hold).
    void SetCountsSeconds(bool countsSeconds);
    // "Time left: 8:20" for a countdown of a minute or more, else empty.
    QString TimeLeftNote() const;

    // The countdown stepped only the value of this bar, out of sight: once shown again, the
    // bar asks for the text of its value (TextWanted).
    void SetTextBehind() { textBehind = true; }

Q_SIGNALS:
    void TextWanted();

protected:
    bool event(QEvent *event) override;
    void changeEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    int TextRoom() const;
    // The whole text's width, measured again only when the text or the font changed: the
    // bar asks for it at every step of its countdown, and measuring shapes the text.
    int FullTextWidth() const;

    bool secondsShown = false;
    bool textBehind = false;
    mutable QString measuredText;
    mutable int measuredWidth = 0;
};
