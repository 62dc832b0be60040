// Windows frees a segment when its last handle closes, a crashed process's too: nothing is
// left behind.
#include "app/StaleSegment.h"

void RemoveStaleSegment(const std::string &)
{
}
