#pragma once
// Loads for a caller that reports its own failures: a scene load says which scene did not load
// and why, on every attempt, where other callers are told once a run.
#include "engine/resources.h"

namespace engine {

struct Resources::RethrowingLoad {
    // As r.load<T>(path), sharing what is in use and keeping parsed templates as it does, but
    // logging nothing: a path with no file gives null, and a file that does not decode throws
    // why (what its loader threw, or an engine::Error naming the file) on every attempt. A
    // failure is not kept: the next attempt reads the file again.
    template <class T> static std::shared_ptr<T> load(Resources& r, std::string_view path) {
        return std::dynamic_pointer_cast<T>(r.load_kind(path, T::extension, Failure::Throw));
    }
};

} // namespace engine
