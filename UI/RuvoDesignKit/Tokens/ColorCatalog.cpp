/*
 * Resolves a colour by its kind: an sRGB colour is returned untouched, while an asset or system
 * colour is looked up by name in its own JSON table for the given scheme. The two-argument form
 * passes on the kit's own bundle. A failed lookup doesn't reach the caller as an error: it goes
 * through warnOnce and becomes fully transparent black.
 */
#include <RuvoDesignKit/Tokens/ColorCatalog.hpp>

#include <RuvoDesignKit/Tokens/ResourceTables.hpp>

#include <mutex>
#include <set>
#include <string>

namespace RuvoDesignKit {
namespace {

using Platform::RichText::Color;

// The set is shared by both tables, so a name missing from each is logged once. The lock ends
// before logging, so no thread waits on the logger.
void warnOnce(const std::string& name) {
    static std::mutex mutex;
    static std::set<std::string, std::less<>> warned;
    {
        std::lock_guard lock(mutex);
        if (!warned.insert(name).second) {
            return;
        }
    }
    detail::designKitLogger().log(RuvoLoggingCore::LogLevel::warning,
                                  "No colour named " + name + " in the design kit's tables; drawing it transparent");
}

} // namespace

Color ColorCatalog::resolve(const Color& color, Platform::Views::ColorScheme scheme) {
    return resolve(color, scheme, RuvoDesignKitResources::bundle());
}

Color ColorCatalog::resolve(const Color& color, Platform::Views::ColorScheme scheme,
                            const Platform::Foundation::Bundle& bundle) {
    std::string name;
    std::optional<Color> found;
    switch (color.kind()) {
    case Color::Kind::sRGB:
        return color;
    case Color::Kind::asset:
        name = color.assetName();
        found = detail::tableColor(bundle, "Colors.json", name, scheme);
        break;
    case Color::Kind::system:
        name = std::string(Platform::RichText::name(color.systemColor()));
        found = detail::tableColor(bundle, "SystemColors.json", name, scheme);
        break;
    }
    if (found) {
        return *std::move(found);
    }
    warnOnce(name);
    return Color::sRGB(0, 0, 0, 0);
}

} // namespace RuvoDesignKit
