#pragma once
// Starting the program when the user logs in, hidden in the background: on Linux an XDG
// autostart entry (~/.config/autostart/), on Windows the current user's Run key. Free of Qt
// types so the Windows layer compiles on its own.

#include <string>

namespace LoginStart {

// Whether the program is set to start at login.
bool IsOn();
// Sets the program at strProgramPath (UTF-8) to start at login with "--background", or
// removes that. False when it could not be written.
bool Set(bool bOn, const std::string &strProgramPath);

} // namespace LoginStart
