#pragma once

#include <RuvoDesignKit/Markdown/MarkdownContentLayout.hpp>
#include <RuvoDesignKit/Markdown/MarkdownSelection.hpp>
#include <RuvoDesignKit/Markdown/MarkdownTableScrolling.hpp>
#include <RuvoDesignKit/Markdown/MarkdownTextRange.hpp>

#include <QPointF>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QTextCursor;

namespace Platform::Pasteboard {
class Pasteboard;
}

namespace RuvoDesignKit {

class MarkdownTextDocument;
class MarkdownTextView;

/// The host's part in a text view: the selection filter and link opening.
class MarkdownTextViewDelegate {
public:
    virtual ~MarkdownTextViewDelegate() = default;
    /// The ranges to select in place of `proposed`.
    [[nodiscard]] virtual std::vector<MarkdownTextRange> selectionRanges(const MarkdownTextView& view,
                                                                         std::vector<MarkdownTextRange> proposed) = 0;
    /// A click on a link that selected nothing.
    virtual void openLink(MarkdownTextView& view, const std::string& href) = 0;
};

/// Shows one layout's document, read-only: selection of several ranges by drag, double click (a word) and select
/// all, the fade paint over it, links, copy as rich text, and a report of the selection as the user changes it.
/// A press elsewhere in the window drops the selection. Ranges are in UTF-16 units of the layout's text. A table
/// wider than the view is drawn, hit and read at its sideways scroll.
class MarkdownTextView final : public QWidget {
    Q_OBJECT

public:
    using SelectionCallback = std::function<void(const std::optional<MarkdownSelection>&)>;

    /// `layout`'s text system must be the toolkit's document; `tables` the scroll of its tables, none when none
    /// scrolls.
    explicit MarkdownTextView(std::shared_ptr<MarkdownContentLayout> layout, QWidget* parent = nullptr,
                              std::shared_ptr<const MarkdownTableScrolling> tables = nullptr);
    ~MarkdownTextView() override;

    [[nodiscard]] const std::shared_ptr<MarkdownContentLayout>& layout() const noexcept { return layout_; }

    /// Not owned; none for no filter and no link opening.
    void setDelegate(MarkdownTextViewDelegate* delegate) { delegate_ = delegate; }
    /// Told the selection after key and mouse releases and after a press outside clears it.
    void setOnSelection(SelectionCallback onSelection) { onSelection_ = std::move(onSelection); }
    /// Whether presses, drags and select all change the selection; links open either way.
    void setSelectable(bool selectable) { selectable_ = selectable; }
    [[nodiscard]] bool isSelectable() const noexcept { return selectable_; }
    /// Where copies go; the general pasteboard unless set. Not owned.
    void setPasteboard(Platform::Pasteboard::Pasteboard& pasteboard) { pasteboard_ = &pasteboard; }

    /// Stores the ranges the delegate makes of `ranges` and keeps the outside-press monitor exactly while one of
    /// them is not empty.
    void setSelectedRanges(std::vector<MarkdownTextRange> ranges);
    [[nodiscard]] const std::vector<MarkdownTextRange>& selectedRanges() const noexcept { return selected_; }
    [[nodiscard]] bool hasOutsideClickMonitor() const noexcept { return monitor_ != nullptr; }

    /// Copies the selection: cleaned rich text and its plain string, or the plain text when cleaning leaves nothing.
    void copy();
    /// Tells `onSelection` the current selection, or none when it holds only white space.
    void reportSelection();
    /// The selection as reported: none without ranges of length 1 or more or when their text is only white space.
    [[nodiscard]] std::optional<MarkdownSelection> currentSelection() const;

    /// The document position under `point` in the view, none off the text.
    [[nodiscard]] std::optional<std::size_t> textOffsetAt(QPointF point, bool exact = false) const;

    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;

private:
    class OutsideClickMonitor;
    friend class OutsideClickMonitor;

    void pressedSomewhere(QWidget& receiver, QPointF globalPosition);
    void updateMonitor();
    [[nodiscard]] QTextCursor cursorFor(MarkdownTextRange range) const;
    [[nodiscard]] std::string plainText(MarkdownTextRange range) const;
    [[nodiscard]] std::optional<Platform::Views::Rect> firstLineScreenRect(MarkdownTextRange range) const;
    /// The document's point under `point` of the view, and back.
    [[nodiscard]] QPointF documentPoint(QPointF point) const;
    [[nodiscard]] QPointF viewPoint(QPointF point) const;

    std::shared_ptr<MarkdownContentLayout> layout_;
    const MarkdownTextDocument* document_;
    std::shared_ptr<const MarkdownTableScrolling> tables_;
    MarkdownTextViewDelegate* delegate_ = nullptr;
    SelectionCallback onSelection_;
    Platform::Pasteboard::Pasteboard* pasteboard_ = nullptr;
    std::vector<MarkdownTextRange> selected_;
    /// An `OutsideClickMonitor`.
    QPointer<QObject> monitor_;
    /// The drag's fixed end, from the press.
    std::optional<std::size_t> dragAnchor_;
    bool dragged_ = false;
    bool selectable_ = true;
    /// The link under the press, opened on release when no drag followed.
    QString pressedLink_;
};

} // namespace RuvoDesignKit
