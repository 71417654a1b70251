#pragma once

#include <RuvoDesignKit/Markdown/MarkdownContentLayout.hpp>
#include <RuvoDesignKit/Markdown/MarkdownTextSystem.hpp>

#include <QFont>
#include <QPointF>
#include <QRectF>
#include <QTextBlock>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QTextDocument;

namespace RuvoDesignKit {

/// The toolkit's text system: a `QTextDocument` converted from rendered text and laid out at a width, with the map
/// between text offsets and document positions (tables and cells add frame characters of their own, so the two
/// differ). Only the map converts; every range handed out is in text offsets.
class MarkdownTextDocument final : public MarkdownTextSystem {
public:
    /// Builds and lays out the document; `cancelled`, asked between pieces of the work, stops it early, leaving
    /// `isComplete()` false.
    MarkdownTextDocument(Platform::RichText::AttributedString text, double width, Platform::Views::ColorScheme scheme,
                         const std::function<bool()>& cancelled = nullptr);
    ~MarkdownTextDocument() override;

    [[nodiscard]] std::shared_ptr<const Platform::RichText::AttributedString> text() const override;
    [[nodiscard]] const std::string& string() const override { return text_ ? text_->string() : string_; }
    [[nodiscard]] bool keepsAttributes() const override { return text_ != nullptr; }
    [[nodiscard]] std::function<std::shared_ptr<const Platform::RichText::AttributedString>()>
    textMaker() const override;
    [[nodiscard]] const MarkdownUTF16Index& offsets() const override { return offsets_; }
    [[nodiscard]] double width() const override { return width_; }
    [[nodiscard]] Platform::Views::ColorScheme colorScheme() const override { return scheme_; }
    [[nodiscard]] std::optional<Platform::Views::Rect> rect(MarkdownTextRange range) const override;
    [[nodiscard]] std::optional<Platform::Views::Rect> usedRect() const override;
    [[nodiscard]] std::optional<double> extraLineTop() const override;

    [[nodiscard]] QTextDocument& document() const noexcept { return *document_; }
    /// The document position of the character at `textOffset`; the document's end past the text.
    [[nodiscard]] int documentPosition(std::size_t textOffset) const;
    /// The text offset of the character at `position`; a frame character counts as the next character of the text.
    [[nodiscard]] std::size_t textOffset(int position) const;
    /// The union of the line rectangles over document positions [from, to).
    [[nodiscard]] std::optional<QRectF> lineRect(int from, int to) const;
    /// Where each block of the laid-out document starts, in document order: its position and the top left of its
    /// layout in document coordinates, as the document's layout reports them.
    struct BlockPlace {
        QTextBlock block;
        int position;
        QPointF origin;
    };
    [[nodiscard]] const std::vector<BlockPlace>& blockPlaces() const noexcept { return places_; }
    /// Lays the lines out again in a box `boxWidth` wide, narrower than `width()`: the box that a layout hugging its
    /// lines is drawn in. A paragraph aligned to its end (one written right to left, or one aligned right or centred)
    /// is placed inside the box rather than at the far end of `width()`; the lines break where they did. Changes
    /// nothing when every line starts at its left or the lines would break elsewhere.
    void fitToWidth(double boxWidth);
    /// False when the build was stopped early.
    [[nodiscard]] bool isComplete() const noexcept { return complete_; }
    /// Gives a document made on another thread to the application's thread, where it is drawn: its objects move
    /// there, and its lines forget the font engines of the thread that shaped them, which are that thread's alone;
    /// the drawing thread's own take their place. Called on the thread that made it, once it is done with it.
    void handOver();
    /// Keeps only the characters of the text: `text()` is `remake()` from then on. Called on the thread that made
    /// the document, once its layout is measured.
    void releaseAttributes(std::function<Platform::RichText::AttributedString()> remake);

private:
    /// A stretch of text that lies in the document unbroken.
    struct Segment {
        std::size_t text;
        int document;
        std::size_t length;
    };

    void build(const std::function<bool()>& cancelled);
    /// Takes every block's place from the layout in one pass. The layout finds a block's place through lookups that
    /// walk the document's frames and table cells, which a long table's geometry would otherwise pay several times
    /// for each of its blocks.
    void placeBlocks();

    /// None once the attributes are let go; then `string_` holds the characters.
    std::shared_ptr<const Platform::RichText::AttributedString> text_;
    std::string string_;
    std::function<Platform::RichText::AttributedString()> remake_;
    MarkdownUTF16Index offsets_;
    double width_;
    Platform::Views::ColorScheme scheme_;
    std::unique_ptr<QTextDocument> document_;
    std::vector<Segment> segments_;
    /// Kept on the thread that lays the document out, before it is handed over.
    std::vector<BlockPlace> places_;
    bool complete_ = false;
};

/// The font that a markdown document, and each measure of its text, resolves its characters' fonts against: the
/// application's font at the resolution of the fonts made now, which is the screens'. A document or text layout gives
/// its default font's resolution to every font it resolves, and the toolkit makes the application's font once, from
/// its platform theme: on Wayland before the compositor has told of any output, when it takes 100 dots an inch for
/// want of a screen, so the text would be shaped larger than the screens' 96 that the views around it are drawn at.
[[nodiscard]] QFont textSystemFont();

/// How many characters of documents let go on the application's thread are destroyed in one of its turns: the
/// documents of a long reply take that thread about a fifth of a second a megabyte to destroy, so those let go
/// together (a folded-in stream's segments) go a part at a time on later turns, and any left when the application
/// goes.
inline constexpr int markdownDocumentDisposalPerTurn = 64 * 1024;

/// Converts `text` into a document laid out at `width` with colours resolved for `scheme`; none when `cancelled`
/// stopped it. Made off the application's thread, it is handed over (`handOver()`) once measured. Let go on the
/// application's thread, it is destroyed on a later turn.
[[nodiscard]] std::shared_ptr<MarkdownTextDocument>
makeTextSystem(Platform::RichText::AttributedString text, double width,
               Platform::Views::ColorScheme scheme = Platform::Views::ColorScheme::light,
               const std::function<bool()>& cancelled = nullptr);

/// Measures a laid-out document into a content layout, and fits its lines to the layout's used width.
/// `isFirstPart` when the document holds only the first part of the content's rendered text.
[[nodiscard]] std::shared_ptr<MarkdownContentLayout>
makeContentLayout(std::string content, std::shared_ptr<MarkdownTextDocument> document, bool isIdealProbe, double width,
                  const MarkdownStyle& style, bool isFirstPart = false);

/// The first part of `text` that a first part's layout holds: to the end of the paragraph at `least` bytes, moved
/// on to the end of its table row, so that every row in it is whole. None for a text not much longer than that,
/// whose whole takes little longer.
[[nodiscard]] std::optional<Platform::RichText::AttributedString::Range>
markdownFirstPart(const Platform::RichText::AttributedString& text, std::size_t least);

} // namespace RuvoDesignKit
