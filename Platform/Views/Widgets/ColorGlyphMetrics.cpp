#include <Platform/Views/Widgets/ColorGlyphMetrics.hpp>

#include <ft2build.h>
#include FT_FREETYPE_H

#include <dlfcn.h>
#include <link.h>

#include <cstdint>
#include <cstring>
#include <string_view>
#include <utility>
#include <vector>

namespace {

using LoadGlyph = FT_Error (*)(FT_Face, FT_UInt, FT_Int32);
using RenderGlyph = FT_Error (*)(FT_GlyphSlot, FT_Render_Mode);

LoadGlyph freetypeLoadGlyph() {
    static const auto function = reinterpret_cast<LoadGlyph>(dlsym(RTLD_NEXT, "FT_Load_Glyph"));
    return function;
}

RenderGlyph freetypeRenderGlyph() {
    static const auto function = reinterpret_cast<RenderGlyph>(dlsym(RTLD_NEXT, "FT_Render_Glyph"));
    return function;
}

/// The address ranges of the toolkit's GUI library, whose font engine renders every glyph it loads in colour
/// before it reads the glyph's bitmap. Other libraries (a PDF renderer, a desktop theme's drawing library) may read
/// a loaded bitmap as it is, so their loads stay FreeType's own.
class ToolkitCode {
public:
    ToolkitCode() {
        dl_iterate_phdr(
            [](dl_phdr_info* info, std::size_t, void* data) {
                if (!info->dlpi_name || !std::string_view(info->dlpi_name).contains("libQt6Gui.so")) {
                    return 0;
                }
                auto& ranges = *static_cast<std::vector<std::pair<std::uintptr_t, std::uintptr_t>>*>(data);
                for (int index = 0; index < info->dlpi_phnum; ++index) {
                    const auto& header = info->dlpi_phdr[index];
                    if (header.p_type == PT_LOAD && (header.p_flags & PF_X)) {
                        const std::uintptr_t start = info->dlpi_addr + header.p_vaddr;
                        ranges.emplace_back(start, start + header.p_memsz);
                    }
                }
                return 1;
            },
            &ranges_);
    }

    [[nodiscard]] bool contains(const void* address) const {
        const auto value = reinterpret_cast<std::uintptr_t>(address);
        for (const auto& [start, end] : ranges_) {
            if (value >= start && value < end) {
                return true;
            }
        }
        return false;
    }

private:
    std::vector<std::pair<std::uintptr_t, std::uintptr_t>> ranges_;
};

bool isCalledByToolkit(const void* caller) {
    // Read once the library is loaded, which it is by the time it loads a glyph.
    static const ToolkitCode code;
    return code.contains(caller);
}

/// A colour bitmap glyph loaded with its metrics only, which a render of its slot loads whole first. Faces are the
/// toolkit's per thread, so each thread has its own.
struct MetricsOnlyLoad {
    FT_GlyphSlot slot = nullptr;
    FT_Face face = nullptr;
    FT_UInt glyph = 0;
    FT_Int32 flags = 0;
};

thread_local MetricsOnlyLoad metricsOnlyLoad;

bool isColorBitmapFace(FT_Face face) {
    return face && !FT_IS_SCALABLE(face) && FT_HAS_COLOR(face);
}

} // namespace

extern "C" FT_Error FT_Load_Glyph(FT_Face face, FT_UInt glyph, FT_Int32 flags) {
    const LoadGlyph load = freetypeLoadGlyph();
    if (face && metricsOnlyLoad.slot == face->glyph) {
        metricsOnlyLoad = {};
    }
    if ((flags & FT_LOAD_COLOR) && !(flags & FT_LOAD_BITMAP_METRICS_ONLY) && isColorBitmapFace(face) &&
        isCalledByToolkit(__builtin_return_address(0))) {
        // FreeType reads only the PNG's header for the metrics, where a whole load decodes the image.
        const FT_Error error = load(face, glyph, flags | FT_LOAD_BITMAP_METRICS_ONLY);
        if (!error) {
            metricsOnlyLoad = {face->glyph, face, glyph, flags};
        }
        return error;
    }
    return load(face, glyph, flags);
}

extern "C" FT_Error FT_Render_Glyph(FT_GlyphSlot slot, FT_Render_Mode mode) {
    if (slot && metricsOnlyLoad.slot == slot) {
        const MetricsOnlyLoad pending = std::exchange(metricsOnlyLoad, {});
        if (slot->face == pending.face && slot->glyph_index == pending.glyph) {
            if (const FT_Error error = freetypeLoadGlyph()(pending.face, pending.glyph, pending.flags)) {
                return error;
            }
        }
    }
    return freetypeRenderGlyph()(slot, mode);
}

namespace Platform::Views {

bool measuresColorGlyphsFromHeaders() {
    Dl_info found{};
    Dl_info own{};
    const void* resolved = dlsym(RTLD_DEFAULT, "FT_Load_Glyph");
    return resolved && dladdr(resolved, &found) && dladdr(reinterpret_cast<const void*>(&freetypeLoadGlyph), &own) &&
           found.dli_fbase == own.dli_fbase;
}

} // namespace Platform::Views
