#pragma once

#include <Platform/LogKit/LogCategory.hpp>

namespace InboxSweepModule {

/// The feature's log category, "email.cleanup", on the process's log writer.
[[nodiscard]] inline Platform::LogKit::LogCategory emailCleanupLogCategory() {
    return Platform::LogKit::LogCategory("email.cleanup");
}

} // namespace InboxSweepModule
