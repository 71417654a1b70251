#pragma once

#include <Platform/Foundation/JSONCodingOptions.hpp>
#include <Platform/Foundation/JSONValue.hpp>

#include <string>
#include <string_view>

namespace Platform::Foundation {

/// Writes JSON text. Throws `EncodingError` for a NaN or infinite number and for text that is not valid UTF-8.
///
/// Numbers: integers in decimal; doubles in the shortest form that reads back as the same double, whole ones without
/// a fraction (2.0 is written 2). Strings escape '"', '\\' and control characters, and "/" when the options say so.
/// Pretty text indents by two spaces and separates keys with " : ".
class JSONWriter {
public:
    [[nodiscard]] static std::string write(const JSONValue& value, const JSONEncodingOptions& options = {});
};

/// True when `text` is well-formed UTF-8 (no overlong forms, surrogates or scalars above U+10FFFF).
[[nodiscard]] bool isValidUTF8(std::string_view text) noexcept;

} // namespace Platform::Foundation
