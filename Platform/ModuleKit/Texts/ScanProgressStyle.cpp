#include <Platform/ModuleKit/Texts/ScanProgressStyle.hpp>

namespace Platform::ModuleKit {

using ViewKit::ColorPalette;
using ViewKit::FontStyle;
using ViewKit::StyleBuilder;
using ViewKit::TextAlignment;

const ViewKit::Style& ScanProgressStyle::titleLabel() {
    static const ViewKit::Style style = StyleBuilder()
                                            .multiline(TextAlignment::center, 0)
                                            .text(FontStyle::semibold24())
                                            .textColor(ColorPalette::Text::primaryOnDark())
                                            .build();
    return style;
}

const ViewKit::Style& ScanProgressStyle::subtitleLabel() {
    static const ViewKit::Style style = StyleBuilder()
                                            .multiline(TextAlignment::center, 1)
                                            .text(subtitleFontStyle())
                                            .textColor(ColorPalette::Text::secondaryOnDark())
                                            .build();
    return style;
}

} // namespace Platform::ModuleKit
