#include <Platform/RichText/Testing/FakeFontSystem.hpp>

#include <fmt/format.h>

#include <cmath>
#include <string>
#include <string_view>

namespace Platform::RichText::Testing {

namespace {

constexpr const char* sansFamily = "Fake Sans";
constexpr const char* monoFamily = "Fake Mono";
constexpr const char* fixedFamily = "Fake Fixed";

} // namespace

std::shared_ptr<const Font> FakeFontSystem::systemFont(double pointSize, FontWeight weight) const {
    return make(sansFamily, pointSize, weight, false, false);
}

std::shared_ptr<const Font> FakeFontSystem::boldSystemFont(double pointSize) const {
    if (!options_.boldFontHasBoldTrait) {
        auto font = make(sansFamily, pointSize, FontWeight::bold, false, false);
        return std::make_shared<const Font>(font->postScriptName(), font->familyName(), font->pointSize(),
                                            font->weight(), FontTraits{false, false, false});
    }
    return make(sansFamily, pointSize, FontWeight::bold, false, false);
}

std::shared_ptr<const Font> FakeFontSystem::monospacedSystemFont(double pointSize, FontWeight weight) const {
    return options_.hasMonospacedDesign ? make(monoFamily, pointSize, weight, false, true) : nullptr;
}

std::shared_ptr<const Font> FakeFontSystem::userFixedPitchFont(double pointSize) const {
    return options_.hasFixedPitchFont ? make(fixedFamily, pointSize, FontWeight::regular, false, true) : nullptr;
}

std::shared_ptr<const Font> FakeFontSystem::font(const FontDescriptor& descriptor) const {
    const std::string_view family = descriptor.family;
    if (family == sansFamily) {
        return make(sansFamily, descriptor.pointSize, descriptor.weight, descriptor.italic, false);
    }
    if (family == monoFamily && options_.hasMonospacedDesign) {
        return make(monoFamily, descriptor.pointSize, descriptor.weight, descriptor.italic, true);
    }
    if (family == fixedFamily && options_.hasFixedPitchFont) {
        return make(fixedFamily, descriptor.pointSize, descriptor.weight, descriptor.italic, true);
    }
    return nullptr;
}

std::size_t FakeFontSystem::fontsMade() const {
    std::lock_guard lock(mutex_);
    return fontsMade_;
}

std::shared_ptr<const Font> FakeFontSystem::make(const char* family, double pointSize, FontWeight weight, bool italic,
                                                 bool monospace) const {
    {
        std::lock_guard lock(mutex_);
        ++fontsMade_;
    }
    std::string postScriptName;
    for (const char* character = family; *character != '\0'; ++character) {
        if (*character != ' ') {
            postScriptName += *character;
        }
    }
    postScriptName += fmt::format("-{}{}", std::lround(weight.value), italic ? "Italic" : "");
    return std::make_shared<const Font>(std::move(postScriptName), family, pointSize, weight,
                                        FontTraits{weight >= FontWeight::semibold, italic, monospace});
}

} // namespace Platform::RichText::Testing
