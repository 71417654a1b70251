#pragma once

#include <RuvoDesignKit/Markdown/MarkdownRendering.hpp>
#include <RuvoDesignKit/Markdown/MarkdownSelection.hpp>
#include <RuvoDesignKit/Markdown/MarkdownStyle.hpp>
#include <RuvoDesignKit/Markdown/Widgets/MarkdownContentView.hpp>

#include <QWidget>

#include <functional>
#include <optional>
#include <string>

class QScrollArea;

namespace RuvoDesignKit {

class MarkdownStreamingView;

/// The one view through which markdown text is drawn: a reply still arriving or a finished text, at its natural
/// height or scrolling vertically. Holds no state of its own; switching between the cases makes the inner views
/// anew, a new value of the same case updates them. Main thread only.
class MarkdownView final : public QWidget {
public:
    struct Value {
        std::string content;
        MarkdownStyle style = MarkdownStyle::defaultStyle();
        MarkdownLayout layout = MarkdownLayout::intrinsic;
        MarkdownRendering rendering = MarkdownRendering::rendered();
        /// Honoured only for a finished text.
        bool fillsWidth = false;
        std::function<void(const std::optional<MarkdownSelection>&)> onSelection = nullptr;
        /// Honoured only for a reply whose stream is over when its inner view is made: a long one shows its first
        /// part while its whole is laid out. Off for one that streamed in an earlier view.
        bool showsStartFirst = true;
    };

    explicit MarkdownView(Value value, QWidget* parent = nullptr, MarkdownContentViewDependencies dependencies = {});

    void setValue(Value value);
    [[nodiscard]] const Value& value() const noexcept { return value_; }

    /// What is on screen is of the current text: false while a long text is laid out and nothing of it shows yet.
    [[nodiscard]] bool showsCurrentText() const;
    /// Something of the text is on screen, if laid out for an earlier text of a stream.
    [[nodiscard]] bool showsText() const;
    /// Keeps what is on screen as it is and lays out nothing more: for a view kept until another replaces it.
    void hold();
    /// Called, outside the update that tells it, each time the text on screen becomes the current one after it was
    /// not. The view may be destroyed inside.
    void setOnShown(std::function<void()> onShown) { onShown_ = std::move(onShown); }

    /// The inner view of the current case; exactly one is set.
    [[nodiscard]] MarkdownContentView* contentView() const noexcept { return contentView_; }
    [[nodiscard]] MarkdownStreamingView* streamingView() const noexcept { return streamingView_; }
    /// The scroll view of the scrolling layout; none at natural height.
    [[nodiscard]] QScrollArea* scrollArea() const noexcept { return scrollArea_; }

private:
    void rebuild();
    void updateInner();
    [[nodiscard]] MarkdownContentViewConfiguration contentConfiguration();
    void shown() const;

    Value value_;
    MarkdownContentViewDependencies dependencies_;
    std::function<void()> onShown_;
    QWidget* outer_ = nullptr;
    QScrollArea* scrollArea_ = nullptr;
    MarkdownContentView* contentView_ = nullptr;
    MarkdownStreamingView* streamingView_ = nullptr;
};

} // namespace RuvoDesignKit
