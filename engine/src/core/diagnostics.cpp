/*
 * Turns types, components and exceptions into text for log lines. guarded() runs a callback and,
 * when it throws, logs the caller's label followed by the text describe_exception() makes;
 * describe_call() builds such labels.
 */
#include "core/diagnostics.h"

#include "engine/component.h"
#include "engine/error.h"
#include "engine/log.h"
#include "engine/object.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace engine {

std::string demangle(const std::type_info& type) {
    int status = 0;
    // __cxa_demangle returns a malloc'ed buffer, hence the free deleter; when it fails, the
    // mangled name is returned instead.
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                std::free);
    return status == 0 && name ? std::string(name.get()) : std::string(type.name());
}

std::string describe_type(const Component& component) {
    if (!component.type_name().empty())
        return component.type_name();
    return demangle(typeid(component));
}

std::string describe_call(const Component& component, std::string_view step) {
    std::string s = describe_type(component);
    s += '.';
    s += step;
    s += " on ";
    s += component.object().path();
    return s;
}

// `error` must hold an exception, since rethrowing a null pointer is undefined.
std::string describe_exception(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const Error& e) {
        return e.what();
    } catch (const std::exception& e) {
        return demangle(typeid(e)) + ": " + e.what();
    } catch (...) {
        return "an exception of unknown type";
    }
}

void guarded(std::string_view what, const std::function<void()>& fn) {
    try {
        fn();
    } catch (...) {
        // The exception ends here: the caller carries on, and whatever fn did before the throw
        // stays done.
        log::write(std::string(what) + ": " + describe_exception(std::current_exception()));
    }
}

} // namespace engine
