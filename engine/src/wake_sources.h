#pragma once
// Things outside the scene tree that need the frame loop at a known time (an ad that finishes
// loading, say). An idle loop sleeps no longer than the earliest of them asks.
#include <functional>
#include <optional>

namespace engine::wake {

// Seconds of app time until the source needs a frame, or nullopt when it needs none.
using Source = std::function<std::optional<double>()>;

// Registers a source; remove it with the id before whatever it reads goes away.
int add(Source source);
void remove(int id);
// The earliest time any source asks for.
std::optional<double> next();

} // namespace engine::wake
