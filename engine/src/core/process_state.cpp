/*
 * Holds the process-wide record, whose pointers are null at first.
 */
#include "core/process_state.h"

namespace engine {

ProcessState& process_state() {
    static ProcessState state;
    return state;
}

} // namespace engine
