#pragma once

#include <Platform/Core/Error.hpp>
#include <Platform/Foundation/CodingPath.hpp>

#include <exception>
#include <string>
#include <string_view>

namespace Platform::Foundation {

/// Why a JSON value could not be read into a type.
class DecodingError : public Core::Error {
public:
    enum class Kind { typeMismatch, valueNotFound, keyNotFound, dataCorrupted };

    /// The value has another JSON kind than the type reads (`typeName` names the type expected).
    [[nodiscard]] static DecodingError typeMismatch(CodingPath path, std::string typeName,
                                                    std::string debugDescription);
    /// A required value is null.
    [[nodiscard]] static DecodingError valueNotFound(CodingPath path, std::string typeName,
                                                     std::string debugDescription);
    /// `containerPath` is the path of the object that lacks `key`; the error's path ends with the key.
    [[nodiscard]] static DecodingError keyNotFound(const CodingPath& containerPath, std::string_view key);
    [[nodiscard]] static DecodingError dataCorrupted(CodingPath path, std::string debugDescription,
                                                     std::exception_ptr underlyingError = nullptr);

    [[nodiscard]] Kind kind() const noexcept { return kind_; }
    [[nodiscard]] const CodingPath& codingPath() const noexcept { return path_; }
    /// The coding path as text, for example "content._0.kind".
    [[nodiscard]] std::string codingPathText() const { return path_.text(); }
    [[nodiscard]] const std::string& debugDescription() const noexcept { return debugDescription_; }
    /// The type that was expected; empty when the error names none.
    [[nodiscard]] const std::string& typeName() const noexcept { return typeName_; }
    /// The missing key of a key-not-found error; empty otherwise.
    [[nodiscard]] const std::string& key() const noexcept { return key_; }
    [[nodiscard]] const std::exception_ptr& underlyingError() const noexcept { return underlying_; }

    /// "<kind> at <path>: <debug description>", without " at <path>" at the root.
    [[nodiscard]] std::string description() const override;

private:
    DecodingError(Kind kind, CodingPath path, std::string typeName, std::string debugDescription);

    Kind kind_;
    CodingPath path_;
    std::string typeName_;
    std::string debugDescription_;
    std::string key_;
    std::exception_ptr underlying_;
};

[[nodiscard]] std::string_view toString(DecodingError::Kind kind);

} // namespace Platform::Foundation
