#pragma once

#include <Platform/Foundation/JSONDecoder.hpp>
#include <Platform/Foundation/JSONEncoder.hpp>

namespace RuvoFoundationExtensions {

/// The process-wide encoder of inter-process messages: ISO 8601 dates, otherwise the default settings (compact, keys
/// in declaration order, "/" escaped). Made on first use and shared by every thread.
[[nodiscard]] const Platform::Foundation::JSONEncoder& xpcEncoder();

/// The process-wide decoder of inter-process messages: ISO 8601 dates, otherwise the default settings.
[[nodiscard]] const Platform::Foundation::JSONDecoder& xpcDecoder();

} // namespace RuvoFoundationExtensions
