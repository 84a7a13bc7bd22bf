#pragma once
#include <stdexcept>
#include <string>

namespace engine {

// The engine's own error. Raised where the engine refuses a request (a template path that holds
// no template, a file that cannot be written, a bad scene file). The engine catches it at every
// place where it calls app code, logs it with what failed, and goes on with the next frame.
class Error : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}
