#pragma once
// Texts of an occupied row's countdown bar, in the main window's translation
// context. The row redraw and the countdown tick both write them; the tick
// writes a thousand a second, so the patterns are translated and taken apart
// once per set, and each text is put together from the pieces.

#include <QString>
#include <QVector>

struct DeviceInfo;

class OccupancyTexts
{
public:
    OccupancyTexts(); // translated into the language in use now

    QString Self() const;                                                  // "Occupied"
    QString Self(const QString &strSeconds) const;                         // "Occupied:%1s"
    QString Other(const QString &strCpuName) const;                        // "%1 Occupied"
    QString Other(const QString &strCpuName, const QString &strSeconds) const; // "%1 Occupied:%2s"
    // The text of an occupied row's bar standing at `seconds`, after its record.
    QString Countdown(const DeviceInfo &info, int seconds) const;

    // A pattern of one or two arguments, cut where QString::arg puts them when first filled
    // (a row redraw fills one of the patterns, a tick all of them a thousand times): filling
    // it gives what arg gives, without reading the pattern again.
    class Pattern
    {
    public:
        explicit Pattern(const QString &pattern, int argumentCount);
        QString Fill(const QString &first, const QString &second = QString()) const;

    private:
        void Cut() const;

        QString pattern; // for arg itself, when the cut failed
        int argumentCount;
        mutable bool cutTried = false;
        mutable bool cut = false;
        mutable QVector<QString> pieces; // text before each argument, and after the last
        mutable QVector<int> argumentAt; // which argument follows pieces[i]
    };

private:
    QString self;
    Pattern selfSeconds;
    Pattern other;
    Pattern otherSeconds;
};
