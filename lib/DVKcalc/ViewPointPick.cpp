/*
 * Holds the one current picker in a function-local static; Register replaces it, and IsWaiting and
 * Pick read it.
 */
#include "ViewPointPick.h"

namespace {
struct Picker {
    const void* owner = nullptr;
    std::function<bool()> waiting;
    std::function<bool(double, double)> pick;
};
Picker& Current() {
    static Picker p;
    return p;
}
} // namespace

void ViewPointPick::Register(const void* owner, std::function<bool()> waiting,
                             std::function<bool(double, double)> pick) {
    Current() = Picker{owner, std::move(waiting), std::move(pick)};
}

void ViewPointPick::Unregister(const void* owner) {
    if (Current().owner == owner)
        Current() = Picker{};
}

bool ViewPointPick::IsWaiting() {
    const Picker& p = Current();
    // Without a waiting function a picker counts as waiting; a null owner or an empty pick
    // function never does.
    return p.owner && p.pick && (!p.waiting || p.waiting());
}

bool ViewPointPick::Pick(double x, double y) {
    return IsWaiting() && Current().pick(x, y);
}
