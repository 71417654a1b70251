#pragma once

#include <RuvoComponents/FolderCard/FolderCardViewModel.hpp>

#include <Platform/RichText/Color.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace RuvoComponents {

/// The colour of a file type ("media_video", "document", ...); white at 0.5 for "system", at 0.3 for any other.
[[nodiscard]] Platform::RichText::Color fileTypeColor(std::string_view type);
/// The localised name of a file type; the "other" name for types outside the table.
[[nodiscard]] const std::string& fileTypeName(std::string_view type);
/// The colour of a disk category ("documents", ...); a light grey for any other.
[[nodiscard]] Platform::RichText::Color diskCategoryColor(std::string_view category);

/// The home folder's colour: the home ring's arc and a home card's glow.
[[nodiscard]] const Platform::RichText::Color& homeAccentColor();
/// The glow of a card that has no better colour.
[[nodiscard]] const Platform::RichText::Color& neutralGlowColor();
/// The ring of a folder without shares.
[[nodiscard]] const Platform::RichText::Color& emptyRingColor();

/// The glow of a folder card: the colour of its first share that is not "other".
[[nodiscard]] Platform::RichText::Color folderGlow(const RuvoDomain::FolderCard::Folder& folder);
/// The glow of a Mac card: the home colour with a home, else the colour of the largest arc that is not "other"
/// (the earlier of equal ones).
[[nodiscard]] Platform::RichText::Color macGlow(const FolderCardViewModel::Mac& mac);

/// Fractions of a full turn, 0 at 12 o'clock, growing clockwise.
struct RingStroke {
    double start = 0;
    double end = 0;
    Platform::RichText::Color color = Platform::RichText::Color::sRGB(1, 1, 1);
    friend bool operator==(const RingStroke&, const RingStroke&) = default;
};

/// A folder's split by file type around its size ring.
struct FolderSizeRing {
    struct Arc : RingStroke {
        /// The index of its share; 0 for a full ring.
        std::int64_t id = 0;
        friend bool operator==(const Arc&, const Arc&) = default;
    };
    /// One full ring when there are no shares, one share, or a first share of 0.9 or more; else the normalised
    /// shares above 1 % in their places, 0.01 of a turn apart.
    [[nodiscard]] static std::vector<Arc>
    arcs(const std::optional<std::vector<RuvoDomain::FolderCard::Folder::TypeShare>>& shares);
};

/// The disk's categories as parts of the whole turn; the rest of the turn stays empty for the free space.
struct MacDiskRing {
    struct Segment : RingStroke {
        /// The arc's category.
        std::string id;
        friend bool operator==(const Segment&, const Segment&) = default;
    };
    /// Not normalised; nothing passes the full turn.
    [[nodiscard]] static std::vector<Segment> segments(const std::vector<FolderCardViewModel::Arc>& arcs);
};

/// The home folder's share of the disk over a faint full track.
struct HomeShareRing {
    /// From 0 to the share, for a share above 0.
    [[nodiscard]] static std::optional<RingStroke> arc(std::optional<double> share);
};

/// How a ring's centre label stands: side by side unless number, gap of 2 and unit are wider than 60 points.
[[nodiscard]] bool ringLabelIsStacked(double numberWidth, double unitWidth);

} // namespace RuvoComponents
