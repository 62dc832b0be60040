#pragma once
// Widths of texts in one font, each measured once: the table's thousand buttons show a
// handful of texts, and measuring a text shapes it every time.

#include <QFont>
#include <QHash>
#include <QString>

class TextWidthCache
{
public:
    // The width of the text's bounding rectangle in the font.
    int BoundingWidth(const QFont &font, const QString &text);

private:
    QFont measuredFont;
    QHash<QString, int> widths;
};
