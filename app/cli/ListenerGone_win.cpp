#include "app/cli/ListenerGone.h"

bool ListenerGone(const char *)
{
    // A named-pipe server makes a new pipe instance for each client and is not given up
    // when one connection fails.
    return false;
}
