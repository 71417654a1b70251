#pragma once

namespace Platform::Foundation {

/// How dates are written and read.
enum class DateCodingStrategy {
    /// A number of seconds since 2001-01-01T00:00:00Z.
    secondsSinceReferenceDate,
    /// A number of milliseconds since 1970-01-01T00:00:00Z.
    millisecondsSince1970,
    /// ISO 8601 text in UTC with whole seconds, "2024-05-01T12:30:00Z"; fractional seconds fail the read.
    iso8601,
};

/// The settings of one encoder; the defaults write compact text, keys in declaration order, "/" as "\/", and dates
/// as seconds since 2001. Binary data is always Base64.
struct JSONEncodingOptions {
    bool prettyPrinted = false;
    /// Keys in ascending byte order at every depth, so equal values always give the same text.
    bool sortedKeys = false;
    bool escapesSlashes = true;
    DateCodingStrategy dateCodingStrategy = DateCodingStrategy::secondsSinceReferenceDate;
};

struct JSONDecodingOptions {
    DateCodingStrategy dateCodingStrategy = DateCodingStrategy::secondsSinceReferenceDate;
};

} // namespace Platform::Foundation
