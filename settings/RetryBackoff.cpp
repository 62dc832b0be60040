#include "settings/RetryBackoff.h"

#include <algorithm>

bool RetryBackoff::Due()
{
    if (ticksLeft_ > 0)
        --ticksLeft_;
    return ticksLeft_ == 0;
}

void RetryBackoff::Failed()
{
    wait_ = std::min(wait_ * 2, kLongestWait);
    ticksLeft_ = wait_;
}

void RetryBackoff::Reset()
{
    wait_ = 1;
    ticksLeft_ = 1;
}
