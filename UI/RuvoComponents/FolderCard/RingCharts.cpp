#include <RuvoComponents/FolderCard/RingCharts.hpp>

#include <RuvoComponents/Strings/RuvoComponentsStrings.hpp>

#include <algorithm>
#include <array>
#include <numeric>

namespace RuvoComponents {

namespace {

using Platform::RichText::Color;
namespace FileType = RuvoComponentsStrings::Chat::FolderCard::FileType;

Color rgb(int red, int green, int blue) {
    return Color::sRGB(red / 255.0, green / 255.0, blue / 255.0);
}

Color white(double opacity) {
    return Color::sRGB(1, 1, 1, opacity);
}

struct FileTypeEntry {
    std::string_view type;
    int red, green, blue;
    const std::string& (*name)();
};

constexpr std::array<FileTypeEntry, 8> fileTypes{{
    {"media_video", 142, 234, 217, &FileType::videos},
    {"media_image", 255, 154, 200, &FileType::images},
    {"media_audio", 204, 48, 179, &FileType::audio},
    {"document", 90, 166, 242, &FileType::documents},
    {"compressed", 188, 174, 255, &FileType::archives},
    {"code", 224, 123, 255, &FileType::code},
    {"text", 148, 80, 232, &FileType::text},
    {"app", 55, 104, 216, &FileType::apps},
}};

const FileTypeEntry* fileTypeEntry(std::string_view type) {
    const auto found = std::ranges::find(fileTypes, type, &FileTypeEntry::type);
    return found == fileTypes.end() ? nullptr : &*found;
}

} // namespace

Color fileTypeColor(std::string_view type) {
    if (const auto* entry = fileTypeEntry(type)) {
        return rgb(entry->red, entry->green, entry->blue);
    }
    return white(type == "system" ? 0.5 : 0.3);
}

const std::string& fileTypeName(std::string_view type) {
    if (const auto* entry = fileTypeEntry(type)) {
        return entry->name();
    }
    return type == "system" ? FileType::system() : FileType::other();
}

Color diskCategoryColor(std::string_view category) {
    struct Entry {
        std::string_view category;
        int red, green, blue;
    };
    static constexpr std::array<Entry, 4> categories{{
        {"documents", 128, 147, 255},
        {"applications", 255, 109, 129},
        {"desktop", 79, 243, 202},
        {"downloads", 255, 134, 237},
    }};
    const auto found = std::ranges::find(categories, category, &Entry::category);
    return found == categories.end() ? rgb(236, 236, 236) : rgb(found->red, found->green, found->blue);
}

const Color& homeAccentColor() {
    static const Color color = rgb(79, 195, 255);
    return color;
}

const Color& neutralGlowColor() {
    static const Color color = white(0.35);
    return color;
}

const Color& emptyRingColor() {
    static const Color color = white(0.3);
    return color;
}

Color folderGlow(const RuvoDomain::FolderCard::Folder& folder) {
    if (folder.shares) {
        for (const auto& share : *folder.shares) {
            if (share.type != "other") {
                return fileTypeColor(share.type);
            }
        }
    }
    return neutralGlowColor();
}

Color macGlow(const FolderCardViewModel::Mac& mac) {
    if (mac.home) {
        return homeAccentColor();
    }
    if (!mac.disk) {
        return neutralGlowColor();
    }
    const FolderCardViewModel::Arc* largest = nullptr;
    for (const auto& arc : mac.disk->arcs) {
        if (arc.category != "other" && (largest == nullptr || arc.share > largest->share)) {
            largest = &arc;
        }
    }
    return largest ? diskCategoryColor(largest->category) : neutralGlowColor();
}

std::vector<FolderSizeRing::Arc>
FolderSizeRing::arcs(const std::optional<std::vector<RuvoDomain::FolderCard::Folder::TypeShare>>& shares) {
    const auto full = [](Color color) { return std::vector<Arc>{Arc{{0, 1, std::move(color)}, 0}}; };
    if (!shares || shares->empty()) {
        return full(emptyRingColor());
    }
    if (shares->size() == 1 || shares->front().share >= 0.9) {
        return full(fileTypeColor(shares->front().type));
    }
    const double total = std::accumulate(shares->begin(), shares->end(), 0.0,
                                         [](double sum, const auto& share) { return sum + share.share; });
    std::vector<Arc> arcs;
    double cursor = 0;
    for (std::size_t index = 0; index < shares->size(); ++index) {
        const auto& share = (*shares)[index];
        const double fraction = total > 0 ? share.share / total : 0;
        if (fraction > 0.01) {
            arcs.push_back(
                Arc{{cursor + 0.005, cursor + fraction - 0.005, fileTypeColor(share.type)}, std::int64_t(index)});
        }
        cursor += fraction;
    }
    return arcs;
}

std::vector<MacDiskRing::Segment> MacDiskRing::segments(const std::vector<FolderCardViewModel::Arc>& arcs) {
    std::vector<Segment> segments;
    double cursor = 0;
    for (const auto& arc : arcs) {
        const double length = std::min(arc.share, 1 - cursor);
        if (length <= 0) {
            cursor += length;
            continue;
        }
        const double gap = std::min(length / 2, 0.01);
        segments.push_back(
            Segment{{cursor + gap / 2, cursor + length - gap / 2, diskCategoryColor(arc.category)}, arc.category});
        cursor += length;
    }
    return segments;
}

std::optional<RingStroke> HomeShareRing::arc(std::optional<double> share) {
    if (!share || !(*share > 0)) {
        return std::nullopt;
    }
    return RingStroke{0, *share, homeAccentColor()};
}

bool ringLabelIsStacked(double numberWidth, double unitWidth) {
    return numberWidth + 2 + unitWidth > 60;
}

} // namespace RuvoComponents
