/*
 * Joins label and host name; an empty label gives the bare name.
 */
#include "app/ComputerNameText.h"

QString ComputerNameText(const QString &label, const QString &hostName)
{
    if (label.isEmpty() || label.back().isSpace())
        return label + hostName;
    return label + QLatin1Char(' ') + hostName;
}
