#pragma once

#include <Platform/Foundation/Bundle.hpp>
#include <Platform/RichText/Color.hpp>
#include <Platform/Views/ColorScheme.hpp>

#include <RuvoLoggingCore/Logger.hpp>

#include <Platform/Foundation/JSONValue.hpp>

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace RuvoDesignKit::detail {

/// The kit's logger, the root logger's "RuvoDesignKit".
[[nodiscard]] const RuvoLoggingCore::Logger& designKitLogger();

/// Writes `message` to standard error and the log, then aborts: for resources our own packaging must provide.
[[noreturn]] void stopOnPackagingFault(const std::string& message);

/// The whole text of the bundle's resource at `relativePath`; absent when missing or unreadable.
[[nodiscard]] std::optional<std::string> resourceText(const Platform::Foundation::Bundle& bundle,
                                                      std::string_view relativePath);

/// The JSON document of the bundle's resource at `relativePath`, parsed on its first read and kept for the process:
/// the tables are our own packaging and do not change while it runs, and widgets resolve colours on every paint.
/// Null when missing, unreadable or malformed (tried again on the next call).
[[nodiscard]] std::shared_ptr<const Platform::Foundation::JSONValue>
resourceDocument(const Platform::Foundation::Bundle& bundle, std::string_view relativePath);

/// The colour `name` of the colour table `table` ("Colors.json") in `bundle` for `scheme`, looked up in the table
/// on every call (the file is parsed once); absent when the table, the name or a well-formed "#RRGGBBAA" value for
/// the scheme is missing.
[[nodiscard]] std::optional<Platform::RichText::Color> tableColor(const Platform::Foundation::Bundle& bundle,
                                                                  std::string_view table, std::string_view name,
                                                                  Platform::Views::ColorScheme scheme);

} // namespace RuvoDesignKit::detail
