#pragma once

#include <InboxSweepModule/Resources/InboxSweepModuleStrings.hpp>

#include <string>
#include <vector>

namespace InboxSweepModule::Testing {

/// The module's string catalogue.
using Strings = InboxSweepModuleStrings;

/// Texts as a test collects them, in order.
using Texts = std::vector<std::string>;

} // namespace InboxSweepModule::Testing
