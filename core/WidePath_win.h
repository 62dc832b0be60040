#pragma once
// Windows takes file names as UTF-16; the layers' interfaces pass them as UTF-8.

#include <string>

// Empty when `utf8` is no valid UTF-8 (or empty).
std::wstring WideFromUtf8(const std::string &utf8);
