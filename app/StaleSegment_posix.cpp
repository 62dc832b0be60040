#include "app/StaleSegment.h"

#include <QSharedMemory>
#include <QString>

void RemoveStaleSegment(const std::string &nativeKey)
{
    // Detaching the last attachment removes the segment: that clears one left by a
    // crash, and leaves one that a running instance is attached to.
    QSharedMemory probe;
    probe.setNativeKey(QString::fromStdString(nativeKey));
    if (probe.attach())
        probe.detach();
}
