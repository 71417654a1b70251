#pragma once

#include <Platform/Core/Error.hpp>
#include <Platform/Foundation/HashCombine.hpp>

#include <cstddef>
#include <functional>
#include <string>

namespace CapabilityFront {

/// Every failure of the folder index key path; the underlying status is not kept. A stored key of the wrong length
/// has its own case so that it does not read as a broken secret store.
class FolderIndexKeyError final : public Platform::Core::Error {
public:
    enum class Case { keychainUnavailable, invalidKeyLength };

    [[nodiscard]] static FolderIndexKeyError keychainUnavailable() {
        return FolderIndexKeyError(Case::keychainUnavailable, 0, 0);
    }
    /// A stored key of `found` bytes where every key must be `expected` bytes long.
    [[nodiscard]] static FolderIndexKeyError invalidKeyLength(std::size_t found, std::size_t expected) {
        return FolderIndexKeyError(Case::invalidKeyLength, found, expected);
    }

    [[nodiscard]] Case kind() const noexcept { return kind_; }
    /// The length of the stored key and the length every key must have; both zero for `keychainUnavailable`.
    [[nodiscard]] std::size_t foundLength() const noexcept { return found_; }
    [[nodiscard]] std::size_t expectedLength() const noexcept { return expected_; }

    [[nodiscard]] std::string description() const override {
        switch (kind_) {
        case Case::keychainUnavailable:
            break;
        case Case::invalidKeyLength:
            return "The stored index key is " + std::to_string(found_) + " bytes long; expected " +
                   std::to_string(expected_) + " bytes";
        }
        return "keychainUnavailable";
    }

    friend bool operator==(const FolderIndexKeyError& lhs, const FolderIndexKeyError& rhs) {
        return lhs.kind_ == rhs.kind_ && lhs.found_ == rhs.found_ && lhs.expected_ == rhs.expected_;
    }

private:
    FolderIndexKeyError(Case kind, std::size_t found, std::size_t expected)
        : kind_(kind), found_(found), expected_(expected) {}

    Case kind_;
    std::size_t found_;
    std::size_t expected_;
};

} // namespace CapabilityFront

template <> struct std::hash<CapabilityFront::FolderIndexKeyError> {
    std::size_t operator()(const CapabilityFront::FolderIndexKeyError& error) const noexcept {
        using Platform::Foundation::hashCombine;
        const std::size_t seed = hashCombine(std::hash<int>{}(static_cast<int>(error.kind())), error.foundLength());
        return hashCombine(seed, error.expectedLength());
    }
};
