#pragma once
// An animator's controller as the scene files write it (the "controller" field).
#include "engine/anim.h"

#include <nlohmann/json.hpp>

#include <map>
#include <string>
#include <vector>

namespace engine {

struct Animator::Controller {
    std::map<std::string, Clip, std::less<>> clips;
    std::vector<Transition> transitions;
    std::map<std::string, bool, std::less<>> parameters;
    std::string entry;

    // Reads the controller; throws engine::Error saying what is wrong when it is malformed.
    static Controller parse(const nlohmann::json& controller);
};

// Sets Animator::reduced_motion() for the controllers read from now on (the engine, as it starts).
void set_reduced_motion(bool reduced);

// Reads the controller and gives it to the animator; throws engine::Error when it is malformed
// (the animator keeps what it had then).
inline void set_controller(Animator& animator, const nlohmann::json& controller) {
    animator.set_controller(Animator::Controller::parse(controller));
}

} // namespace engine
