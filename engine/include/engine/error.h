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

// The engine cannot start with what it was given (the app's first scene is missing or does not
// load): the program says why and exits with status 2, as for a bad option.
class StartRefused : public Error {
  public:
    using Error::Error;
};

} // namespace engine
