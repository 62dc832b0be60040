#include "devices/OccupancyTexts.h"

#include "core/DeviceInfo.h"

#include <QCoreApplication>

namespace {
// Noncharacters stand for the arguments while the pattern is cut; no translation holds them.
constexpr char16_t kMarkers[] = {0xFDD0, 0xFDD1};
} // namespace

OccupancyTexts::Pattern::Pattern(const QString &text, int count) : pattern(text), argumentCount(count)
{
}

void OccupancyTexts::Pattern::Cut() const
{
    cutTried = true;
    if (pattern.contains(QChar(kMarkers[0])) || pattern.contains(QChar(kMarkers[1])))
        return;
    const QString marked = argumentCount == 1
        ? pattern.arg(QChar(kMarkers[0]))
        : pattern.arg(QString(QChar(kMarkers[0])), QString(QChar(kMarkers[1])));
    QString piece;
    for (const QChar c : marked) {
        const int argument = c == QChar(kMarkers[0]) ? 0 : c == QChar(kMarkers[1]) ? 1 : -1;
        if (argument < 0) {
            piece += c;
            continue;
        }
        pieces << piece;
        argumentAt << argument;
        piece.clear();
    }
    pieces << piece;
    cut = true;
}

QString OccupancyTexts::Pattern::Fill(const QString &first, const QString &second) const
{
    if (!cutTried)
        Cut();
    if (!cut)
        return argumentCount == 1 ? pattern.arg(first) : pattern.arg(first, second);
    int length = 0;
    for (int i = 0; i < argumentAt.size(); ++i)
        length += pieces.at(i).size() + (argumentAt.at(i) == 0 ? first : second).size();
    length += pieces.last().size();
    QString text;
    text.reserve(length);
    for (int i = 0; i < argumentAt.size(); ++i)
        text.append(pieces.at(i)).append(argumentAt.at(i) == 0 ? first : second);
    text.append(pieces.last());
    return text;
}

OccupancyTexts::OccupancyTexts()
    : self(QCoreApplication::translate("ZarnVirtualUSB", "Occupied")),
      selfSeconds(QCoreApplication::translate("ZarnVirtualUSB", "Occupied:%1s"), 1),
      other(QCoreApplication::translate("ZarnVirtualUSB", "%1 Occupied"), 1),
      otherSeconds(QCoreApplication::translate("ZarnVirtualUSB", "%1 Occupied:%2s"), 2)
{
}

QString OccupancyTexts::Self() const
{
    return self;
}

QString OccupancyTexts::Self(const QString &strSeconds) const
{
    return selfSeconds.Fill(strSeconds);
}

QString OccupancyTexts::Other(const QString &strCpuName) const
{
    return other.Fill(strCpuName);
}

QString OccupancyTexts::Other(const QString &strCpuName, const QString &strSeconds) const
{
    return otherSeconds.Fill(strCpuName, strSeconds);
}

QString OccupancyTexts::Countdown(const DeviceInfo &info, int seconds) const
{
    if (info.state == OccupiedBySelf)
        return info.selfUnlimited ? Self() : Self(QString::number(seconds));
    return info.otherUnlimited ? Other(info.occupiedCpuName) : Other(info.occupiedCpuName, QString::number(seconds));
}
