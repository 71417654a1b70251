#pragma once

#include <Platform/Core/Error.hpp>
#include <Platform/Foundation/CodingPath.hpp>

#include <string>

namespace Platform::Foundation {

/// A value that JSON cannot hold: a NaN or infinite number, text that is not valid UTF-8, an integer out of range.
class EncodingError : public Core::Error {
public:
    enum class Kind { invalidValue };

    [[nodiscard]] static EncodingError invalidValue(CodingPath path, std::string debugDescription);

    [[nodiscard]] Kind kind() const noexcept { return Kind::invalidValue; }
    [[nodiscard]] const CodingPath& codingPath() const noexcept { return path_; }
    [[nodiscard]] std::string codingPathText() const { return path_.text(); }
    [[nodiscard]] const std::string& debugDescription() const noexcept { return debugDescription_; }

    /// "invalidValue at <path>: <debug description>", without " at <path>" at the root.
    [[nodiscard]] std::string description() const override;

private:
    EncodingError(CodingPath path, std::string debugDescription);

    CodingPath path_;
    std::string debugDescription_;
};

} // namespace Platform::Foundation
