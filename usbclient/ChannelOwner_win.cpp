#include "usbclient/ChannelOwner.h"

std::string DefaultChannelOfAnotherUser()
{
    // Not told on Windows: the vendor's client makes its pipe, and whose server process
    // holds it is not asked here.
    return std::string();
}
