/*
 * Stores the reference as an object with the single key "url", which encode and decode must spell
 * alike.
 */
#include <RuvoHarness/Model/FileURLRef.hpp>

#include <Platform/Foundation/Decoder.hpp>
#include <Platform/Foundation/Encoder.hpp>

namespace RuvoHarness {

void FileURLRef::encode(Platform::Foundation::Encoder& encoder) const {
    encoder.container().encode("url", url_);
}

FileURLRef FileURLRef::decode(const Platform::Foundation::Decoder& decoder) {
    return FileURLRef(decoder.container().decode<Platform::Foundation::URL>("url"));
}

} // namespace RuvoHarness
