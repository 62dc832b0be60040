/*
 * Due counts ticksLeft down to zero and stays true there until Failed or Reset sets it again.
 */
#include "settings/RetryBackoff.h"

#include <algorithm>

bool RetryBackoff::Due()
{
    if (ticksLeft > 0)
        --ticksLeft;
    return ticksLeft == 0;
}

void RetryBackoff::Failed()
{
    // After 16 comes 30, not 32.
    wait = std::min(wait * 2, kLongestWait);
    ticksLeft = wait;
}

void RetryBackoff::Reset()
{
    wait = 1;
    ticksLeft = 1;
}
