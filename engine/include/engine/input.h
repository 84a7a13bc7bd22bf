#pragma once

namespace engine::input {

// Whether the back key (Escape) went down in the current frame.
bool back_key_down();

}
