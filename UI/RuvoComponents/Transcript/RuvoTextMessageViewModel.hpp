#pragma once

#include <RuvoComponents/Feedback/ReplyFeedbackViewModel.hpp>
#include <RuvoComponents/Transcript/ChatMessageViewModel.hpp>

#include <RuvoDesignKit/Markdown/MarkdownStyle.hpp>
#include <RuvoDesignKit/Windows/WindowForm.hpp>

#include <Platform/Concurrency/Observation.hpp>
#include <Platform/Views/Binding.hpp>
#include <Platform/Views/EnvironmentKey.hpp>
#include <Platform/Views/EnvironmentValues.hpp>

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace RuvoUIExtensions {
class StreamingTypewriter;
}

namespace RuvoComponents {

/// The environment switch with which an embedding screen offers reply votes and the feedback form; off by default.
struct ShowsReplyFeedbackKey {
    static const Platform::Views::EnvironmentKey<bool> key;
};
[[nodiscard]] bool showsReplyFeedback(const Platform::Views::EnvironmentValues& environment);
void setShowsReplyFeedback(Platform::Views::EnvironmentValues& environment, bool shows);

/// One assistant text reply: streamed contents go to its typewriter, finished ones become `settledText` once the
/// typewriter has shown them. Main thread only; made through `make`, since the typewriter's completion holds the
/// view model weakly. Writes of an equal value notify no observer.
class RuvoTextMessageViewModel final : public ChatMessageViewModel,
                                       public std::enable_shared_from_this<RuvoTextMessageViewModel> {
public:
    using Status = RuvoTextMessageContents::Status;

    /// Applies the message's text contents, when it has them, as the initial ones.
    [[nodiscard]] static std::shared_ptr<RuvoTextMessageViewModel>
    make(ChatUIMessage message, std::shared_ptr<RuvoUIExtensions::StreamingTypewriter> typewriter);

    /// The text is taller than the bubble's limit and scrolls; written by the scroll-wrapping container.
    [[nodiscard]] const Platform::Concurrency::Observed<bool>& isExpandable() const { return isExpandable_; }
    void setIsExpandable(bool value);
    [[nodiscard]] Platform::Views::Binding<bool> isExpandableBinding();
    /// The reply's final text once settled; empty while it streams.
    [[nodiscard]] const Platform::Concurrency::Observed<std::string>& settledText() const { return settledText_; }
    /// A finished status has been applied; never false again.
    [[nodiscard]] const Platform::Concurrency::Observed<bool>& isFinished() const { return isFinished_; }
    /// The most recently applied text is not empty.
    [[nodiscard]] const Platform::Concurrency::Observed<bool>& hasText() const { return hasText_; }
    [[nodiscard]] const std::shared_ptr<RuvoUIExtensions::StreamingTypewriter>& streamingTypewriter() const {
        return streamingTypewriter_;
    }
    /// Called after each change of `isCollapsed`.
    void setOnSizeChanged(std::function<void()> onSizeChanged) { onSizeChanged_ = std::move(onSizeChanged); }
    /// The reply's vote and reason form; none for messages that are not a turn's reply.
    [[nodiscard]] const Platform::Concurrency::Observed<std::shared_ptr<ReplyFeedbackViewModel>>& feedback() const {
        return feedback_;
    }
    void setFeedback(std::shared_ptr<ReplyFeedbackViewModel> feedback);
    [[nodiscard]] const Platform::Concurrency::Observed<bool>& isCollapsed() const { return isCollapsed_; }
    void setIsCollapsed(bool value);

    /// Finished, with a non-empty settled text, and the typewriter no longer active.
    [[nodiscard]] bool isSettled() const;
    /// The message identifier followed by "true" or "false" (`isCollapsed`).
    [[nodiscard]] std::string viewIdentity() const;

    /// `text` is the whole reply so far.
    void applyContents(const std::string& text, Status::Case status, bool isInitial);
    /// Sets `settledText`, inside the default animation when `animated`.
    void settle(const std::string& text, bool animated);

protected:
    void messageDidChange(bool isInitial) override;

private:
    struct Token {};

public:
    RuvoTextMessageViewModel(Token, ChatUIMessage message,
                             std::shared_ptr<RuvoUIExtensions::StreamingTypewriter> typewriter);

private:
    Platform::Concurrency::Observed<bool> isExpandable_{false};
    Platform::Concurrency::Observed<std::string> settledText_;
    Platform::Concurrency::Observed<bool> isFinished_{false};
    Platform::Concurrency::Observed<bool> hasText_{false};
    std::shared_ptr<RuvoUIExtensions::StreamingTypewriter> streamingTypewriter_;
    std::function<void()> onSizeChanged_;
    Platform::Concurrency::Observed<std::shared_ptr<ReplyFeedbackViewModel>> feedback_;
    Platform::Concurrency::Observed<bool> isCollapsed_{true};
};

/// Whether a settled reply gets an action bar, and which: none; false, the copy button only; true, votes and copy.
[[nodiscard]] std::optional<bool> actionBarFeedback(bool isSettled, bool showsReplyFeedback, bool hasFeedback,
                                                    RuvoDesignKit::WindowForm form);

/// The per-form layout of a text message, in points.
struct TextMessageLayout {
    TextMessageLayout(RuvoDesignKit::WindowForm form, bool hasActionBar);

    const RuvoDesignKit::MarkdownStyle* style;
    /// Leading, trailing and top.
    double textPadding;
    /// Negative with an action bar: the bar overlaps the text's bottom padding.
    double textBottomPadding;
    /// Companion: the bar is padded on its sides and bottom and pushed to the trailing edge.
    double actionBarSidePadding;
    double actionBarBottomPadding;
    bool actionBarIsLeading;
    /// The `ruvoMessage` background at this radius; none in the classic form.
    std::optional<double> backgroundCornerRadius;
    double minWidth;
    double maxWidth;
    bool forcesDarkScheme;
};

} // namespace RuvoComponents
