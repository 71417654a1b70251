/*
 * Maps symbols to their texts and SVG files, and symbol sizes to their measurements. A symbol and
 * a size each hold an index into a constant table, so the row order of `names` and `sizes` is part
 * of their meaning. From text back to a symbol, the position found in `names` picks the entry of
 * `cases`. `symbolImageFile` builds on the raw value, trying a file for the exact weight before
 * the plain one from `symbolImagePath`.
 */
#include <RuvoDesignKit/Tokens/SFSymbol.hpp>

#include <algorithm>
#include <array>

namespace RuvoDesignKit {
namespace {

// One row of `names`. The two texts are not interchangeable: the case `pin` has the raw value
// "pin.fill", and files are looked up by the raw value.
struct Names {
    std::string_view caseName;
    std::string_view rawValue;
};

// In declaration order: the index is the case's value.
constexpr std::array<Names, 73> names{{
    {"archiveBox", "archivebox"},
    {"archiveBoxFill", "archivebox.fill"},
    {"arrowDownBackwardAndArrowUpForward", "arrow.down.backward.and.arrow.up.forward"},
    {"arrowUpAndDown", "arrow.up.and.down"},
    {"arrowUpArrowDown", "arrow.up.arrow.down"},
    {"arrowUpCircleFill", "arrow.up.circle.fill"},
    {"arrowUpForwardAndArrowDownBackward", "arrow.up.forward.and.arrow.down.backward"},
    {"arrowUpForwardApp", "arrow.up.forward.app.fill"},
    {"arrowUpRight", "arrow.up.right"},
    {"arrowUturnBackward", "arrow.uturn.backward"},
    {"arrowUturnForward", "arrow.uturn.forward"},
    {"aspectRatioFill", "aspectratio.fill"},
    {"bellFill", "bell.fill"},
    {"bellSlashFill", "bell.slash.fill"},
    {"bold", "bold"},
    {"boltFill", "bolt.fill"},
    {"calendar", "calendar"},
    {"calendarBadge", "calendar.badge"},
    {"checkmark", "checkmark"},
    {"checkmarkCircleFill", "checkmark.circle.fill"},
    {"chevronDown", "chevron.down"},
    {"chevronLeft", "chevron.left"},
    {"chevronRight", "chevron.right"},
    {"chevronUp", "chevron.up"},
    {"chevronUpChevronDown", "chevron.up.chevron.down"},
    {"clockBadgeCheckmarkFill", "clock.badge.checkmark.fill"},
    {"clockFill", "clock.fill"},
    {"ellipsisCircleFill", "ellipsis.circle.fill"},
    {"envelope", "envelope.fill"},
    {"envelopeStack", "envelope.stack"},
    {"envelopeOpen", "envelope.open.fill"},
    {"eraserFill", "eraser.fill"},
    {"exclamationMarkCircleFill", "exclamationmark.circle.fill"},
    {"exclamationMarkTriangleFill", "exclamationmark.triangle.fill"},
    {"folder", "folder"},
    {"handThumbsDown", "hand.thumbsdown"},
    {"handThumbsDownFill", "hand.thumbsdown.fill"},
    {"handThumbsUp", "hand.thumbsup"},
    {"handThumbsUpFill", "hand.thumbsup.fill"},
    {"italic", "italic"},
    {"link", "link"},
    {"listBullet", "list.bullet"},
    {"listNumber", "list.number"},
    {"listTriangle", "list.triangle"},
    {"lockFill", "lock.fill"},
    {"magnifyingGlass", "magnifyingglass"},
    {"mic", "mic"},
    {"micFill", "mic.fill"},
    {"minusCircle", "minus.circle"},
    {"paintbrush", "paintbrush"},
    {"paperclip", "paperclip"},
    {"pencilLine", "pencil.line"},
    {"person2Fill", "person.2.fill"},
    {"personCropRectangleFill", "person.crop.rectangle.fill"},
    {"personCropSquareBadgeVideo", "person.crop.square.badge.video"},
    {"personTextRectangleFill", "person.text.rectangle.fill"},
    {"pin", "pin.fill"},
    {"pinSlash", "pin.slash.fill"},
    {"plus", "plus"},
    {"slashCircleFill", "slash.circle.fill"},
    {"sparkles2", "sparkles.2"},
    {"speakerWave1", "speaker.wave.1"},
    {"squareAndArrowUp", "square.and.arrow.up"},
    {"squareGrid2x2", "square.grid.2x2"},
    {"starFill", "star.fill"},
    {"stopFill", "stop.fill"},
    {"textPadHeader", "text.pad.header"},
    {"textQuote", "text.quote"},
    {"trash", "trash"},
    {"trashFill", "trash.fill"},
    {"tray", "tray"},
    {"xmark", "xmark"},
    {"xmarkFill", "xmark.circle.fill"},
}};

// The symbols by index, for turning a position in `names` back into a symbol. The length comes
// from `names`, so a new symbol needs an entry at the same position in both arrays.
constexpr std::array<SFSymbol, names.size()> cases{
    SFSymbol::archiveBox,
    SFSymbol::archiveBoxFill,
    SFSymbol::arrowDownBackwardAndArrowUpForward,
    SFSymbol::arrowUpAndDown,
    SFSymbol::arrowUpArrowDown,
    SFSymbol::arrowUpCircleFill,
    SFSymbol::arrowUpForwardAndArrowDownBackward,
    SFSymbol::arrowUpForwardApp,
    SFSymbol::arrowUpRight,
    SFSymbol::arrowUturnBackward,
    SFSymbol::arrowUturnForward,
    SFSymbol::aspectRatioFill,
    SFSymbol::bellFill,
    SFSymbol::bellSlashFill,
    SFSymbol::bold,
    SFSymbol::boltFill,
    SFSymbol::calendar,
    SFSymbol::calendarBadge,
    SFSymbol::checkmark,
    SFSymbol::checkmarkCircleFill,
    SFSymbol::chevronDown,
    SFSymbol::chevronLeft,
    SFSymbol::chevronRight,
    SFSymbol::chevronUp,
    SFSymbol::chevronUpChevronDown,
    SFSymbol::clockBadgeCheckmarkFill,
    SFSymbol::clockFill,
    SFSymbol::ellipsisCircleFill,
    SFSymbol::envelope,
    SFSymbol::envelopeStack,
    SFSymbol::envelopeOpen,
    SFSymbol::eraserFill,
    SFSymbol::exclamationMarkCircleFill,
    SFSymbol::exclamationMarkTriangleFill,
    SFSymbol::folder,
    SFSymbol::handThumbsDown,
    SFSymbol::handThumbsDownFill,
    SFSymbol::handThumbsUp,
    SFSymbol::handThumbsUpFill,
    SFSymbol::italic,
    SFSymbol::link,
    SFSymbol::listBullet,
    SFSymbol::listNumber,
    SFSymbol::listTriangle,
    SFSymbol::lockFill,
    SFSymbol::magnifyingGlass,
    SFSymbol::mic,
    SFSymbol::micFill,
    SFSymbol::minusCircle,
    SFSymbol::paintbrush,
    SFSymbol::paperclip,
    SFSymbol::pencilLine,
    SFSymbol::person2Fill,
    SFSymbol::personCropRectangleFill,
    SFSymbol::personCropSquareBadgeVideo,
    SFSymbol::personTextRectangleFill,
    SFSymbol::pin,
    SFSymbol::pinSlash,
    SFSymbol::plus,
    SFSymbol::slashCircleFill,
    SFSymbol::sparkles2,
    SFSymbol::speakerWave1,
    SFSymbol::squareAndArrowUp,
    SFSymbol::squareGrid2x2,
    SFSymbol::starFill,
    SFSymbol::stopFill,
    SFSymbol::textPadHeader,
    SFSymbol::textQuote,
    SFSymbol::trash,
    SFSymbol::trashFill,
    SFSymbol::tray,
    SFSymbol::xmark,
    SFSymbol::xmarkFill,
};

// Checked while compiling: each entry's value must equal its position, so `archiveBoxFill` must
// have the value 1. With two entries swapped here, `fromRawValue` would return the wrong symbol.
static_assert(
    [] {
        for (std::size_t index = 0; index < cases.size(); ++index) {
            if (cases.at(index).value() != index) {
                return false;
            }
        }
        return true;
    }(),
    "the names and the cases follow the declaration order");

// The measurements of one size. Only `rawValue` identifies a row: the inset 6 and the line height
// 13 each occur in two rows.
struct SizeRow {
    double rawValue;
    double inset;
    double lineHeight;
};

// Indexed by a size's `value_`, so reordering the rows would give sizes each other's measurements.
// Row 1 has the raw value 10, the inset 8 and the line height 13.
constexpr std::array<SizeRow, 3> sizes{{{32, 6, 40}, {10, 8, 13}, {8, 6, 13}}};

struct WeightName {
    Platform::RichText::FontWeight weight;
    std::string_view name;
};

// Searched by weight, so the row order does not matter. The names become part of file names and
// must match those in the bundle.
constexpr std::array<WeightName, 9> weightNames{{
    {Platform::RichText::FontWeight::ultraLight, "ultraLight"},
    {Platform::RichText::FontWeight::thin, "thin"},
    {Platform::RichText::FontWeight::light, "light"},
    {Platform::RichText::FontWeight::regular, "regular"},
    {Platform::RichText::FontWeight::medium, "medium"},
    {Platform::RichText::FontWeight::semibold, "semibold"},
    {Platform::RichText::FontWeight::bold, "bold"},
    {Platform::RichText::FontWeight::heavy, "heavy"},
    {Platform::RichText::FontWeight::black, "black"},
}};

} // namespace

double SFSymbol::Size::rawValue() const {
    return sizes.at(value_).rawValue;
}

double SFSymbol::Size::inset() const {
    return sizes.at(value_).inset;
}

double SFSymbol::Size::lineHeight() const {
    return sizes.at(value_).lineHeight;
}

// Compares exactly, with no rounding to the nearest size: 10 finds row 1, while 10.5 finds none.
std::optional<SFSymbol::Size> SFSymbol::Size::fromRawValue(double points) {
    for (auto size : {large, medium, small}) {
        if (sizes.at(size).rawValue == points) {
            return Size(size);
        }
    }
    return std::nullopt;
}

std::string_view SFSymbol::rawValue() const {
    return names.at(value_).rawValue;
}

std::string_view SFSymbol::caseName() const {
    return names.at(value_).caseName;
}

// Takes the raw value, not the case name, and compares it whole and case-sensitively:
// "envelope.fill" gives `envelope`, whereas "envelope" gives none.
std::optional<SFSymbol> SFSymbol::fromRawValue(std::string_view text) {
    const auto found = std::ranges::find(names, text, &Names::rawValue);
    if (found == names.end()) {
        return std::nullopt;
    }
    // The position carries over from one table to the other: "archivebox.fill" is found at index
    // 1, where `cases` holds `archiveBoxFill`.
    return cases.at(static_cast<std::size_t>(found - names.begin()));
}

std::span<const SFSymbol> SFSymbol::allCases() {
    return cases;
}

// The path is relative to the bundle and includes the extension: `pin` gives
// "Symbols/pin.fill.svg". Whether the file exists is not checked here.
std::string symbolImagePath(SFSymbol symbol) {
    return "Symbols/" + std::string(symbol.rawValue()) + ".svg";
}

// Prefers the exact weight and falls back to the file without a weight, never to a neighbouring
// weight. The result is none when neither is a regular file.
std::optional<std::filesystem::path> symbolImageFile(SFSymbol symbol, Platform::RichText::FontWeight weight,
                                                     const Platform::Foundation::Bundle& bundle) {
    // Keeps a path only if it names a regular file, so a folder of the same name counts as missing
    // and the search goes on.
    const auto regularFile = [](std::optional<std::filesystem::path> file) -> std::optional<std::filesystem::path> {
        if (file && std::filesystem::is_regular_file(*file)) {
            return file;
        }
        return std::nullopt;
    };
    const auto found = std::ranges::find(weightNames, weight, &WeightName::weight);
    if (found != weightNames.end()) {
        const auto variant = "Symbols/" + std::string(symbol.rawValue()) + "@" + std::string(found->name) + ".svg";
        if (auto file = regularFile(bundle.path(variant))) {
            return file;
        }
    }
    // Reached when the weight has no row in `weightNames` or its variant file is missing.
    return regularFile(bundle.path(symbolImagePath(symbol)));
}

} // namespace RuvoDesignKit
