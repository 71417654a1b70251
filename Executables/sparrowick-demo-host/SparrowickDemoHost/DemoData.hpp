#pragma once

#include <CapabilityFront/Testing/FakeCleaningEngine.hpp>
#include <CapabilityFront/Testing/FakePerformancePort.hpp>

#include <memory>

/// The one fixed demo Mac the stand-in host serves, made anew at every start: junk (user caches, user logs, the
/// Trash), one removed app's leftovers, two login items, one background item and the maintenance tasks. Cleans,
/// moves and removals change it until the worker ends. Only names and sizes: nothing refers to a file of this
/// machine.
namespace SparrowickDemoHost::DemoData {

/// System junk (user caches and logs) and the Trash, all recommended.
[[nodiscard]] CapabilityFront::FakeCleaningEngine::Tree junkTree();
/// The leftovers of one app that is no longer installed.
[[nodiscard]] CapabilityFront::FakeCleaningEngine::Tree leftoversTree();

/// A cleaning engine that finds both trees.
[[nodiscard]] std::shared_ptr<CapabilityFront::FakeCleaningEngine> cleaningEngine();
/// A Performance module with the maintenance tasks, two login items and one background item.
[[nodiscard]] std::shared_ptr<CapabilityFront::FakePerformancePort> performancePort();

} // namespace SparrowickDemoHost::DemoData
