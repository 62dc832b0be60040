#include "devices/TextWidthCache.h"

#include <QFontMetrics>

namespace {
// More than the buttons' texts in both languages; a longer list means texts that come and go.
constexpr int kMostTexts = 64;
}

int TextWidthCache::BoundingWidth(const QFont &font, const QString &text)
{
    if (font != measuredFont || widths.size() >= kMostTexts) {
        widths.clear();
        measuredFont = font;
    }
    auto it = widths.constFind(text);
    if (it == widths.constEnd())
        it = widths.insert(text, QFontMetrics(font).boundingRect(text).width());
    return *it;
}
