/*
 * Keeps pause and cancel as separate flags, so a resume never undoes a cancel.
 */
#include <Platform/ScanTasks/ControlObject.hpp>

namespace Platform::ScanTasks {

void ControlObject::pause() {
    paused_.store(true);
}

void ControlObject::resume() {
    paused_.store(false);
}

void ControlObject::cancel() {
    // Set before the pause ends, so a task leaving its pause finds the cancel already there.
    cancelled_.store(true);
    paused_.store(false);
    onCancel_.send(std::monostate{});
}

} // namespace Platform::ScanTasks
