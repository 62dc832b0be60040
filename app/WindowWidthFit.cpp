#include "app/WindowWidthFit.h"

#include <algorithm>

int WindowWidthFit::NextWidth(int tableNeeds, int tableHas, int windowWidth, int screenRoom)
{
    // A need met before is not pressed again: a window the user made narrower stays so,
    // its texts cut with the whole text in their tooltips.
    if (tableNeeds <= largestNeed)
        return windowWidth;
    largestNeed = tableNeeds;
    if (tableNeeds <= tableHas)
        return windowWidth;
    const int wanted = windowWidth + tableNeeds - tableHas;
    return std::max(windowWidth, std::min(wanted, screenRoom * 2 / 3));
}
