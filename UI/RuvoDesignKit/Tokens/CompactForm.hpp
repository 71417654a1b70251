#pragma once

#include <Platform/Views/EnvironmentKey.hpp>

namespace RuvoDesignKit {

/// Whether a view is shown in the compact form of the assistant window; false unless a host sets it for a subtree.
extern const Platform::Views::EnvironmentKey<bool> isInCompactForm;

} // namespace RuvoDesignKit
