#include <RuvoDesignKit/Materials/SurfaceTreatment.hpp>

#include <RuvoDesignKit/Tokens/ResourceTables.hpp>
#include <RuvoDesignKit/Tokens/RuvoDesignKitResources.hpp>

namespace RuvoDesignKit {

std::string_view materialName(SurfaceMaterial material) {
    switch (material) {
    case SurfaceMaterial::ultraThin:
        return "ultraThin";
    case SurfaceMaterial::thin:
        return "thin";
    case SurfaceMaterial::thick:
        return "thick";
    case SurfaceMaterial::windowBackground:
        return "windowBackground";
    case SurfaceMaterial::menu:
        return "menu";
    }
    // Reached only by a value outside the enum; the empty name is then looked up like the others.
    return {};
}

Platform::RichText::Color materialColor(SurfaceMaterial material, Platform::Views::ColorScheme scheme) {
    const auto found =
        detail::tableColor(RuvoDesignKitResources::bundle(), "Materials.json", materialName(material), scheme);
    // A failed lookup gives alpha 0, so a fill with it paints nothing.
    return found.value_or(Platform::RichText::Color::sRGB(0, 0, 0, 0));
}

} // namespace RuvoDesignKit
