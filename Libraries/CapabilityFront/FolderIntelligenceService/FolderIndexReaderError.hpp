/*
 * Defines a stateless error with a single case, which callers create through its factory and which
 * can be compared and used as a hash key.
 */
#pragma once

#include <Platform/Core/Error.hpp>

#include <cstddef>
#include <functional>
#include <string>

namespace CapabilityFront {

/// The folder index is switched off or cannot be opened.
class FolderIndexReaderError final : public Platform::Core::Error {
public:
    enum class Case { noIndex };

    [[nodiscard]] static FolderIndexReaderError noIndex() { return FolderIndexReaderError(); }

    [[nodiscard]] Case kind() const noexcept { return Case::noIndex; }
    [[nodiscard]] std::string description() const override { return "noIndex"; }

    // Instances hold no data that could differ, so any two are equal.
    friend bool operator==(const FolderIndexReaderError&, const FolderIndexReaderError&) { return true; }

private:
    FolderIndexReaderError() = default;
};

} // namespace CapabilityFront

// Equal errors must hash alike, which holds because `kind` is constant. A second case would need
// `operator==` to compare kinds too.
template <> struct std::hash<CapabilityFront::FolderIndexReaderError> {
    std::size_t operator()(const CapabilityFront::FolderIndexReaderError& error) const noexcept {
        return std::hash<int>{}(static_cast<int>(error.kind()));
    }
};
