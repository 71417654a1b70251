#pragma once

#include <unicode/timezone.h>

#include <memory>
#include <string>
#include <string_view>

namespace Platform::Foundation {

/// ICU's zone of the identifier `name` (its unknown zone for a name it does not know).
[[nodiscard]] std::unique_ptr<icu::TimeZone> icuTimeZone(std::string_view name);
/// The identifier of ICU's `zone`.
[[nodiscard]] std::string identifierOf(const icu::TimeZone& zone);

} // namespace Platform::Foundation
