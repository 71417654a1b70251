#pragma once

#include <string_view>

namespace InboxSweepModule {

/// A mail provider the connect flow offers.
enum class ConnectProvider { gmail, iCloudMail };

/// "Gmail", "iCloud Mail".
[[nodiscard]] constexpr std::string_view label(ConnectProvider provider) {
    return provider == ConnectProvider::gmail ? "Gmail" : "iCloud Mail";
}

} // namespace InboxSweepModule
