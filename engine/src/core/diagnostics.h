#pragma once
// Names for log lines: what failed and where.
#include "engine/log.h"

#include <exception>
#include <functional>
#include <string>
#include <string_view>
#include <typeinfo>

namespace engine {

class Component;

// The readable C++ name of a type ("engine::Error").
std::string demangle(const std::type_info& type);
// The component's registered type name, or its C++ type when it has none.
std::string describe_type(const Component& component);
// "UIHomeScene.awake on Canvas/Home".
std::string describe_call(const Component& component, std::string_view step);
// The message of the exception in flight for a log line: engine errors as they are, anything
// else with its type first ("std::out_of_range: vector::_M_range_check").
std::string describe_exception(std::exception_ptr error);
// Runs fn and logs any exception with `what` ("UIHomeScene.awake on Canvas/Home"): the guard
// around every call into app code.
void guarded(std::string_view what, const std::function<void()>& fn);
// A call into a component, guarded as guarded() does; what it names ("UIHomeScene.update on
// Canvas/Home") is only put together when the call throws, not on every call.
template <class Fn> void guarded_call(const Component& c, std::string_view step, Fn&& fn) {
    try {
        fn();
    } catch (...) {
        log::write(describe_call(c, step) + ": " + describe_exception(std::current_exception()));
    }
}

} // namespace engine
