#pragma once

#include <array>
#include <compare>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Platform::Foundation {

class Encoder;
class Decoder;

/// A 128-bit universally unique identifier. Its text is canonical: 8-4-4-4-12 upper-case hexadecimal digits.
class UUID {
public:
    using Bytes = std::array<std::uint8_t, 16>;

    /// The nil identifier, all zero.
    constexpr UUID() noexcept = default;
    explicit constexpr UUID(const Bytes& bytes) noexcept : bytes_(bytes) {}

    /// A fresh random (version 4) identifier.
    [[nodiscard]] static UUID random();
    /// Reads the 36-character form in either letter case; anything else gives nothing.
    [[nodiscard]] static std::optional<UUID> parse(std::string_view text) noexcept;

    [[nodiscard]] std::string uuidString() const;
    [[nodiscard]] const Bytes& bytes() const noexcept { return bytes_; }

    friend constexpr bool operator==(const UUID&, const UUID&) noexcept = default;
    friend constexpr auto operator<=>(const UUID&, const UUID&) noexcept = default;

    /// Written as its canonical text; bad text fails the read with data corrupted.
    void encode(Encoder& encoder) const;
    static UUID decode(const Decoder& decoder);

private:
    Bytes bytes_{};
};

} // namespace Platform::Foundation

template <> struct std::hash<Platform::Foundation::UUID> {
    std::size_t operator()(const Platform::Foundation::UUID& uuid) const noexcept;
};
