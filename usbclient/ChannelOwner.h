#pragma once
// Whether another user's USB client holds the channel that ours must serve (another user's
// window runs on this computer): ours then cannot start, and nothing can be attached here.
// Plain C++, so that the Windows side stays free of Qt types.

#include <string>

// The default channel's name when it belongs to another user; empty otherwise.
std::string DefaultChannelOfAnotherUser();
