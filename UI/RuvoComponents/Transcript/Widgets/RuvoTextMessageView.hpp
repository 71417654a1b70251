#pragma once

#include <RuvoDesignKit/Buttons/Widgets/CopyButton.hpp>
#include <RuvoDesignKit/Markdown/Widgets/MarkdownContentView.hpp>

#include <QPointer>
#include <QWidget>

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace RuvoDesignKit {
class ScrollWrappedContent;
}

namespace RuvoComponents {

class RuvoMessageActionBarView;
class RuvoTextMessageViewModel;
class StreamingTypewriterView;

/// What a text message view is made with besides its model.
struct RuvoTextMessageViewOptions {
    RuvoDesignKit::MarkdownContentViewDependencies markdown;
    RuvoDesignKit::CopyButton::Timing copyTiming;
};

/// An assistant text reply: its text in a bubble that scrolls past the collapse limit, the action bar once the
/// reply is settled, and the reason form below it while the feedback model shows it. Reads the window form, the
/// reply-feedback switch and the content calculator from its environment. One static-text element to assistive
/// tools, labelled with the settled text as drawn.
class RuvoTextMessageView final : public QWidget {
public:
    explicit RuvoTextMessageView(std::shared_ptr<RuvoTextMessageViewModel> viewModel,
                                 RuvoTextMessageViewOptions options = {}, QWidget* parent = nullptr);
    ~RuvoTextMessageView() override;

    [[nodiscard]] const std::shared_ptr<RuvoTextMessageViewModel>& viewModel() const { return viewModel_; }
    /// The element labelled with the settled text as drawn. Out of sight while the bubble it replaces is kept.
    [[nodiscard]] QWidget* bubble() const { return bubble_; }
    /// The bubble kept on screen while the one that replaces it lays out its text; none otherwise.
    [[nodiscard]] QWidget* outgoingBubble() const { return outgoing_; }
    [[nodiscard]] StreamingTypewriterView* textView() const { return text_; }
    /// None while no action bar is shown.
    [[nodiscard]] RuvoMessageActionBarView* actionBar() const { return actionBar_; }
    /// The reason form's padded holder; none while no form is shown.
    [[nodiscard]] QWidget* feedbackForm() const { return feedbackForm_; }
    /// The bubble's height limit now.
    [[nodiscard]] double maxBubbleHeight() const;

protected:
    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    struct Shape;
    /// The bubble's name and what it was read from: made again only when the text or its style changes.
    struct ReadName {
        std::string text;
        std::size_t style = 0;
        QString name;
    };

    [[nodiscard]] Shape currentShape();
    void refresh();
    /// `keepsEnd` puts the reader at the new bubble's end, else it keeps their place in the one it replaces.
    void rebuild(const Shape& shape, bool keepsEnd);
    /// The new bubble, out of sight, at the width it will have.
    void placeSuccessor();
    /// The new bubble takes the kept one's place.
    void showSuccessor();

    std::shared_ptr<RuvoTextMessageViewModel> viewModel_;
    RuvoTextMessageViewOptions options_;
    std::unique_ptr<Shape> shape_;
    bool isRebuilding_ = false;
    /// The reply was unfinished while this view showed it.
    bool hasStreamed_ = false;
    QWidget* bubble_ = nullptr;
    QWidget* outgoing_ = nullptr;
    RuvoDesignKit::ScrollWrappedContent* scroll_ = nullptr;
    StreamingTypewriterView* text_ = nullptr;
    RuvoMessageActionBarView* actionBar_ = nullptr;
    QPointer<QWidget> feedbackForm_;
    std::optional<ReadName> readName_;
};

} // namespace RuvoComponents
