/*
 * Converts a byte buffer to and from Base64 text and hashes it. Coding goes through the same two
 * Base64 functions.
 */
#include <Platform/Foundation/Data.hpp>

#include <Platform/Foundation/Base64.hpp>
#include <Platform/Foundation/Decoder.hpp>
#include <Platform/Foundation/Encoder.hpp>

#include <functional>

namespace Platform::Foundation {

std::optional<Data> Data::fromBase64(std::string_view text) {
    if (auto bytes = base64Decoded(text)) {
        return Data(std::move(*bytes));
    }
    return std::nullopt;
}

std::string Data::base64EncodedString() const {
    return base64Encoded(bytes_);
}

void Data::encode(Encoder& encoder) const {
    encoder.encode(base64EncodedString());
}

Data Data::decode(const Decoder& decoder) {
    // Text that fails to decode leaves the optional empty, and the error below is thrown.
    if (auto data = fromBase64(decoder.decode<std::string>())) {
        return *data;
    }
    throw decoder.dataCorruptedError("Encountered Data is not valid Base64.");
}

} // namespace Platform::Foundation

std::size_t std::hash<Platform::Foundation::Data>::operator()(const Platform::Foundation::Data& data) const noexcept {
    const auto& bytes = data.bytes();
    // The view hashes the buffer without copying it, and equal buffers give equal hashes, as
    // `operator==` requires.
    return std::hash<std::string_view>{}(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}
