/*
 * Builds decoding errors through named factories and renders them as one line of text. The
 * factories share one private constructor for the kind, path, type name and message; a missing key
 * or an underlying exception is set afterwards, by the factory that has it. description() reads
 * these fields back and takes the kind's name from toString().
 */
#include <Platform/Foundation/DecodingError.hpp>

namespace Platform::Foundation {

DecodingError::DecodingError(Kind kind, CodingPath path, std::string typeName, std::string debugDescription)
    : kind_(kind), path_(std::move(path)), typeName_(std::move(typeName)),
      debugDescription_(std::move(debugDescription)) {}

DecodingError DecodingError::typeMismatch(CodingPath path, std::string typeName, std::string debugDescription) {
    return DecodingError(Kind::typeMismatch, std::move(path), std::move(typeName), std::move(debugDescription));
}

DecodingError DecodingError::valueNotFound(CodingPath path, std::string typeName, std::string debugDescription) {
    return DecodingError(Kind::valueNotFound, std::move(path), std::move(typeName), std::move(debugDescription));
}

// The key is stored twice, as the last step of the path and in `key_`. With the container at
// "content" and the key "kind", description() starts with "keyNotFound at content.kind: ".
DecodingError DecodingError::keyNotFound(const CodingPath& containerPath, std::string_view key) {
    DecodingError error(Kind::keyNotFound, containerPath.appending(key), {},
                        "No value associated with key \"" + std::string(key) + "\".");
    error.key_ = std::string(key);
    return error;
}

DecodingError DecodingError::dataCorrupted(CodingPath path, std::string debugDescription,
                                           std::exception_ptr underlyingError) {
    DecodingError error(Kind::dataCorrupted, std::move(path), {}, std::move(debugDescription));
    error.underlying_ = std::move(underlyingError);
    return error;
}

std::string DecodingError::description() const {
    std::string text(toString(kind_));
    if (!path_.empty()) {
        text += " at " + path_.text();
    }
    text += ": " + debugDescription_;
    // Without an underlying exception the pointer is null and the parentheses are left out.
    if (underlying_) {
        text += " (" + Core::describe(underlying_) + ")";
    }
    return text;
}

std::string_view toString(DecodingError::Kind kind) {
    switch (kind) {
    case DecodingError::Kind::typeMismatch:
        return "typeMismatch";
    case DecodingError::Kind::valueNotFound:
        return "valueNotFound";
    case DecodingError::Kind::keyNotFound:
        return "keyNotFound";
    case DecodingError::Kind::dataCorrupted:
        return "dataCorrupted";
    }
    // Reached only by a value outside the four enumerators.
    return "dataCorrupted";
}

} // namespace Platform::Foundation
