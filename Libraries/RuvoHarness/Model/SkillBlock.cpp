#include <RuvoHarness/Model/SkillBlock.hpp>

#include <RuvoHarness/Model/HarnessTagEscaping.hpp>

#include <Platform/Foundation/Decoder.hpp>
#include <Platform/Foundation/Encoder.hpp>
#include <Platform/Foundation/Hasher.hpp>

namespace RuvoHarness {

std::string SkillBlock::text() const {
    if (!path_ || path_->empty()) {
        return content_;
    }
    return "Base directory for " + name_ + " skill: " + *path_ + "\n\n" + content_;
}

std::string SkillBlock::wireText() const {
    return "The user invoked the \"" + name_ +
           "\" skill. Follow its instructions below.\n\n<agent-note kind=\"skill\">" + escapedForHarnessTag(text()) +
           "</agent-note>";
}

void SkillBlock::encode(Platform::Foundation::Encoder& encoder) const {
    auto container = encoder.container();
    container.encode("name", name_);
    container.encode("description", description_);
    container.encode("content", content_);
    container.encodeIfPresent("path", path_);
}

SkillBlock SkillBlock::decode(const Platform::Foundation::Decoder& decoder) {
    auto container = decoder.container();
    return SkillBlock(container.decode<std::string>("name"), container.decode<std::string>("description"),
                      container.decode<std::string>("content"), container.decodeIfPresent<std::string>("path"));
}

} // namespace RuvoHarness

std::size_t std::hash<RuvoHarness::SkillBlock>::operator()(const RuvoHarness::SkillBlock& block) const noexcept {
    return Platform::Foundation::hashValues(block.name(), block.description(), block.content(), block.path());
}
