#pragma once

#include <RuvoComponents/Transcript/ChatMessageViewModel.hpp>

#include <RuvoDesignKit/Windows/WindowForm.hpp>

#include <Platform/Concurrency/Observation.hpp>
#include <Platform/Views/Binding.hpp>

#include <memory>
#include <string>
#include <vector>

namespace RuvoDesignKit {
class DynamicWindowContentCalculator;
}

namespace RuvoComponents {

/// One request of the user: its markdown text and its attached files, following every update of the message.
/// Main thread only. Writes of an equal value notify no observer.
class UserMessageViewModel final : public ChatMessageViewModel,
                                   public std::enable_shared_from_this<UserMessageViewModel> {
public:
    /// Takes the text and then the attachments of `userMessage` contents; any other case leaves them empty.
    explicit UserMessageViewModel(ChatUIMessage message);

    /// The request is taller than the collapse limit and scrolls; written only by the scroll-wrapping container.
    [[nodiscard]] const Platform::Concurrency::Observed<bool>& isExpandable() const { return isExpandable_; }
    void setIsExpandable(bool value);
    /// Holds the model weakly; reads false once it is gone. Needs the model to be held by a `shared_ptr`.
    [[nodiscard]] Platform::Views::Binding<bool> isExpandableBinding();
    [[nodiscard]] const Platform::Concurrency::Observed<std::string>& text() const { return text_; }
    [[nodiscard]] const Platform::Concurrency::Observed<std::vector<MessageAttachment>>& attachments() const {
        return attachments_;
    }

protected:
    void messageDidChange(bool isInitial) override;

private:
    void apply();

    Platform::Concurrency::Observed<bool> isExpandable_{false};
    Platform::Concurrency::Observed<std::string> text_;
    Platform::Concurrency::Observed<std::vector<MessageAttachment>> attachments_;
};

/// The sizes of a request's bubble, in points, for one window form and one measured state.
struct UserMessageLayout {
    /// `calculator` is the environment's, or none; reading its limit observes the window's maximum height.
    UserMessageLayout(RuvoDesignKit::WindowForm form, bool textIsEmpty, bool attachmentsAreEmpty, double textWidth,
                      double attachmentsWidth, const RuvoDesignKit::DynamicWindowContentCalculator* calculator);

    /// The height past which the bubble scrolls: half the window's maximum height, 500 without a calculator.
    double maxCollapsedHeight;
    double topInset;
    double leadingInset;
    double trailingInset;
    /// Negative in the companion form with text: the copy row is pulled up against the text.
    double bottomInset;
    bool hasTextView;
    bool hasThumbnailRow;
    /// The width of the thumbnail row's scroll view: the wider of text and thumbnails, at most 340.
    double thumbnailRowWidth;
    /// Companion: the copy button pinned over the bubble's bottom edge.
    bool hasCopyRow;
    /// Classic: the copy control that hangs below the bubble and shows on hover.
    bool hasHoverCopyControl;
    double lineSpacing;
    /// Above and below the text, classic only.
    double textVerticalPadding;

    static constexpr double contentSpacing = 10;
    static constexpr double thumbnailSpacing = 5;
    static constexpr double thumbnailSide = 60;
    static constexpr double maxThumbnailRowWidth = 340;
    static constexpr double companionCornerRadius = 29;
    static constexpr double companionMaxWidth = 380;
    static constexpr double classicMinWidth = 61;
    static constexpr double copyButtonSize = 20;
    static constexpr double copyRowPadding = 20;
    /// The classic copy control: its square, how far it hangs below the bubble, the highlight circle and the
    /// button's trailing padding inside the square.
    static constexpr double copyControlSide = 60;
    static constexpr double copyControlDrop = 44;
    static constexpr double copyHighlightSide = 24;
    static constexpr double copyButtonTrailingPadding = 5;
    static constexpr double copyFadeSeconds = 0.2;
};

} // namespace RuvoComponents
