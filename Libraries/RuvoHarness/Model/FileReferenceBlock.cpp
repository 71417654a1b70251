#include <RuvoHarness/Model/FileReferenceBlock.hpp>

#include <RuvoHarness/Model/HarnessTagEscaping.hpp>

#include <Platform/Foundation/Decoder.hpp>
#include <Platform/Foundation/Encoder.hpp>

namespace RuvoHarness {

std::string FileReferenceBlock::wireText() const {
    return "<file-attachment>" + escapedForHarnessTag(ref.url().path()) + "</file-attachment>";
}

void FileReferenceBlock::encode(Platform::Foundation::Encoder& encoder) const {
    encoder.container().encode("ref", ref);
}

FileReferenceBlock FileReferenceBlock::decode(const Platform::Foundation::Decoder& decoder) {
    return FileReferenceBlock{decoder.container().decode<FileURLRef>("ref")};
}

} // namespace RuvoHarness
