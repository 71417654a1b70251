#pragma once

#include <CapabilityFront/Cleanup/CleanupTreeGroup.hpp>

#include <AgentAbilitiesCore/Catalog/CleanupTreeCategory.hpp>

// The short names the cleanup tests give the tree's categories and groups, declared once so that tests compiled
// together share them.
namespace CleanupFixtures {

using C = AgentAbilitiesCore::CleanupTreeCategory;
using G = CapabilityFront::CleanupTreeGroup;

} // namespace CleanupFixtures
