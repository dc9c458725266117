// A dialog that takes points picked in the section view (the crack-depth line of the crack
// settings) registers itself here while it is open; the view hands it the points it picks. One
// picker at a time: the last registered wins, and it is removed only by its own owner.
#pragma once

#include <functional>

namespace ViewPointPick {
// waiting: the picker wants a point now; pick: takes a point (false when it was not taken).
void Register(const void* owner, std::function<bool()> waiting, std::function<bool(double, double)> pick);
void Unregister(const void* owner);
bool IsWaiting();
bool Pick(double x, double y);
} // namespace ViewPointPick
