#pragma once
// Hides the notification-area buttons of other programs whose text contains a word.

#include <string>

// Every button whose text contains `text` (case-sensitive) is hidden, in the task bar's
// notification area or else in its overflow area.
void HideTrayIcons(const std::wstring &text);
