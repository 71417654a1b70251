#pragma once

namespace Platform::Analytics {

/// Where the user opened the mail cleanup feature from.
enum class GmailCleaningEntryPoint {
    toolBench,
    cleanupCategory,
    driveTidyTile,
    menuApp,
};

} // namespace Platform::Analytics
