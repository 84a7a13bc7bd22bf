#pragma once
// The task runner's frame step, which the engine runs once the frame has been drawn.
#include "engine/tasks.h"

namespace engine {

struct Tasks::FrameStep {
    // Step 6: resumes every task waiting for the end of this frame (tasks started while
    // resuming wait for the next frame).
    static void resume_end_of_frame(Tasks& tasks);
};

inline void resume_end_of_frame(Tasks& tasks) {
    Tasks::FrameStep::resume_end_of_frame(tasks);
}

} // namespace engine
