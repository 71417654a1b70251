#pragma once

#include <Platform/Foundation/Locale.hpp>

#include <unicode/locid.h>

namespace Platform::Foundation {

/// ICU's form of `locale`; the root locale for one without a language or with a tag ICU refuses.
[[nodiscard]] icu::Locale icuLocale(const Locale& locale);

} // namespace Platform::Foundation
