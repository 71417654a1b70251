/*
 * Works out what the terms view shows and styles the links in its texts. The content is built anew
 * from the access state and the checkbox value, with each button's title, identifier, enabled flag
 * and event chosen together. The form state decides how long a tick lasts: as long as a form with
 * the same agreements stays up. Nothing here sends an event or changes the access state.
 */
#include <RuvoModule/Agreements/RuvoTermsContent.hpp>

#include <RuvoModule/Resources/RuvoModuleStrings.hpp>

#include <Platform/RichText/MarkdownParsing.hpp>

namespace RuvoModule {

using Platform::RichText::Color;
using RuvoApplication::AgreementsFailure;
using RuvoApplication::PlatformAccess;
namespace Strings = RuvoModuleStrings::Access;

namespace TermsColors {
Color accent() {
    return Color::sRGB(0.8, 0.19, 0.7);
}
Color warning() {
    return Color::sRGB(1.0, 0.82, 0.17);
}
Color buttonFill() {
    return Color::sRGB(0.91, 0.91, 0.914);
}
Color buttonText() {
    return Color::sRGB(0.11, 0.11, 0.12);
}
Color messageText() {
    return Color::sRGB(1, 1, 1, 0.94);
}
Color note() {
    return Color::sRGB(1, 1, 1, 0.72);
}
Color skeleton() {
    return Color::sRGB(1, 1, 1, 0.1);
}
} // namespace TermsColors

// The last return also serves the unexpected case, so a failure without its own text still gets
// one.
std::string failureText(AgreementsFailure failure) {
    switch (failure) {
    case AgreementsFailure::noConnection:
        return Strings::Failure::network();
    case AgreementsFailure::emailInUse:
        return Strings::Failure::emailInUse();
    case AgreementsFailure::unexpected:
        break;
    }
    return Strings::Failure::unexpected();
}

RuvoTermsContent termsContent(const PlatformAccess& access, bool isAgreed) {
    RuvoTermsContent content;
    content.showsNote = access.kind() != PlatformAccess::Case::accepted;
    switch (access.kind()) {
    case PlatformAccess::Case::loading:
        content.showsPlaceholder = true;
        content.placeholderIdentifier = "Ruvo.Terms.loading";
        content.mainButton = RuvoTermsContent::MainButton::plain;
        // The same button as in the pending state, but disabled and without an event, as there is
        // nothing to accept yet.
        content.button = {Strings::Terms::activate(), "Ruvo.Terms.accept", false, std::nullopt};
        break;
    case PlatformAccess::Case::failed:
        content.showsPlaceholder = true;
        content.failureMessage = failureText(access.failure().value_or(AgreementsFailure::unexpected));
        content.mainButton = RuvoTermsContent::MainButton::plain;
        // Enabled whatever the checkbox says, because this state shows no form to tick.
        content.button = {Strings::Failure::retry(), "Ruvo.Terms.retry", true, RuvoTermsEvent::Retry{}};
        break;
    case PlatformAccess::Case::pending:
        content.showsForm = true;
        content.mainButton = RuvoTermsContent::MainButton::plain;
        content.button = {Strings::Terms::activate(), "Ruvo.Terms.accept", isAgreed, RuvoTermsEvent::Accept{}};
        break;
    case PlatformAccess::Case::accepting:
        content.showsForm = true;
        // The tick cannot change while the acceptance runs. The busy button gets no title or event
        // here and keeps the defaults.
        content.isCheckboxEnabled = false;
        content.mainButton = RuvoTermsContent::MainButton::busy;
        break;
    case PlatformAccess::Case::acceptFailed: {
        const auto failure = access.failure().value_or(AgreementsFailure::unexpected);
        content.showsForm = true;
        content.failureMessage = failureText(failure);
        content.mainButton = RuvoTermsContent::MainButton::plain;
        // With the email in use, the button leads to support and needs no tick. Other failures
        // offer another acceptance, which needs the tick just as the first did and carries the
        // failure along for analytics.
        content.button = failure == AgreementsFailure::emailInUse
                             ? TermsButtonContent{Strings::Failure::contactSupport(), "Ruvo.Terms.contactSupport", true,
                                                  RuvoTermsEvent::ContactSupport{}}
                             : TermsButtonContent{Strings::Failure::retry(), "Ruvo.Terms.retry", isAgreed,
                                                  RuvoTermsEvent::AcceptAgain{failure}};
        break;
    }
    // Leaves everything at its default; the note was already switched off above.
    case PlatformAccess::Case::accepted:
        break;
    }
    return content;
}

void RuvoAgreementsFormState::show(const PlatformAccess& access) {
    const auto kind = access.kind();
    if (kind != PlatformAccess::Case::pending && kind != PlatformAccess::Case::accepting &&
        kind != PlatformAccess::Case::acceptFailed) {
        // Forgetting the identity means that a form shown again later starts unticked, even with
        // the same agreements.
        identity_.reset();
        isAgreed_ = false;
        return;
    }
    std::vector<std::string> identity;
    for (const auto& agreement : access.agreements()) {
        identity.push_back(agreement.id);
    }
    // The ids are compared in order, so new, missing or reordered agreements clear the tick, while
    // a change to another field keeps it. After a reset there is no identity, which differs even
    // from an empty list.
    if (identity_ != identity) {
        identity_ = std::move(identity);
        isAgreed_ = false;
    }
}

// Returns true only when the value changed, so a caller can ignore a repeated setting.
bool RuvoAgreementsFormState::setAgreed(bool isOn) {
    if (isAgreed_ == isOn) {
        return false;
    }
    isAgreed_ = isOn;
    return true;
}

Platform::RichText::AttributedString linkStyledText(std::string_view markdown, const Color& linkColor, bool underline) {
    auto parsed = Platform::RichText::MarkdownParsing::parse(markdown);
    if (!parsed) {
        // Text that does not parse is shown as it is, markup included, rather than dropped.
        return Platform::RichText::AttributedString(std::string(markdown));
    }
    // The ranges are collected first, because changing attributes while walking the runs could
    // alter the very runs being walked.
    std::vector<Platform::RichText::AttributedString::Range> links;
    for (const auto& run : parsed->runs()) {
        if (run.attributes.link) {
            links.push_back(run.range);
        }
    }
    for (const auto& range : links) {
        parsed->updateAttributes(range, [&](Platform::RichText::Attributes& attributes) {
            // Replaces any colour the run already had; other attributes stay, and the underline is
            // set only on request.
            attributes.foregroundColor = linkColor;
            if (underline) {
                attributes.underlineStyle = 1;
            }
        });
    }
    return std::move(*parsed);
}

} // namespace RuvoModule
