/*
 * Keeps an observed copy of one request's text, attachments and expandable flag, and works out its
 * bubble's sizes from the window form and the measured widths. Both the constructor and later
 * message changes copy through apply, while the layout is a plain value that holds no link to the
 * model.
 */
#include <RuvoComponents/Transcript/UserMessageViewModel.hpp>

#include <RuvoDesignKit/Windows/DynamicWindowContentCalculator.hpp>

#include <RuvoUIExtensions/Streams/SetNewValueIfChanged.hpp>

#include <algorithm>

namespace RuvoComponents {

using RuvoUIExtensions::setNewValueIfChanged;

UserMessageViewModel::UserMessageViewModel(ChatUIMessage message) : ChatMessageViewModel(std::move(message)) {
    // While the base is being constructed, a virtual call cannot reach this class's
    // messageDidChange, so the first copy is taken here.
    apply();
}

void UserMessageViewModel::messageDidChange(bool) {
    apply();
}

void UserMessageViewModel::apply() {
    const auto contents = message().contents().userMessage();
    if (!contents) {
        // An update to contents of another case keeps the last text and attachments instead of
        // clearing them.
        return;
    }
    setNewValueIfChanged(contents->text(), text_);
    setNewValueIfChanged(contents->attachments(), attachments_);
}

void UserMessageViewModel::setIsExpandable(bool value) {
    setNewValueIfChanged(value, isExpandable_);
}

Platform::Views::Binding<bool> UserMessageViewModel::isExpandableBinding() {
    return Platform::Views::Binding<bool>::weakly(
        weak_from_this(), [](const UserMessageViewModel& model) { return model.isExpandable_.get(); },
        [](UserMessageViewModel& model, bool value) { model.setIsExpandable(value); });
}

// Widths of 200 for text and 400 for attachments give a thumbnail row of min(max(200, 400), 340) =
// 340; 120 and 65 give 120.
UserMessageLayout::UserMessageLayout(RuvoDesignKit::WindowForm form, bool textIsEmpty, bool attachmentsAreEmpty,
                                     double textWidth, double attachmentsWidth,
                                     const RuvoDesignKit::DynamicWindowContentCalculator* calculator)
    : maxCollapsedHeight(calculator ? calculator->maxCollapsedMessageHeight() : 500), hasTextView(!textIsEmpty),
      hasThumbnailRow(!attachmentsAreEmpty),
      thumbnailRowWidth(std::min(std::max(textWidth, attachmentsWidth), maxThumbnailRowWidth)) {
    const bool classic = form.isClassic();
    const double side = classic ? 16 : 20;
    topInset = leadingInset = trailingInset = side;
    bottomInset = classic ? 16 : (textIsEmpty ? 20 : -10);
    // At most one of the two copy controls is on, and a request with attachments only has neither.
    hasCopyRow = !classic && !textIsEmpty;
    hasHoverCopyControl = classic && !textIsEmpty;
    lineSpacing = classic ? 3 : 2;
    textVerticalPadding = classic ? 1.5 : 0;
}

} // namespace RuvoComponents
