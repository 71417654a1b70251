#pragma once

#include <Platform/Foundation/Encoder.hpp>
#include <Platform/Foundation/JSONCodingOptions.hpp>
#include <Platform/Foundation/JSONValue.hpp>
#include <Platform/Foundation/JSONWriter.hpp>

#include <string>

namespace Platform::Foundation {

/// Turns values into JSON text with the settings it was made with; one instance may be shared by any number of
/// threads. Throws `EncodingError` (invalid value) and nothing partial is produced.
class JSONEncoder {
public:
    using Options = JSONEncodingOptions;

    JSONEncoder() = default;
    explicit JSONEncoder(Options options) : options_(options) {}

    template <typename T> [[nodiscard]] std::string encode(const T& value) const {
        return JSONWriter::write(encodeToValue(value), options_);
    }
    [[nodiscard]] std::string encode(const JSONValue& value) const { return JSONWriter::write(value, options_); }

    /// The value's JSON form before it is written as text.
    template <typename T> [[nodiscard]] JSONValue encodeToValue(const T& value) const {
        JSONValue root;
        const CodingPath path;
        detail::encodeInto(root, value, options_, detail::PathStep::self(path));
        return root;
    }

    [[nodiscard]] const Options& options() const noexcept { return options_; }

private:
    Options options_;
};

} // namespace Platform::Foundation
