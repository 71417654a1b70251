#pragma once

#include <functional>

class QObject;

namespace Platform::Views {

/// Runs `read` inside an observation tracking; after the first change of anything it read, runs `changed` in a
/// later pass of the event loop (outside the change itself) and tracks again. Ends once `receiver` is destroyed.
/// Main thread only.
void observeChanges(QObject& receiver, std::function<void()> read, std::function<void()> changed);

} // namespace Platform::Views
