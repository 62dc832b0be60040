#pragma once
// Whether a JSON text names a member twice in one object. Qt's parser keeps the last of
// the two silently, so {"command":"list","command":"disconnect-all"} would run its last
// value; a message of ours never repeats a name, and one that does is refused.

#include <QByteArray>

// `json` must be valid JSON (check with Qt's parser first). Names compare after their
// escapes are read, so "a" and "\u0061" are the same name.
bool HasRepeatedName(const QByteArray &json);
