#pragma once

#include <RuvoDesignKit/Markdown/BoundedCache.hpp>
#include <RuvoDesignKit/Markdown/MarkdownFadeTarget.hpp>
#include <RuvoDesignKit/Markdown/MarkdownForegroundOverlays.hpp>
#include <RuvoDesignKit/Markdown/MarkdownStyle.hpp>
#include <RuvoDesignKit/Markdown/MarkdownTextRange.hpp>
#include <RuvoDesignKit/Markdown/MarkdownTextSystem.hpp>

#include <Platform/RichText/AttributedString.hpp>
#include <Platform/RichText/Color.hpp>
#include <Platform/Views/ColorScheme.hpp>
#include <Platform/Views/Rect.hpp>
#include <Platform/Views/Size.hpp>

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace RuvoDesignKit {

/// A table's card and the lines its decorations draw between rows and columns.
struct MarkdownTableGeometry {
    /// The table's index among the layout's tables.
    int id = 0;
    /// In document coordinates.
    Platform::Views::Rect frame;
    /// Relative to `frame`'s origin: horizontal lines first, then vertical ones.
    std::vector<Platform::Views::Rect> dividers;

    friend bool operator==(const MarkdownTableGeometry&, const MarkdownTableGeometry&) = default;
};

struct MarkdownCodeBlockGeometry {
    int id = 0;
    /// The card, the full layout width.
    Platform::Views::Rect frame;
    /// The header drawn over the card's top.
    double headerHeight = 0;
    std::optional<std::string> languageHint;
    std::string code;

    friend bool operator==(const MarkdownCodeBlockGeometry&, const MarkdownCodeBlockGeometry&) = default;
};

struct MarkdownQuoteGeometry {
    int id = 0;
    Platform::Views::Rect barFrame;
    /// The alert's colour; none draws the default bar colour.
    std::optional<Platform::RichText::Color> barColor;

    friend bool operator==(const MarkdownQuoteGeometry&, const MarkdownQuoteGeometry&) = default;
};

/// One rendered text laid out at one width for one colour scheme: the text system that holds the document, the
/// width the content uses, its height, the geometry of its tables, code blocks and quotes, and the ranges that hold
/// only vertical space. Immutable apart from its adopter and its overlays, which make it the reveal fade's target.
class MarkdownContentLayout final : public MarkdownFadeTarget {
public:
    using LayoutCache = BoundedCache<std::string, std::shared_ptr<MarkdownContentLayout>>;
    using SizeCache = BoundedCache<std::string, Platform::Views::Size>;

    /// Measures `textSystem`, laid out at `width`; `isIdealProbe` when the width is the coordinator's probe for the
    /// natural width. `isFirstPart` when the text system holds only the first part of the content's rendered text.
    MarkdownContentLayout(std::string content, std::shared_ptr<const MarkdownTextSystem> textSystem, bool isIdealProbe,
                          double width, const MarkdownStyle& style, bool isFirstPart = false);
    MarkdownContentLayout(const MarkdownContentLayout&) = delete;
    MarkdownContentLayout& operator=(const MarkdownContentLayout&) = delete;

    /// The markdown source.
    [[nodiscard]] const std::string& content() const noexcept { return content_; }
    /// The rendered text's characters; its attributes are the text system's `text()`.
    [[nodiscard]] const std::string& string() const { return textSystem_->string(); }
    [[nodiscard]] const std::shared_ptr<const MarkdownTextSystem>& textSystem() const noexcept { return textSystem_; }
    [[nodiscard]] double width() const noexcept { return width_; }
    /// Of the rendered text's first part alone, shown while the whole is laid out: its lines lie where the whole's
    /// do. Never cached, and never kept once the whole is in.
    [[nodiscard]] bool isFirstPart() const noexcept { return isFirstPart_; }
    /// At most `width()`.
    [[nodiscard]] double usedWidth() const noexcept { return usedWidth_; }
    /// Whole points.
    [[nodiscard]] double height() const noexcept { return height_; }
    [[nodiscard]] Platform::Views::ColorScheme colorScheme() const { return textSystem_->colorScheme(); }
    [[nodiscard]] const std::vector<MarkdownTableGeometry>& tableGeometries() const noexcept { return tables_; }
    [[nodiscard]] const std::vector<MarkdownCodeBlockGeometry>& codeBlockGeometries() const noexcept {
        return codeBlocks_;
    }
    [[nodiscard]] const std::vector<MarkdownQuoteGeometry>& quoteGeometries() const noexcept { return quotes_; }
    /// The spacer lines, which selections stay out of; UTF-16 units of `text()`.
    [[nodiscard]] const std::vector<MarkdownTextRange>& nonSelectableRanges() const noexcept { return nonSelectable_; }

    /// The fade paint the text view draws over the document. Main thread only.
    [[nodiscard]] MarkdownForegroundOverlays& overlays() noexcept { return overlays_; }
    [[nodiscard]] const MarkdownForegroundOverlays& overlays() const noexcept { return overlays_; }

    [[nodiscard]] std::size_t textLength() const override { return textSystem_->offsets().utf16Length(); }
    [[nodiscard]] std::vector<ColorRun> foregroundRuns(MarkdownTextRange range) const override;
    void setTemporaryForeground(MarkdownTextRange range, const Platform::RichText::Color& color) override {
        overlays_.set(range, color);
    }
    void removeTemporaryForeground(MarkdownTextRange range) override { overlays_.remove(range); }

    /// The host that shows the layout now; set and cleared by the coordinator alone, on the main thread.
    [[nodiscard]] std::shared_ptr<void> adopter() const { return adopter_.lock(); }
    void setAdopter(const std::shared_ptr<void>& adopter) { adopter_ = adopter; }
    void clearAdopter() { adopter_.reset(); }

    /// The layouts alive in the process, each holding its rendered document: what the shown texts, their
    /// coordinators and the caches keep.
    [[nodiscard]] static std::size_t liveCount() noexcept;

    /// Layouts by `cacheKey`, for the coordinator; costs are the contents' grapheme counts.
    [[nodiscard]] static LayoutCache& layoutCache();
    /// Measured sizes by `cacheKey`.
    [[nodiscard]] static SizeCache& sizeCache();

    /// The key of both caches: the content's hash, the width and the style's identity, "|dark" for dark layouts.
    /// Hashes are this process's; keys mean nothing across runs.
    [[nodiscard]] static std::string
    cacheKey(std::string_view content, double width, const MarkdownStyle& style,
             Platform::Views::ColorScheme scheme = Platform::Views::ColorScheme::light);
    /// The content's part of `cacheKey`: a caller that asks often keeps it, as a long text takes long to hash.
    [[nodiscard]] static std::size_t contentHash(std::string_view content);
    /// `cacheKey` from the content's `contentHash`.
    [[nodiscard]] static std::string cacheKey(std::size_t contentHash, double width, const MarkdownStyle& style,
                                              Platform::Views::ColorScheme scheme);
    /// The cached size under `cacheKey`, else an estimate from the character count and the base font's size.
    [[nodiscard]] static Platform::Views::Size
    estimatedSize(std::string_view content, double width, const MarkdownStyle& style,
                  Platform::Views::ColorScheme scheme = Platform::Views::ColorScheme::light);
    /// `estimatedSize` from the content's `contentHash` and character count.
    [[nodiscard]] static Platform::Views::Size estimatedSize(std::size_t contentHash, std::size_t characters,
                                                             double width, const MarkdownStyle& style,
                                                             Platform::Views::ColorScheme scheme);

private:
    /// Counts the layouts alive.
    struct Live {
        Live() noexcept;
        Live(const Live&) = delete;
        Live& operator=(const Live&) = delete;
        ~Live();
    };

    void collect(const MarkdownStyle& style);

    std::string content_;
    std::shared_ptr<const MarkdownTextSystem> textSystem_;
    double width_;
    bool isFirstPart_;
    double usedWidth_ = 0;
    double height_ = 0;
    std::vector<MarkdownTableGeometry> tables_;
    std::vector<MarkdownCodeBlockGeometry> codeBlocks_;
    std::vector<MarkdownQuoteGeometry> quotes_;
    std::vector<MarkdownTextRange> nonSelectable_;
    /// The text's colours over its whole length, for the fade: its attributes may be let go.
    std::vector<ColorRun> colorRuns_;
    MarkdownForegroundOverlays overlays_;
    std::weak_ptr<void> adopter_;
    Live live_;
};

} // namespace RuvoDesignKit
