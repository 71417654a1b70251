#pragma once

#include <Platform/Foundation/JSONCodingOptions.hpp>
#include <Platform/Foundation/JSONValue.hpp>

namespace Platform::Foundation {

/// The tree `JSONReader::read(JSONWriter::write(value, options))` gives, and its errors: `EncodingError` when the
/// value cannot be written, `DecodingError` when its text would not read back. Where the tree shows what the text
/// would read as (finite numbers written in decimal notation, valid UTF-8, moderate depth) it is settled in
/// place instead: keys sorted when the options sort them, whole doubles made integers. The rest goes through the text.
[[nodiscard]] JSONValue readBack(JSONValue value, const JSONEncodingOptions& options = {});

} // namespace Platform::Foundation
