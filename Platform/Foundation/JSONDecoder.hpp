#pragma once

#include <Platform/Foundation/Decoder.hpp>
#include <Platform/Foundation/JSONCodingOptions.hpp>
#include <Platform/Foundation/JSONReader.hpp>
#include <Platform/Foundation/JSONValue.hpp>
#include <Platform/Foundation/ParsedDocument.hpp>

#include <string_view>

namespace Platform::Foundation {

/// Reads values from JSON text with the settings it was made with; one instance may be shared by any number of
/// threads. Throws `DecodingError`; nothing partial is returned.
class JSONDecoder {
public:
    using Options = JSONDecodingOptions;

    JSONDecoder() = default;
    explicit JSONDecoder(Options options) : options_(options) {}

    /// Reads the parse of `text` in place, without building a `JSONValue` of the document.
    template <typename T> [[nodiscard]] T decode(std::string_view text) const {
        const detail::ParsedDocument document(text);
        if (const JSONValue* tree = document.tree()) {
            return decodeFromValue<T>(*tree);
        }
        const CodingPath path;
        return detail::decodeFrom<T>(document.root(), options_, detail::PathStep::self(path));
    }

    template <typename T> [[nodiscard]] T decodeFromValue(const JSONValue& value) const {
        const CodingPath path;
        return detail::decodeFrom<T>(value, options_, detail::PathStep::self(path));
    }

    [[nodiscard]] const Options& options() const noexcept { return options_; }

private:
    Options options_;
};

} // namespace Platform::Foundation
