#pragma once
// Sizes of texts, each worked out once while the font, style and drawing features they
// were measured with stay the same; any other empties the store. Laying a text out shapes
// it anew every time, and the table's thousand rows show a few hundred texts at most.
// Past `most` texts (texts that come and go) it starts over.

#include <QFont>
#include <QHash>
#include <QSize>
#include <QString>

class QStyle;

class TextSizes
{
public:
    explicit TextSizes(int most) : mostTexts(most) {}

    // The size of `text`, from `measure()` the first time it is asked for in this font,
    // style and features (0 where the caller has none).
    template <typename Measure>
    QSize Of(const QString &text, const QFont &font, const QStyle *style, int features, Measure measure)
    {
        if (font != sizedFont || style != sizedStyle || features != sizedFeatures || sizes.size() >= mostTexts) {
            sizes.clear();
            sizedFont = font;
            sizedStyle = style;
            sizedFeatures = features;
        }
        auto it = sizes.constFind(text);
        if (it == sizes.constEnd())
            it = sizes.insert(text, measure());
        return *it;
    }

private:
    const int mostTexts;
    QFont sizedFont;
    const QStyle *sizedStyle = nullptr;
    int sizedFeatures = 0;
    QHash<QString, QSize> sizes;
};
