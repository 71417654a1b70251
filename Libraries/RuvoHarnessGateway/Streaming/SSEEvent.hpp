#pragma once

#include <optional>
#include <string>

namespace RuvoHarnessGateway {

/// One server-sent event: the name of its block's last "event:" line, if any, and its data lines joined by LF.
struct SSEEvent {
    std::optional<std::string> event;
    std::string data;

    friend bool operator==(const SSEEvent&, const SSEEvent&) = default;
};

} // namespace RuvoHarnessGateway
