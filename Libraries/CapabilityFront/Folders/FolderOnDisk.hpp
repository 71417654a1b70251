#pragma once

#include <Platform/Foundation/HashCombine.hpp>

#include <cstddef>
#include <functional>
#include <string>
#include <utility>
#include <variant>

namespace CapabilityFront {

/// What the host's probe found at a home-relative path.
struct FolderOnDisk {
    /// No folder exists there.
    struct Missing {
        friend bool operator==(Missing, Missing) = default;
    };
    /// The folder exists and can be read.
    struct Scannable {
        friend bool operator==(Scannable, Scannable) = default;
    };
    /// The folder exists but is not read, for the reason the host words.
    struct NotScanned {
        std::string reason;
        friend bool operator==(const NotScanned&, const NotScanned&) = default;
    };

    /// The cases in order: missing, scannable, not scanned.
    using Value = std::variant<Missing, Scannable, NotScanned>;
    Value value;

    [[nodiscard]] static FolderOnDisk missing() { return {Missing{}}; }
    [[nodiscard]] static FolderOnDisk scannable() { return {Scannable{}}; }
    [[nodiscard]] static FolderOnDisk notScanned(std::string reason) { return {NotScanned{std::move(reason)}}; }

    [[nodiscard]] bool isMissing() const { return std::holds_alternative<Missing>(value); }
    /// The reason when the folder is not read.
    [[nodiscard]] const std::string* notScannedReason() const {
        const auto* notScanned = std::get_if<NotScanned>(&value);
        return notScanned ? &notScanned->reason : nullptr;
    }

    friend bool operator==(const FolderOnDisk&, const FolderOnDisk&) = default;
};

} // namespace CapabilityFront

/// The case first, then the reason.
template <> struct std::hash<CapabilityFront::FolderOnDisk> {
    std::size_t operator()(const CapabilityFront::FolderOnDisk& state) const noexcept {
        std::size_t seed = std::hash<std::size_t>{}(state.value.index());
        if (const auto* reason = state.notScannedReason()) {
            seed = Platform::Foundation::hashCombine(seed, std::hash<std::string>{}(*reason));
        }
        return seed;
    }
};
