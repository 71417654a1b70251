#pragma once

#include <RuvoModule/Agreements/RuvoTermsEvent.hpp>

#include <RuvoApplication/Agreements/PlatformAccess.hpp>

#include <Platform/RichText/AttributedString.hpp>
#include <Platform/RichText/Color.hpp>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace RuvoModule {

/// The agreements screen's own colours, literal sRGB values outside the design kit.
namespace TermsColors {
[[nodiscard]] Platform::RichText::Color accent();
[[nodiscard]] Platform::RichText::Color warning();
[[nodiscard]] Platform::RichText::Color buttonFill();
[[nodiscard]] Platform::RichText::Color buttonText();
[[nodiscard]] Platform::RichText::Color messageText();
[[nodiscard]] Platform::RichText::Color note();
[[nodiscard]] Platform::RichText::Color skeleton();
} // namespace TermsColors

/// A full-width button of the screen: its title, identifier, whether it takes clicks and what a click sends
/// (nothing for the inert activate button while loading).
struct TermsButtonContent {
    std::string title;
    std::string identifier;
    bool isEnabled = true;
    std::optional<RuvoTermsEvent> event;

    friend bool operator==(const TermsButtonContent&, const TermsButtonContent&) = default;
};

/// What the screen shows below its title for one access state, top to bottom: the skeleton or the agreement
/// checkbox, a failure message, the main button, the conversations note.
struct RuvoTermsContent {
    enum class MainButton { none, plain, busy };

    bool showsPlaceholder = false;
    /// Set only while loading; the skeleton after a failed load is not named.
    std::string placeholderIdentifier;
    bool showsForm = false;
    bool isCheckboxEnabled = true;
    std::optional<std::string> failureMessage;
    MainButton mainButton = MainButton::none;
    /// For `plain`; the busy button has a fixed look.
    TermsButtonContent button;
    bool showsNote = false;
};

/// The content of `access` with the checkbox at `isAgreed`.
[[nodiscard]] RuvoTermsContent termsContent(const RuvoApplication::PlatformAccess& access, bool isAgreed);

/// The message shown for `failure`.
[[nodiscard]] std::string failureText(RuvoApplication::AgreementsFailure failure);

/// The checkbox of the agreements form: the only state of the screen. It survives changes among `pending`,
/// `accepting` and `acceptFailed` for the same agreements, and starts unchecked again when the list of agreement
/// identifiers changes or the form leaves the screen.
class RuvoAgreementsFormState {
public:
    /// Follows the shown state.
    void show(const RuvoApplication::PlatformAccess& access);
    [[nodiscard]] bool isAgreed() const { return isAgreed_; }
    /// Whether the value changed.
    bool setAgreed(bool isOn);

private:
    std::optional<std::vector<std::string>> identity_;
    bool isAgreed_ = false;
};

/// A localised markdown text with its links in `linkColor` (and underlined when asked); the plain text without
/// attributes when it is not valid markdown.
[[nodiscard]] Platform::RichText::AttributedString
linkStyledText(std::string_view markdown, const Platform::RichText::Color& linkColor, bool underline);

} // namespace RuvoModule
