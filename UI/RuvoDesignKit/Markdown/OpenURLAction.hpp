#pragma once

#include <Platform/Foundation/URL.hpp>
#include <Platform/Views/EnvironmentKey.hpp>

#include <functional>

namespace RuvoDesignKit {

/// How a view below follows a clicked link.
using OpenURLAction = std::function<void(const Platform::Foundation::URL&)>;

/// The environment's link opener; none unless a container installs one, and then the views hand the link to the
/// desktop's opener.
extern const Platform::Views::EnvironmentKey<OpenURLAction> openURL;

} // namespace RuvoDesignKit
