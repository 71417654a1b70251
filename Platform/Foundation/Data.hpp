#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Platform::Foundation {

class Encoder;
class Decoder;

/// Binary data: a byte buffer that JSON holds as a Base64 string.
class Data {
public:
    Data() = default;
    explicit Data(std::vector<std::uint8_t> bytes) : bytes_(std::move(bytes)) {}
    explicit Data(std::span<const std::uint8_t> bytes) : bytes_(bytes.begin(), bytes.end()) {}
    /// The bytes of `text` as they stand (UTF-8 text stays UTF-8).
    [[nodiscard]] static Data fromString(std::string_view text) {
        return Data(std::vector<std::uint8_t>(text.begin(), text.end()));
    }
    [[nodiscard]] static std::optional<Data> fromBase64(std::string_view text);

    [[nodiscard]] const std::vector<std::uint8_t>& bytes() const noexcept { return bytes_; }
    [[nodiscard]] std::size_t size() const noexcept { return bytes_.size(); }
    [[nodiscard]] bool empty() const noexcept { return bytes_.empty(); }
    [[nodiscard]] std::string base64EncodedString() const;
    /// The bytes as a `std::string`, for text that is known to be in them.
    [[nodiscard]] std::string string() const { return std::string(bytes_.begin(), bytes_.end()); }

    friend bool operator==(const Data&, const Data&) = default;

    /// Written as a Base64 string; text that is not Base64 fails the read with data corrupted.
    void encode(Encoder& encoder) const;
    static Data decode(const Decoder& decoder);

private:
    std::vector<std::uint8_t> bytes_;
};

} // namespace Platform::Foundation

template <> struct std::hash<Platform::Foundation::Data> {
    std::size_t operator()(const Platform::Foundation::Data& data) const noexcept;
};
