#pragma once

#include <RuvoDesignKit/Markdown/MarkdownContentLayout.hpp>
#include <RuvoDesignKit/Markdown/MarkdownStyle.hpp>

#include <QWidget>

#include <memory>
#include <string>
#include <vector>

class QLabel;

namespace Platform::Pasteboard {
class Pasteboard;
}

namespace RuvoDesignKit {

class CopyButton;

/// The header strip at the top of a code block: its language, verbatim, and a button that copies its code, which a
/// reader hears named and described by the language ("Copy sh code"). Identified as "Ruvo.CodeBlock"; presses on it
/// never reach the text below.
class MarkdownCodeBlockHeader final : public QWidget {
    Q_OBJECT

public:
    /// Copies to `pasteboard`, the general one when none.
    MarkdownCodeBlockHeader(const MarkdownCodeBlockGeometry& block, const MarkdownStyle& style,
                            Platform::Pasteboard::Pasteboard* pasteboard, QWidget* parent = nullptr);

    [[nodiscard]] QLabel& languageLabel() const noexcept { return *label_; }
    [[nodiscard]] CopyButton& copyButton() const noexcept { return *button_; }

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    /// The language in the style's secondary text colour of the scheme the header is drawn in now, as its strip is.
    void applyLabelColor();

    double cornerRadius_;
    Platform::RichText::Color labelColor_;
    QLabel* label_;
    CopyButton* button_;
};

/// What is drawn over the text: a header for each code block of the layout, at the top of its block. In a layout of
/// more than `madeHeaderLimit` blocks a header is made only while its block is in sight or near it (a long reply has
/// thousands of blocks, and a widget each would make every show and paint of the reply walk them all): when the
/// chrome is placed, and when a paint reaches a block without one, which paints its strip until the header comes on
/// the next turn. The first and the last block keep theirs, where Tab enters the blocks from either side, and Tab and
/// Shift+Tab on a header's copy move to the next or previous block's, made for it wherever it lies.
class MarkdownContentChrome final : public QWidget {
    Q_OBJECT

public:
    /// Headers are made for the blocks within this many points of the part in sight.
    static constexpr int headerMargin = 800;
    /// A layout of at most this many blocks has all their headers; in a longer one, past this many headers, those of
    /// blocks farther out of sight go.
    static constexpr std::size_t madeHeaderLimit = 48;

    explicit MarkdownContentChrome(QWidget* parent = nullptr);

    /// Takes `layout`'s code blocks, none removes them; the headers of a long layout, or of any when `inSightOnly`,
    /// are made by `makeHeadersInSight()`. Copies go to `pasteboard`, the general one when none.
    void setContent(const std::shared_ptr<const MarkdownContentLayout>& layout, const MarkdownStyle& style,
                    Platform::Pasteboard::Pasteboard* pasteboard = nullptr, bool inSightOnly = false);
    /// One entry per code block, in order: its header, or none while its block is out of sight.
    [[nodiscard]] const std::vector<MarkdownCodeBlockHeader*>& headers() const noexcept { return headers_; }
    /// Makes the headers of the blocks in sight and near it, and lets go of those far out of it past the limit.
    void makeHeadersInSight();

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    bool focusNextPrevChild(bool next) override;

private:
    void scheduleHeaders();
    /// The first and the last block's headers stay made.
    [[nodiscard]] bool isKept(std::size_t index) const { return index == 0 || index + 1 == headers_.size(); }
    [[nodiscard]] QRect headerRect(std::size_t index) const;
    /// Makes and shows the header of the code block at `index`.
    void makeHeader(std::size_t index);
    /// The first code block whose frame reaches down to `y` or further.
    [[nodiscard]] std::size_t firstBlockReaching(int y) const;

    std::shared_ptr<const MarkdownContentLayout> layout_;
    std::unique_ptr<MarkdownStyle> style_;
    Platform::Pasteboard::Pasteboard* pasteboard_ = nullptr;
    std::vector<MarkdownCodeBlockHeader*> headers_;
    /// Headers are made in sight only.
    bool lazy_ = false;
    bool scheduled_ = false;
};

} // namespace RuvoDesignKit
