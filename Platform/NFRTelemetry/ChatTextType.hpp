#pragma once

#include <string_view>

namespace Platform::NFRTelemetry {

/// The kind of the events that carry chat text (a request or a reply, already filtered).
inline constexpr std::string_view ruvoChatTextType = "ruvo_chat_text";

} // namespace Platform::NFRTelemetry
