#pragma once

namespace engine {

// Registers the engine's own component types (Canvas, Image, Text, Button, GridLayout,
// ScrollRect, AudioSource, Animator, ...). Called by the Engine as it starts; safe to call twice.
void register_engine_types();

} // namespace engine
