#pragma once
// Names for log lines: what failed and where.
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

} // namespace engine
