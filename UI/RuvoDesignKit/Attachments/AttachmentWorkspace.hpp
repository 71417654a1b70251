#pragma once

#include <Platform/Links/Workspace.hpp>
#include <Platform/Views/EnvironmentKey.hpp>

#include <memory>

namespace RuvoDesignKit {

/// The desktop the kit's file views hand files to (open, reveal in the file viewer); the system's unless a host or a
/// test sets another for a subtree.
extern const Platform::Views::EnvironmentKey<std::shared_ptr<Platform::Links::Workspace>> workspace;

} // namespace RuvoDesignKit
