#pragma once

#include <Platform/Core/Error.hpp>

#include <cstddef>
#include <functional>
#include <string>

namespace CapabilityFront {

/// The index files lie outside the app container, so nothing is deleted.
class FolderIndexDeleteError final : public Platform::Core::Error {
public:
    enum class Case { outsideAppContainer };

    [[nodiscard]] static FolderIndexDeleteError outsideAppContainer() { return FolderIndexDeleteError(); }

    [[nodiscard]] Case kind() const noexcept { return Case::outsideAppContainer; }
    [[nodiscard]] std::string description() const override { return "outsideAppContainer"; }

    friend bool operator==(const FolderIndexDeleteError&, const FolderIndexDeleteError&) { return true; }

private:
    FolderIndexDeleteError() = default;
};

} // namespace CapabilityFront

template <> struct std::hash<CapabilityFront::FolderIndexDeleteError> {
    std::size_t operator()(const CapabilityFront::FolderIndexDeleteError& error) const noexcept {
        return std::hash<int>{}(static_cast<int>(error.kind()));
    }
};
