#pragma once

#include <Platform/Foundation/Bundle.hpp>
#include <Platform/RichText/Font.hpp>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace RuvoDesignKit {

/// The closed list of symbol images the interface may show. Views name a symbol by case, never by free text; the
/// raw value is the symbol's name, which keys its image in the kit's bundle ("Symbols/<raw value>.svg").
class SFSymbol {
public:
    enum Case : std::uint8_t {
        archiveBox,
        archiveBoxFill,
        arrowDownBackwardAndArrowUpForward,
        arrowUpAndDown,
        arrowUpArrowDown,
        arrowUpCircleFill,
        arrowUpForwardAndArrowDownBackward,
        arrowUpForwardApp,
        arrowUpRight,
        arrowUturnBackward,
        arrowUturnForward,
        aspectRatioFill,
        bellFill,
        bellSlashFill,
        bold,
        boltFill,
        calendar,
        calendarBadge,
        checkmark,
        checkmarkCircleFill,
        chevronDown,
        chevronLeft,
        chevronRight,
        chevronUp,
        chevronUpChevronDown,
        clockBadgeCheckmarkFill,
        clockFill,
        ellipsisCircleFill,
        envelope,
        envelopeStack,
        envelopeOpen,
        eraserFill,
        exclamationMarkCircleFill,
        exclamationMarkTriangleFill,
        folder,
        handThumbsDown,
        handThumbsDownFill,
        handThumbsUp,
        handThumbsUpFill,
        italic,
        link,
        listBullet,
        listNumber,
        listTriangle,
        lockFill,
        magnifyingGlass,
        mic,
        micFill,
        minusCircle,
        paintbrush,
        paperclip,
        pencilLine,
        person2Fill,
        personCropRectangleFill,
        personCropSquareBadgeVideo,
        personTextRectangleFill,
        pin,
        pinSlash,
        plus,
        slashCircleFill,
        sparkles2,
        speakerWave1,
        squareAndArrowUp,
        squareGrid2x2,
        starFill,
        stopFill,
        textPadHeader,
        textQuote,
        trash,
        trashFill,
        tray,
        xmark,
        xmarkFill,
    };

    /// A standard symbol size: the point size (the raw value), the padding on every side and the line height.
    class Size {
    public:
        enum Case : std::uint8_t { large, medium, small };

        // Implicit, so that a case reads as a value: `SFSymbol::Size size = SFSymbol::Size::medium;`.
        constexpr Size(Case value) : value_(value) {} // NOLINT(google-explicit-constructor)

        [[nodiscard]] constexpr Case value() const { return value_; }
        [[nodiscard]] double rawValue() const;
        [[nodiscard]] double inset() const;
        [[nodiscard]] double lineHeight() const;
        /// The size whose point size is exactly `points`.
        [[nodiscard]] static std::optional<Size> fromRawValue(double points);

        friend constexpr bool operator==(Size, Size) = default;

    private:
        Case value_;
    };

    // Implicit, so that a case reads as a value: `SFSymbol symbol = SFSymbol::trash;`.
    constexpr SFSymbol(Case value) : value_(value) {} // NOLINT(google-explicit-constructor)

    [[nodiscard]] constexpr Case value() const { return value_; }
    /// The symbol name ("xmark.circle.fill").
    [[nodiscard]] std::string_view rawValue() const;
    /// The case name ("xmarkFill"), for catalogues and diagnostics.
    [[nodiscard]] std::string_view caseName() const;
    /// The symbol named exactly `text`, case included.
    [[nodiscard]] static std::optional<SFSymbol> fromRawValue(std::string_view text);
    /// Every symbol, in declaration order.
    [[nodiscard]] static std::span<const SFSymbol> allCases();

    friend constexpr bool operator==(SFSymbol, SFSymbol) = default;

private:
    Case value_;
};

/// The relative path of `symbol`'s image in a bundle: "Symbols/<raw value>.svg".
[[nodiscard]] std::string symbolImagePath(SFSymbol symbol);

/// The image file of `symbol` in `bundle` for `weight`: the variant "Symbols/<raw value>@<weight>.svg" ("@bold")
/// where one of ours has it, else the one image, whose stroke does not change with the weight; none when the bundle
/// lacks the image.
[[nodiscard]] std::optional<std::filesystem::path>
symbolImageFile(SFSymbol symbol, Platform::RichText::FontWeight weight, const Platform::Foundation::Bundle& bundle);

} // namespace RuvoDesignKit

template <> struct std::hash<RuvoDesignKit::SFSymbol> {
    std::size_t operator()(RuvoDesignKit::SFSymbol symbol) const noexcept {
        return std::hash<std::uint8_t>{}(symbol.value());
    }
};
