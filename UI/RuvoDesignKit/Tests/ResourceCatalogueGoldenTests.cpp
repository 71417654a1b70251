/*
 * Compares the generated resource tables with hand-typed lists, so a renamed, added, dropped or
 * reordered entry shows up as a difference. Each table is copied into string pairs in the order it
 * is iterated and matched whole against its list. For string keys the test also gathers those
 * flagged as taking an argument and matches them without regard to order. Just the names are
 * compared, not colour values, image files or wording. A deliberate catalogue change has to be
 * made in the lists too, along with the two literal counts for colours and keys.
 */
#include <RuvoDesignKit/Tokens/RuvoDesignKitAsset.hpp>
#include <RuvoDesignKit/Tokens/RuvoDesignKitStrings.hpp>

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace RuvoDesignKit;
using Pairs = std::vector<std::pair<std::string, std::string>>;

// Typed from the catalogue tables: constant path below RuvoDesignKitAsset, asset name.
const Pairs goldenColors = {
    {"Colors::validationError", "Colors/ValidationError"},
    {"Colors::Button::default_", "Colors/Button/Default"},
    {"Colors::Button::disabled", "Colors/Button/Disabled"},
    {"Colors::Button::hover", "Colors/Button/Hover"},
    {"Colors::Button::pressed", "Colors/Button/Pressed"},
    {"Colors::Button::rectangular", "Colors/Button/Rectangular"},
    {"Colors::Button::Action::blue", "Colors/Button/Action/Blue"},
    {"Colors::Button::Action::destructive", "Colors/Button/Action/Destructive"},
    {"Colors::Button::Action::gray", "Colors/Button/Action/Gray"},
    {"Colors::Button::Action::orange", "Colors/Button/Action/Orange"},
    {"Colors::Button::Action::purple", "Colors/Button/Action/Purple"},
    {"Colors::Button::Action::pink", "Colors/Button/Action/pink"},
    {"Colors::Button::Cta::gradient1", "Colors/Button/CTA/gradient1"},
    {"Colors::Button::Cta::gradient2", "Colors/Button/CTA/gradient2"},
    {"Colors::Button::Cta::gradient3", "Colors/Button/CTA/gradient3"},
    {"Colors::Button::Cta::gradient4", "Colors/Button/CTA/gradient4"},
    {"Colors::Button::Cta::gradient5", "Colors/Button/CTA/gradient5"},
    {"Colors::Button::Cta::shadow1", "Colors/Button/CTA/shadow1"},
    {"Colors::Button::Cta::shadow2", "Colors/Button/CTA/shadow2"},
    {"Colors::Button::Cta::Primary::default_", "Colors/Button/CTA/Primary/Default"},
    {"Colors::Button::Cta::Primary::hover", "Colors/Button/CTA/Primary/Hover"},
    {"Colors::Button::FocusOff::default_", "Colors/Button/FocusOff/Default"},
    {"Colors::Button::FocusOff::disabled", "Colors/Button/FocusOff/Disabled"},
    {"Colors::Button::FocusOff::hover", "Colors/Button/FocusOff/Hover"},
    {"Colors::Button::FocusOff::primaryDefault", "Colors/Button/FocusOff/PrimaryDefault"},
    {"Colors::Button::FocusOff::primaryHover", "Colors/Button/FocusOff/PrimaryHover"},
    {"Colors::Button::FocusOn::disabled", "Colors/Button/FocusOn/Disabled"},
    {"Colors::Button::FocusOn::glass", "Colors/Button/FocusOn/Glass"},
    {"Colors::Button::FocusOn::hover", "Colors/Button/FocusOn/Hover"},
    {"Colors::Button::FocusOn::pressed", "Colors/Button/FocusOn/Pressed"},
    {"Colors::Button::FocusOn::primaryDefault", "Colors/Button/FocusOn/PrimaryDefault"},
    {"Colors::Button::FocusOn::primaryHover", "Colors/Button/FocusOn/PrimaryHover"},
    {"Colors::Button::FocusOn::buttonSecondary", "Colors/Button/FocusOn/buttonSecondary"},
    {"Colors::Control::default_", "Colors/Control/Default"},
    {"Colors::Control::disabled", "Colors/Control/Disabled"},
    {"Colors::Control::hovered", "Colors/Control/Hovered"},
    {"Colors::Control::selected", "Colors/Control/Selected"},
    {"Colors::Control::tint", "Colors/Control/Tint"},
    {"Colors::DynamicInput::gradient1", "Colors/DynamicInput/gradient1"},
    {"Colors::DynamicInput::gradient2", "Colors/DynamicInput/gradient2"},
    {"Colors::DynamicInput::gradient3", "Colors/DynamicInput/gradient3"},
    {"Colors::DynamicInput::gradient4", "Colors/DynamicInput/gradient4"},
    {"Colors::DynamicInput::gradient5", "Colors/DynamicInput/gradient5"},
    {"Colors::Fills::black5", "Colors/Fills/Black5"},
    {"Colors::Fills::black10", "Colors/Fills/Black10"},
    {"Colors::Fills::black20", "Colors/Fills/Black20"},
    {"Colors::Fills::black40", "Colors/Fills/Black40"},
    {"Colors::Fills::charcoalBackground", "Colors/Fills/CharcoalBackground"},
    {"Colors::Fills::fail", "Colors/Fills/Fail"},
    {"Colors::Fills::macGray", "Colors/Fills/MacGray"},
    {"Colors::Fills::success", "Colors/Fills/Success"},
    {"Colors::Fills::warning", "Colors/Fills/Warning"},
    {"Colors::Fills::white", "Colors/Fills/White"},
    {"Colors::Fills::white7", "Colors/Fills/White7"},
    {"Colors::Fills::white10", "Colors/Fills/White10"},
    {"Colors::Fills::white80", "Colors/Fills/White80"},
    {"Colors::Indicators::unread", "Colors/Indicators/Unread"},
    {"Colors::Shadow::attachment", "Colors/Shadow/Attachment"},
    {"Colors::Shadow::card", "Colors/Shadow/Card"},
    {"Colors::Shadow::tool", "Colors/Shadow/Tool"},
    {"Colors::Shadow::toolHovered", "Colors/Shadow/ToolHovered"},
    {"Colors::Stroke::attachment", "Colors/Stroke/Attachment"},
    {"Colors::Stroke::buttonPrimary", "Colors/Stroke/ButtonPrimary"},
    {"Colors::Stroke::buttonPrimaryHover", "Colors/Stroke/ButtonPrimaryHover"},
    {"Colors::Stroke::card", "Colors/Stroke/Card"},
    {"Colors::Stroke::regular", "Colors/Stroke/Regular"},
    {"Colors::Stroke::userMessage", "Colors/Stroke/UserMessage"},
    {"Colors::Stroke::window", "Colors/Stroke/Window"},
    {"Colors::Text::error", "Colors/Text/Error"},
    {"Colors::Text::link", "Colors/Text/Link"},
    {"Colors::Text::primary", "Colors/Text/Primary"},
    {"Colors::Text::quaternary", "Colors/Text/Quaternary"},
    {"Colors::Text::secondary", "Colors/Text/Secondary"},
    {"Colors::Text::tertiary", "Colors/Text/Tertiary"},
    {"Colors::Window::attachment", "Colors/Window/Attachment"},
    {"Colors::Window::card", "Colors/Window/Card"},
    {"Colors::Window::menuHovered", "Colors/Window/MenuHovered"},
    {"Colors::Window::recessed", "Colors/Window/Recessed"},
    {"Colors::Window::simulant", "Colors/Window/Simulant"},
    {"Colors::Window::simulant2", "Colors/Window/Simulant2"},
    {"Colors::Window::thin", "Colors/Window/Thin"},
    {"Colors::Window::userMessageDarkMode", "Colors/Window/UserMessageDarkMode"},
};

// Accessor path first, asset name second, in the order of the generated table. The paths stand in
// byte order, where capitals come before small letters: Icons::Update precedes Icons::copy, and
// the Icons group precedes fullDiskAccessDisk. A new image has to be inserted at its place and not
// appended, because the comparison is by position. The two columns can differ in case, as
// testBackground and TestBackground do, so neither can be derived by copying the other.
const Pairs goldenImages = {
    {"Icons::Update::recommended", "Icons/Update/recommended"},
    {"Icons::Update::required", "Icons/Update/required"},
    {"Icons::copy", "Icons/copy"},
    {"Icons::googleMeet", "Icons/googleMeet"},
    {"Icons::paperclip", "Icons/paperclip"},
    {"Icons::search", "Icons/search"},
    {"Icons::spinner", "Icons/spinner"},
    {"fullDiskAccessDisk", "fullDiskAccessDisk"},
    {"testBackground", "TestBackground"},
};

// Key, accessor path below RuvoDesignKitStrings.
const Pairs goldenKeys = {
    {"advanced-list.action.archive", "AdvancedList::Action::archive"},
    {"advanced-list.action.delete", "AdvancedList::Action::delete_"},
    {"advanced-list.action.ignore", "AdvancedList::Action::ignore"},
    {"advanced-list.action.openIn", "AdvancedList::Action::openIn"},
    {"advanced-list.action.pin", "AdvancedList::Action::pin"},
    {"advanced-list.action.read", "AdvancedList::Action::read"},
    {"advanced-list.action.share", "AdvancedList::Action::share"},
    {"advanced-list.action.summarize", "AdvancedList::Action::summarize"},
    {"advanced-list.action.unarchive", "AdvancedList::Action::unarchive"},
    {"advanced-list.action.unpin", "AdvancedList::Action::unpin"},
    {"advanced-list.action.unread", "AdvancedList::Action::unread"},
    {"alert.third-party.button.primary", "Alert::ThirdParty::Button::primary"},
    {"alert.third-party.button.secondary", "Alert::ThirdParty::Button::secondary"},
    {"alert.third-party.description", "Alert::ThirdParty::description"},
    {"alert.third-party.title", "Alert::ThirdParty::title"},
    {"attachment.file_deleted", "Attachment::fileDeleted"},
    {"attachment.files", "Attachment::files"},
    {"attachment.search", "Attachment::search"},
    {"copy-button.copied-title", "CopyButton::copiedTitle"},
    {"copy-button.tooltip", "CopyButton::tooltip"},
    {"copy-code-button.accessibility-label", "CopyCodeButton::accessibilityLabel"},
    {"copy-code-button.title", "CopyCodeButton::title"},
    {"date.today", "Date::today"},
    {"date.yesterday", "Date::yesterday"},
    {"editor-toolbar.tooltip.edit", "EditorToolbar::Tooltip::edit"},
    {"editor-toolbar.tooltip.redo", "EditorToolbar::Tooltip::redo"},
    {"editor-toolbar.tooltip.save", "EditorToolbar::Tooltip::save"},
    {"editor-toolbar.tooltip.undo", "EditorToolbar::Tooltip::undo"},
    {"feedback.closeButton.tooltip", "Feedback::CloseButton::tooltip"},
    {"feedback.complete.message", "Feedback::Complete::message"},
    {"feedback.dislikeButton.tooltip", "Feedback::DislikeButton::tooltip"},
    {"feedback.input.placeholder", "Feedback::Input::placeholder"},
    {"feedback.input.title", "Feedback::Input::title"},
    {"feedback.likeButton.tooltip", "Feedback::LikeButton::tooltip"},
    {"feedback.muteButton.tooltip", "Feedback::MuteButton::tooltip"},
    {"feedback.suggestion.builtin.hardToUse", "Feedback::Suggestion::Builtin::hardToUse"},
    {"feedback.suggestion.builtin.inaccurate", "Feedback::Suggestion::Builtin::inaccurate"},
    {"feedback.suggestion.builtin.not_expected", "Feedback::Suggestion::Builtin::notExpected"},
    {"feedback.suggestion.outputCard.notWhatIExpected", "Feedback::Suggestion::OutputCard::notWhatIExpected"},
    {"feedback.suggestion.outputCard.poorFileQuality", "Feedback::Suggestion::OutputCard::poorFileQuality"},
    {"feedback.suggestion.outputCard.taskNotFullyCompleted", "Feedback::Suggestion::OutputCard::taskNotFullyCompleted"},
    {"feedback.suggestion.textReplyCard.harmful", "Feedback::Suggestion::TextReplyCard::harmful"},
    {"feedback.suggestion.textReplyCard.notFactuallyCorrect",
     "Feedback::Suggestion::TextReplyCard::notFactuallyCorrect"},
    {"feedback.suggestion.textReplyCard.notHelpful", "Feedback::Suggestion::TextReplyCard::notHelpful"},
    {"feedback.suggestion.textReplyCard.tooLong", "Feedback::Suggestion::TextReplyCard::tooLong"},
    {"feedback.suggestion.vendorWidget.irrelevantFeature", "Feedback::Suggestion::VendorWidget::irrelevantFeature"},
    {"feedback.suggestion.vendorWidget.technicalIssue", "Feedback::Suggestion::VendorWidget::technicalIssue"},
    {"feedback.suggestion.vendorWidget.wrongApp", "Feedback::Suggestion::VendorWidget::wrongApp"},
    {"file-input.drop-here-to-upload.file", "FileInput::DropHereToUpload::file"},
    {"file-input.drop-here-to-upload.folder", "FileInput::DropHereToUpload::folder"},
    {"file-input.drop-here-to-upload.hovered", "FileInput::DropHereToUpload::hovered"},
    {"generic.button.cancel", "Generic::Button::cancel"},
    {"generic.button.done", "Generic::Button::done"},
    {"input-field.prompt", "InputField::prompt"},
    {"invitePicker.placeholder", "InvitePicker::placeholder"},
    {"linkInputView.placeholder", "LinkInputView::placeholder"},
    {"markdown.alert.caution", "Markdown::Alert::caution"},
    {"markdown.alert.important", "Markdown::Alert::important"},
    {"markdown.alert.note", "Markdown::Alert::note"},
    {"markdown.alert.tip", "Markdown::Alert::tip"},
    {"markdown.alert.warning", "Markdown::Alert::warning"},
    {"markdown.loading-placeholder.accessibility-label", "Markdown::LoadingPlaceholder::accessibilityLabel"},
    {"meeting-link-provider.Zoom", "MeetingLinkProvider::zoom"},
    {"meeting-link-provider.googleMeet", "MeetingLinkProvider::googleMeet"},
    {"onboarding.aiPreparation.failed", "Onboarding::AiPreparation::failed"},
    {"onboarding.aiPreparation.retry", "Onboarding::AiPreparation::retry"},
    {"time-picker.interval.hour", "TimePicker::Interval::hour"},
    {"time-picker.interval.tomorrow", "TimePicker::Interval::tomorrow"},
    {"time-picker.period.afternoon", "TimePicker::Period::afternoon"},
    {"time-picker.period.evening", "TimePicker::Period::evening"},
    {"time-picker.period.midday", "TimePicker::Period::midday"},
    {"time-picker.period.morning", "TimePicker::Period::morning"},
    {"time-picker.period.night", "TimePicker::Period::night"},
    {"window-segmented-control.clear-chat.tooltip", "WindowSegmentedControl::ClearChat::tooltip"},
    {"window-segmented-control.collapse.tooltip", "WindowSegmentedControl::Collapse::tooltip"},
};

// Keys whose accessor takes an argument; each must also stand in goldenKeys, since both are
// gathered from the same table. The order here is free, and openIn before archive is no mistake,
// because the test compares sets. Adding an argument to a text, or removing its last one, changes
// the accessor's signature for its callers and needs a matching edit here.
const std::vector<std::string> argumentKeys = {"advanced-list.action.openIn", "advanced-list.action.archive",
                                               "advanced-list.action.unarchive", "advanced-list.action.summarize",
                                               "copy-code-button.accessibility-label"};

// Works through colours, images and string keys in turn. The checks are of the EXPECT kind, so a
// difference in one table does not hide a difference in the next, and one run reports them
// together.
TEST(ResourceCatalogue, GeneratedCodeMatchesTheGoldenLists) {
    Pairs colors;
    for (const auto& entry : RuvoDesignKitAsset::colorEntries()) {
        // Building string pairs makes the later comparison one of text; comparing character
        // pointers could fail for equal names stored at different addresses. The accessor goes
        // first to match the columns of goldenColors.
        colors.emplace_back(entry.accessor, entry.color->name());
    }
    // States the size on its own, so a lost or extra entry is reported as a plain number beside
    // the long list difference. It also catches an entry removed from both the table and the
    // golden list, which the comparison below would accept.
    EXPECT_EQ(colors.size(), 82U);
    // Position counts as well as content. In the list a group's own constants come before its
    // nested groups, so Colors::Button::rectangular is followed by Colors::Button::Action::blue.
    // Numbered shades go by value, with black5 ahead of black10. Names that are C++ keywords get a
    // trailing underscore in the accessor alone: default_ stands for an asset ending in Default. A
    // misplaced entry makes this fail even when both sides hold the same pairs.
    EXPECT_EQ(colors, goldenColors);

    Pairs images;
    for (const auto& entry : RuvoDesignKitAsset::imageEntries()) {
        // Same column order as for colours. The name is read from the image constant that the
        // entry points to, so an entry tied to the wrong constant fails here even if its accessor
        // text is right.
        images.emplace_back(entry.accessor, entry.image->name());
    }
    // There is no separate count for images; vectors of different length are never equal, so a
    // missing or extra image still fails here.
    EXPECT_EQ(images, goldenImages);

    Pairs keys;
    // Filled during the same pass as keys, so both describe one reading of the table.
    std::vector<std::string> withArgument;
    for (const auto& entry : RuvoDesignKitStrings::keyEntries()) {
        // The columns are the other way round from colours and images: key first, then accessor
        // path. Swapping them would make each of the 75 pairs differ from goldenKeys.
        keys.emplace_back(entry.key, entry.accessor);
        // Entries without an argument are left out instead of being recorded as false, so a flag
        // that is wrongly set adds a key to the set and a flag that is wrongly cleared removes
        // one. Either way the last check fails.
        if (entry.takesArgument) {
            withArgument.emplace_back(entry.key);
        }
    }
    // Serves the same purpose as the colour count: deleting a key from both the table and
    // goldenKeys still fails here until the number is changed on purpose.
    EXPECT_EQ(keys.size(), 75U);
    // The keys stand in byte order, so meeting-link-provider.Zoom comes before
    // meeting-link-provider.googleMeet. The pairs also pin how a key becomes a path: hyphens and
    // underscores vanish and the next letter is raised, so alert.third-party.title gives
    // Alert::ThirdParty::title and attachment.file_deleted gives Attachment::fileDeleted. The key
    // delete becomes delete_, because the bare word is reserved in C++.
    EXPECT_EQ(keys, goldenKeys);
    // Sets drop order and repeats, so argumentKeys need not follow the table. A repeated key would
    // go unnoticed here, but the ordered comparison above already rejects it, since goldenKeys
    // holds each key once.
    EXPECT_EQ(std::set<std::string>(withArgument.begin(), withArgument.end()),
              std::set<std::string>(argumentKeys.begin(), argumentKeys.end()));
}

} // namespace
