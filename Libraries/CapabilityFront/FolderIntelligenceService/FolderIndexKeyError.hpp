#pragma once

#include <Platform/Core/Error.hpp>

#include <cstddef>
#include <functional>
#include <string>

namespace CapabilityFront {

/// Every failure of the folder index key path; the underlying status is not kept.
class FolderIndexKeyError final : public Platform::Core::Error {
public:
    enum class Case { keychainUnavailable };

    [[nodiscard]] static FolderIndexKeyError keychainUnavailable() { return FolderIndexKeyError(); }

    [[nodiscard]] Case kind() const noexcept { return Case::keychainUnavailable; }
    [[nodiscard]] std::string description() const override { return "keychainUnavailable"; }

    friend bool operator==(const FolderIndexKeyError&, const FolderIndexKeyError&) { return true; }

private:
    FolderIndexKeyError() = default;
};

} // namespace CapabilityFront

template <> struct std::hash<CapabilityFront::FolderIndexKeyError> {
    std::size_t operator()(const CapabilityFront::FolderIndexKeyError& error) const noexcept {
        return std::hash<int>{}(static_cast<int>(error.kind()));
    }
};
