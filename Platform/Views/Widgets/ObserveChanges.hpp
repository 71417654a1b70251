#pragma once

#include <functional>

class QObject;

namespace Platform::Views {

/// Runs `read` inside an observation tracking; after the first change of anything it read, runs `changed` in a
/// later pass of the event loop (outside the change itself) and tracks again. Ends once `receiver` is destroyed.
/// Main thread only.
void observeChanges(QObject& receiver, std::function<void()> read, std::function<void()> changed);

/// Runs the `read` of every observation of `receiver` again now, in a new tracking that replaces the one before:
/// for inputs the reads may meet that came without a change being observed (a new environment). Main thread only.
void trackChangesAgain(QObject& receiver);

} // namespace Platform::Views
