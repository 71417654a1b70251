/*
 * Writes a database identifier as one UUID string and reads it back, refusing text that does not
 * parse.
 */
#include <RuvoPersistence/DatabaseUUID.hpp>

#include <Platform/Foundation/Decoder.hpp>
#include <Platform/Foundation/Encoder.hpp>

namespace RuvoPersistence {

std::string DatabaseUUID::debugDescription() const {
    return "DatabaseUUID(" + value_.uuidString() + ")";
}

void DatabaseUUID::encode(Platform::Foundation::Encoder& encoder) const {
    encoder.encode(value_.uuidString());
}

DatabaseUUID DatabaseUUID::decode(const Platform::Foundation::Decoder& decoder) {
    const auto text = decoder.decode<std::string>();
    const auto uuid = Platform::Foundation::UUID::parse(text);
    // The parse gives an empty optional for text that is no UUID, so this check must come before
    // the dereference below.
    if (!uuid) {
        throw decoder.dataCorruptedError("Invalid UUID string: " + text);
    }
    return DatabaseUUID(*uuid);
}

} // namespace RuvoPersistence
