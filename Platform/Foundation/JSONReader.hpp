#pragma once

#include <Platform/Foundation/JSONValue.hpp>

#include <string_view>

namespace Platform::Foundation {

/// Reads one JSON document. Whole numbers inside the signed 64-bit range become integers however they are written
/// (3, 3.0, 3e0); every other number becomes a double (9223372036854775808 too). Duplicate keys keep the last value.
/// Throws `DecodingError` (data corrupted) for malformed text (a raw NUL byte anywhere included), invalid UTF-8 and
/// more than `maximumDepth` nested arrays and objects.
class JSONReader {
public:
    static constexpr std::size_t maximumDepth = 512;

    [[nodiscard]] static JSONValue read(std::string_view text);
    /// Reads `text` as `read` does but keeps only `levels` levels of arrays and objects (at most `maximumDepth`):
    /// deeper ones are read through and checked alike, however deep they go, and each stands as null. For text that
    /// `read` refuses for its depth alone, such as a request whose identifier must still be answered.
    [[nodiscard]] static JSONValue readTop(std::string_view text, std::size_t levels);
};

} // namespace Platform::Foundation
