#pragma once

#include <Platform/ViewKit/Style.hpp>

namespace Platform::ModuleKit {

/// The styles of a module's scan progress screen; each is made once per process.
struct ScanProgressStyle {
    [[nodiscard]] static const ViewKit::Style& titleLabel();
    [[nodiscard]] static const ViewKit::Style& subtitleLabel();
    /// The subtitle's text style, for callers that combine it with other parts.
    [[nodiscard]] static ViewKit::FontStyle subtitleFontStyle() { return ViewKit::FontStyle::regular14(); }
};

} // namespace Platform::ModuleKit
