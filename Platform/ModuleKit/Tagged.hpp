#pragma once

#include <compare>
#include <cstddef>
#include <functional>
#include <string>
#include <utility>

namespace Platform::ModuleKit {

/// A raw value that stands for one kind of identifier: values of different tags never mix, even over the same
/// raw type.
template <typename Tag, typename Raw> class Tagged {
public:
    using RawValue = Raw;

    explicit Tagged(Raw rawValue) : rawValue_(std::move(rawValue)) {}

    [[nodiscard]] const Raw& rawValue() const { return rawValue_; }

    friend bool operator==(const Tagged&, const Tagged&) = default;
    friend auto operator<=>(const Tagged&, const Tagged&) = default;

private:
    Raw rawValue_;
};

/// The tag of custom flow identifiers ("email-cleanup", "screenCleaning").
struct FlowIDTag {};
/// The tag of scan and clean task identifiers.
struct SPWTask {};

} // namespace Platform::ModuleKit

template <typename Tag, typename Raw> struct std::hash<Platform::ModuleKit::Tagged<Tag, Raw>> {
    std::size_t operator()(const Platform::ModuleKit::Tagged<Tag, Raw>& value) const {
        return std::hash<Raw>{}(value.rawValue());
    }
};
