/*
 * Records the font files registered with the application and makes fonts by PostScript name.
 * Registering hands a file to the toolkit, then reads its faces through fontconfig to map each
 * PostScript name to a family, because the toolkit is asked for a font by family. A lookup tries
 * that map first and the installed fonts second, then checks what the toolkit resolves the family
 * to. One mutex guards the record, and the fontconfig calls run outside it.
 */
#include <RuvoDesignKit/Widgets/Tokens/QtFontRegistrar.hpp>

#include <Platform/Views/Widgets/ApplicationFonts.hpp>

#include <fontconfig/fontconfig.h>

#include <QFont>
#include <QFontInfo>
#include <QString>

#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace RuvoDesignKit {
namespace {

struct PatternDeleter {
    void operator()(FcPattern* pattern) const { FcPatternDestroy(pattern); }
};
using Pattern = std::unique_ptr<FcPattern, PatternDeleter>;

// The string found belongs to the pattern, so it is copied here before the pattern can be
// destroyed. Only the first value is read, and a missing one gives an empty string.
std::string text(FcPattern* pattern, const char* object) {
    FcChar8* value = nullptr;
    if (FcPatternGetString(pattern, object, 0, &value) != FcResultMatch || value == nullptr) {
        return {};
    }
    return reinterpret_cast<const char*>(value);
}

/// The PostScript name and family of each face in the font file.
std::vector<std::pair<std::string, std::string>> facesOf(const std::filesystem::path& file) {
    std::vector<std::pair<std::string, std::string>> faces;
    // One is just enough to enter the loop: the first query writes the file's real face count
    // here, so a collection of four faces runs from index 0 to 3.
    int count = 1;
    for (int index = 0; index < count; ++index) {
        Pattern face(FcFreeTypeQuery(reinterpret_cast<const FcChar8*>(file.c_str()), index, nullptr, &count));
        if (!face) {
            break;
        }
        auto postScriptName = text(face.get(), FC_POSTSCRIPT_NAME);
        auto family = text(face.get(), FC_FAMILY);
        // A face without a PostScript name could not be looked up, and one without a family could
        // not be made, so both are left out.
        if (!postScriptName.empty() && !family.empty()) {
            faces.emplace_back(std::move(postScriptName), std::move(family));
        }
    }
    return faces;
}

/// The family of the installed face with this PostScript name.
std::optional<std::string> installedFamily(std::string_view postScriptName) {
    const std::string name(postScriptName);
    Pattern pattern(FcPatternCreate());
    std::unique_ptr<FcObjectSet, decltype(&FcObjectSetDestroy)> objects(FcObjectSetBuild(FC_FAMILY, nullptr),
                                                                        &FcObjectSetDestroy);
    if (!pattern || !objects) {
        return std::nullopt;
    }
    FcPatternAddString(pattern.get(), FC_POSTSCRIPT_NAME, reinterpret_cast<const FcChar8*>(name.c_str()));
    // The null config stands for fontconfig's current configuration. The fonts listed carry only
    // the family, the one object asked for.
    std::unique_ptr<FcFontSet, decltype(&FcFontSetDestroy)> fonts(FcFontList(nullptr, pattern.get(), objects.get()),
                                                                  &FcFontSetDestroy);
    if (!fonts || fonts->nfont == 0) {
        return std::nullopt;
    }
    auto family = text(fonts->fonts[0], FC_FAMILY);
    return family.empty() ? std::nullopt : std::optional(std::move(family));
}

} // namespace

void QtFontRegistrar::install() {
    FontRegistrar::install(std::make_shared<QtFontRegistrar>());
}

bool QtFontRegistrar::isRegistered(const std::filesystem::path& file) const {
    const std::lock_guard lock(mutex_);
    return registered_.contains(file);
}

bool QtFontRegistrar::registerFile(const std::filesystem::path& file) {
    if (Platform::Views::registerApplicationFont(QString::fromStdString(file.string())).isEmpty()) {
        return false;
    }
    // The file is read before the lock is taken, so lookups do not wait for the disk.
    const auto faces = facesOf(file);
    const std::lock_guard lock(mutex_);
    registered_.insert(file);
    for (const auto& [postScriptName, family] : faces) {
        // A file registered again, or a later file with the same PostScript name, replaces the
        // family stored before.
        registeredFamilies_.insert_or_assign(postScriptName, family);
    }
    return true;
}

std::shared_ptr<const Platform::RichText::Font> QtFontRegistrar::font(std::string_view postScriptName,
                                                                      double pointSize) const {
    std::optional<std::string> family;
    {
        // The family is copied out in this block so that the lock is released before the slower
        // search of the installed fonts.
        const std::lock_guard lock(mutex_);
        if (const auto found = registeredFamilies_.find(postScriptName); found != registeredFamilies_.end()) {
            family = found->second;
        }
    }
    if (!family) {
        family = installedFamily(postScriptName);
    }
    if (!family) {
        return nullptr;
    }
    QFont font(QString::fromStdString(*family));
    font.setPointSizeF(pointSize);
    // The toolkit falls back to another family rather than fail; that is no face of this name.
    const QFontInfo info(font);
    if (info.family() != font.family()) {
        return nullptr;
    }
    // Weight, slant and pitch describe the face the toolkit resolved, not the name asked for. The
    // bold trait starts at semibold, so 600 sets it and 500 does not.
    const Platform::RichText::FontWeight weight{static_cast<double>(info.weight())};
    return std::make_shared<const Platform::RichText::Font>(
        std::string(postScriptName), *family, pointSize, weight,
        Platform::RichText::FontTraits{weight >= Platform::RichText::FontWeight::semibold, info.italic(),
                                       info.fixedPitch()});
}

} // namespace RuvoDesignKit
