/*
 * Holds the one encoder and one decoder for JSON columns, each built on first use, and words the
 * error for a column that cannot be read.
 */
#include <RuvoPersistence/Records/RecordJSON.hpp>

#include <fmt/format.h>

namespace RuvoPersistence {

using Platform::Foundation::DateCodingStrategy;

const Platform::Foundation::JSONEncoder& recordJSONEncoder() {
    // Sorted keys give equal maps the same text. The date strategy must match the decoder's, or
    // stored dates would read back wrongly.
    static const Platform::Foundation::JSONEncoder encoder(
        {.sortedKeys = true, .dateCodingStrategy = DateCodingStrategy::millisecondsSince1970});
    return encoder;
}

const Platform::Foundation::JSONDecoder& recordJSONDecoder() {
    static const Platform::Foundation::JSONDecoder decoder(
        {.dateCodingStrategy = DateCodingStrategy::millisecondsSince1970});
    return decoder;
}

namespace detail {

Platform::Foundation::DecodingError jsonColumnError(std::string_view column, std::string_view reason,
                                                    std::exception_ptr underlying) {
    return Platform::Foundation::DecodingError::dataCorrupted(
        Platform::Foundation::CodingPath().appending(column),
        fmt::format("The JSON in column \"{}\" could not be read: {}", column, reason), std::move(underlying));
}

} // namespace detail

} // namespace RuvoPersistence
