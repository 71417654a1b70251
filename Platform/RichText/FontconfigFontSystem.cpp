#include <Platform/RichText/FontconfigFontSystem.hpp>

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <cmath>
#include <map>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

namespace Platform::RichText {

namespace {

struct PatternDeleter {
    void operator()(FcPattern* pattern) const { FcPatternDestroy(pattern); }
};
using Pattern = std::unique_ptr<FcPattern, PatternDeleter>;

constexpr const char* systemFamily = "sans-serif";
constexpr const char* fixedPitchFamily = "monospace";

struct Request {
    const char* family;
    double pointSize;
    FontWeight weight;
    bool italic;
};

std::string stringValue(FcPattern* pattern, const char* object, int index = 0) {
    FcChar8* value = nullptr;
    if (FcPatternGetString(pattern, object, index, &value) != FcResultMatch || value == nullptr) {
        return {};
    }
    return reinterpret_cast<const char*>(value);
}

std::optional<double> numberValue(FcPattern* pattern, const char* object) {
    int integer = 0;
    if (FcPatternGetInteger(pattern, object, 0, &integer) == FcResultMatch) {
        return integer;
    }
    double value = 0;
    if (FcPatternGetDouble(pattern, object, 0, &value) == FcResultMatch) {
        return value;
    }
    return std::nullopt;
}

bool hasFamily(FcPattern* pattern, const char* family) {
    FcChar8* value = nullptr;
    for (int index = 0; FcPatternGetString(pattern, FC_FAMILY, index, &value) == FcResultMatch; ++index) {
        if (FcStrCmpIgnoreCase(value, reinterpret_cast<const FcChar8*>(family)) == 0) {
            return true;
        }
    }
    return false;
}

/// fontconfig's best face for a request; it always finds one while any font is installed.
Pattern match(FcConfig* configuration, const Request& request) {
    Pattern pattern(FcPatternCreate());
    if (!pattern) {
        return nullptr;
    }
    FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(request.family));
    FcPatternAddDouble(pattern.get(), FC_SIZE, request.pointSize);
    FcPatternAddDouble(pattern.get(), FC_WEIGHT, FcWeightFromOpenTypeDouble(request.weight.value));
    FcPatternAddInteger(pattern.get(), FC_SLANT, request.italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    if (!FcConfigSubstitute(configuration, pattern.get(), FcMatchPattern)) {
        return nullptr;
    }
    FcDefaultSubstitute(pattern.get());
    FcResult result = FcResultNoMatch;
    return Pattern(FcFontMatch(configuration, pattern.get(), &result));
}

/// Whether the glyphs of a font file's face share one advance: those of the printable ASCII characters it has when
/// it has two or more, otherwise as its fixed-width flag says.
bool advancesAgree(const std::string& file, int index) {
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0) {
        return false;
    }
    bool agree = false;
    FT_Face face = nullptr;
    if (FT_New_Face(library, file.c_str(), index, &face) == 0) {
        std::optional<FT_Pos> shared;
        int sampled = 0;
        agree = true;
        for (FT_ULong character = 0x21; character < 0x7f && agree; ++character) {
            const FT_UInt glyph = FT_Get_Char_Index(face, character);
            if (glyph == 0 || FT_Load_Glyph(face, glyph, FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING) != 0) {
                continue;
            }
            const FT_Pos advance = face->glyph->advance.x;
            agree = !shared || *shared == advance;
            shared = advance;
            ++sampled;
        }
        if (sampled < 2) {
            agree = FT_IS_FIXED_WIDTH(face);
        }
        FT_Done_Face(face);
    }
    FT_Done_FreeType(library);
    return agree;
}

/// Whether a face is fixed-pitch. fontconfig declares mono, dual or character-cell spacing for most such faces, but
/// declares none for a fixed-pitch face with glyphs of other advances (zero-width marks, double-width symbols);
/// such a face, like every face without the property, is judged by its advances, once per file and face.
bool isMonospaced(FcPattern* face) {
    if (const auto spacing = numberValue(face, FC_SPACING)) {
        return *spacing == FC_MONO || *spacing == FC_DUAL || *spacing == FC_CHARCELL;
    }
    const std::string file = stringValue(face, FC_FILE);
    if (file.empty()) {
        return false;
    }
    const int index = static_cast<int>(numberValue(face, FC_INDEX).value_or(0));
    static std::mutex mutex;
    static std::map<std::pair<std::string, int>, bool> judged;
    const std::lock_guard lock(mutex);
    auto [entry, added] = judged.try_emplace({file, index}, false);
    if (added) {
        entry->second = advancesAgree(file, index);
    }
    return entry->second;
}

std::shared_ptr<const Font> makeFont(FcPattern* face, double pointSize) {
    const double fcWeight = numberValue(face, FC_WEIGHT).value_or(FC_WEIGHT_REGULAR);
    const FontWeight weight{std::round(FcWeightToOpenTypeDouble(fcWeight))};
    const int slant = static_cast<int>(numberValue(face, FC_SLANT).value_or(FC_SLANT_ROMAN));
    FontTraits traits;
    traits.bold = weight >= FontWeight::semibold;
    traits.italic = slant != FC_SLANT_ROMAN;
    traits.monospace = isMonospaced(face);
    std::string family = stringValue(face, FC_FAMILY);
    std::string postScriptName = stringValue(face, FC_POSTSCRIPT_NAME);
    if (postScriptName.empty()) {
        postScriptName = family;
    }
    return std::make_shared<const Font>(std::move(postScriptName), std::move(family), pointSize, weight, traits);
}

std::shared_ptr<const Font> matchFont(FcConfig* configuration, const Request& request) {
    const auto face = match(configuration, request);
    return face ? makeFont(face.get(), request.pointSize) : nullptr;
}

/// A configuration file's alias that puts `family` first for the generic name, or nothing for no family.
std::string preference(std::string_view generic, std::string_view family) {
    if (family.empty()) {
        return {};
    }
    std::string escaped;
    for (const char character : family) {
        switch (character) {
        case '&':
            escaped += "&amp;";
            break;
        case '<':
            escaped += "&lt;";
            break;
        case '>':
            escaped += "&gt;";
            break;
        default:
            escaped += character;
        }
    }
    return "<alias binding=\"same\"><family>" + std::string(generic) + "</family><prefer><family>" + escaped +
           "</family></prefer></alias>";
}

} // namespace

FontconfigFontSystem::FontconfigFontSystem() = default;

FontconfigFontSystem::FontconfigFontSystem(const std::vector<std::filesystem::path>& fontFiles,
                                           const GenericFamilies& preferred)
    : configuration_(FcConfigCreate(), &FcConfigDestroy) {
    if (!configuration_) {
        throw std::runtime_error("fontconfig could not create a configuration");
    }
    const std::string aliases = "<fontconfig>" + preference(systemFamily, preferred.sansSerif) +
                                preference(fixedPitchFamily, preferred.monospace) + "</fontconfig>";
    if (!FcConfigParseAndLoadFromMemory(configuration_.get(), reinterpret_cast<const FcChar8*>(aliases.c_str()),
                                        FcTrue)) {
        throw std::runtime_error("fontconfig refused the preferred families");
    }
    for (const auto& file : fontFiles) {
        FcConfigAppFontAddFile(configuration_.get(), reinterpret_cast<const FcChar8*>(file.c_str()));
    }
}

std::shared_ptr<const Font> FontconfigFontSystem::systemFont(double pointSize, FontWeight weight) const {
    auto font = matchFont(configuration_.get(), Request{systemFamily, pointSize, weight, false});
    // Only a system without any font lands here; the view toolkit then draws with its own default.
    return font ? font
                : std::make_shared<const Font>(systemFamily, systemFamily, pointSize, weight,
                                               FontTraits{weight >= FontWeight::semibold, false, false});
}

std::shared_ptr<const Font> FontconfigFontSystem::boldSystemFont(double pointSize) const {
    return systemFont(pointSize, FontWeight::bold);
}

std::shared_ptr<const Font> FontconfigFontSystem::monospacedSystemFont(double pointSize, FontWeight weight) const {
    const auto face = match(configuration_.get(), Request{monospacedDesignFamily, pointSize, weight, false});
    if (!face || !hasFamily(face.get(), monospacedDesignFamily)) {
        return nullptr;
    }
    auto font = makeFont(face.get(), pointSize);
    return font->traits().monospace ? font : nullptr;
}

std::shared_ptr<const Font> FontconfigFontSystem::userFixedPitchFont(double pointSize) const {
    auto font = matchFont(configuration_.get(), Request{fixedPitchFamily, pointSize, FontWeight::regular, false});
    return font && font->traits().monospace ? font : nullptr;
}

std::shared_ptr<const Font> FontconfigFontSystem::font(const FontDescriptor& descriptor) const {
    const auto face = match(configuration_.get(), Request{descriptor.family.c_str(), descriptor.pointSize,
                                                          descriptor.weight, descriptor.italic});
    if (!face || !hasFamily(face.get(), descriptor.family.c_str())) {
        return nullptr;
    }
    return makeFont(face.get(), descriptor.pointSize);
}

} // namespace Platform::RichText
