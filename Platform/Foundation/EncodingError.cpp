/*
 * Carries the path and message of a value that could not be written, and renders both as one line.
 */
#include <Platform/Foundation/EncodingError.hpp>

namespace Platform::Foundation {

EncodingError::EncodingError(CodingPath path, std::string debugDescription)
    : path_(std::move(path)), debugDescription_(std::move(debugDescription)) {}

EncodingError EncodingError::invalidValue(CodingPath path, std::string debugDescription) {
    return EncodingError(std::move(path), std::move(debugDescription));
}

std::string EncodingError::description() const {
    std::string text = "invalidValue";
    if (!path_.empty()) {
        text += " at " + path_.text();
    }
    // A failure under the root key "ratio" reads "invalidValue at ratio: " and then the message.
    return text + ": " + debugDescription_;
}

} // namespace Platform::Foundation
