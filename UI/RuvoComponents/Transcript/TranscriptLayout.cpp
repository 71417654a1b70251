#include <RuvoComponents/Transcript/TranscriptLayout.hpp>

#include <RuvoComponents/Cards/CardLayout.hpp>
#include <RuvoComponents/Transcript/ChatViewModel.hpp>

#include <algorithm>

namespace RuvoComponents {

namespace {

using Case = ChatMessageContents::Case;
using RuvoDesignKit::WindowForm;

constexpr double halfFade = TranscriptLayout::fadeDistance * 0.5;
constexpr double enterFromNear = -12;
constexpr double enterFromFar = -60;
constexpr double leaveTo = 60;

/// The space below the newest row: the typing row's, or the newest message's while no typing row shows.
double newestGapBelow(WindowForm form) {
    return form.isClassic() ? 19 : halfFade;
}

/// The space between a row and the visible row above it; `followsNonUser` is absent for the topmost row.
double rowGap(WindowForm form, bool isUser, std::optional<bool> followsNonUser) {
    if (form.isCompanion()) {
        return 15;
    }
    return !isUser && followsNonUser.value_or(false) ? 16 : 40;
}

double typingGapAbove(const ChatViewModel& model, WindowForm form) {
    if (form.isCompanion()) {
        return 15;
    }
    // Only the view models' own hiding counts here, not the hidden intro.
    for (const auto& message : model.messages().get()) {
        if (!message->isHidden()) {
            return message->message().contents().kind() == Case::userMessage ? 40 : 16;
        }
    }
    return 16;
}

} // namespace

std::vector<TranscriptRow> TranscriptLayout::rows(const ChatViewModel& model, WindowForm form) {
    const auto hidden = model.hiddenMessageIDs();
    const auto follows = model.followsNonUserMessage(hidden);
    const auto newest = model.newestVisibleMessageID(hidden);
    const bool typing = model.showsTypingIndicator();

    std::vector<TranscriptRow> rows;
    // Read in place: a long chat's list is long, and this runs on every change of the transcript.
    const bool hasMessages = model.messages().read([&](const ChatViewModel::Messages& messages) {
        rows.reserve(messages.size() + 3);
        for (auto message = messages.rbegin(); message != messages.rend(); ++message) {
            const std::string& id = (*message)->id();
            if (hidden.contains(id)) {
                continue;
            }
            const auto kind = (*message)->message().contents().kind();
            const auto entry = follows.find(id);
            TranscriptRow row;
            row.kind = TranscriptRow::Kind::message;
            row.id = id;
            row.viewModel = *message;
            row.gapBelow = newest == id && !typing ? newestGapBelow(form) : 0;
            row.gapAbove = (model.lastMessageID() == id ? halfFade : 0) +
                           rowGap(form, kind == Case::userMessage,
                                  entry == follows.end() ? std::nullopt : std::optional<bool>(entry->second));
            row.insertionOffset = kind == Case::systemMessage ? enterFromNear : enterFromFar;
            row.removalOffset = leaveTo;
            rows.push_back(std::move(row));
        }
        return !messages.empty();
    });
    if (model.showsEmptyState().get()) {
        rows.push_back(TranscriptRow{TranscriptRow::Kind::emptyState, std::string(emptyStateRowID), nullptr,
                                     halfFade + 15, halfFade, enterFromFar, leaveTo});
    }
    if (typing) {
        rows.push_back(TranscriptRow{TranscriptRow::Kind::typing, std::string(typingRowID), nullptr,
                                     typingGapAbove(model, form), newestGapBelow(form), enterFromNear, leaveTo});
    }
    if (hasMessages) {
        rows.push_back(
            TranscriptRow{TranscriptRow::Kind::bottomAnchor, std::string(bottomAnchorID), nullptr, 0, 0, 0, 0});
    }
    return rows;
}

double TranscriptLayout::columnTopPadding(WindowForm) {
    return halfFade;
}

double TranscriptLayout::columnBottomPadding(WindowForm form) {
    return form.isCompanion() ? halfFade + 4 : 0;
}

TranscriptColumnFrame TranscriptLayout::columnFrame(WindowForm form, double viewWidth) {
    if (form.isCompanion()) {
        return {0, form.inputWidth()};
    }
    const double width = std::max(0.0, std::min(classicMaxColumnWidth, viewWidth - 2 * classicSideMargin));
    return {(viewWidth - width) / 2, width};
}

double TranscriptLayout::minimumViewWidth(WindowForm form) {
    return form.isCompanion() ? form.inputWidth() : 0;
}

double TranscriptLayout::cardHoldingViewWidth(WindowForm form) {
    const double card = confirmationCardWidth(form);
    return form.isCompanion() ? std::max(card, form.inputWidth()) : card + 2 * classicSideMargin;
}

std::array<double, 4> TranscriptLayout::maskStops(double height, double fade) {
    const double near = std::min(0.16, height > 1 ? fade / height : fade);
    const double far = std::max(0.84, 1 - 2 * fade / std::max(height, 1.0));
    return {0, near, far, 1};
}

} // namespace RuvoComponents
