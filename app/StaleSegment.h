#pragma once
// A shared-memory segment that a crashed instance left behind, where the system keeps one
// (System V memory outlives its processes; Windows frees a segment with its last handle).

#include <string>

// Removes the segment of the native key (UTF-8) unless a running instance is attached to it.
void RemoveStaleSegment(const std::string &nativeKey);
