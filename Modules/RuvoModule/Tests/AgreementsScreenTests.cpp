/*
 * Checks the logic behind the agreements screen without drawing it: which URLs name a link, what
 * the terms content holds for each access state, how long the checkbox stays ticked, how link text
 * is styled and which analytics events go out. The link, content and activation tests run over
 * tables, one row per case. The form-state and terms-shown tests walk one object through a series
 * of states instead, so their steps depend on order and can't be rearranged freely. Agreement
 * lists come from one helper that builds them from ids.
 */
#include <RuvoModule/Agreements/AgreementsScreenAnalytics.hpp>
#include <RuvoModule/Agreements/RuvoAgreementLink.hpp>
#include <RuvoModule/Agreements/RuvoTermsContent.hpp>
#include <RuvoModule/Resources/RuvoModuleStrings.hpp>

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using namespace RuvoModule;
using RuvoApplication::AcceptanceOutcome;
using RuvoApplication::AgreementsFailure;
using RuvoApplication::PlatformAccess;
using RuvoModuleInterface::RuvoAnalyticsEvent;
namespace Strings = RuvoModuleStrings::Access;

PlatformAccess::Agreements agreements(std::initializer_list<const char*> ids) {
    PlatformAccess::Agreements list;
    for (const char* id : ids) {
        // The id fills two fields and the rest are constant, so lists built from the same ids have
        // equal contents and lists with different ids don't.
        list.push_back({id, DravixPlatformService::Agreement::Kind::termsOfUse, id, "", {}});
    }
    return list;
}

// The link rule is what keeps the screen from opening arbitrary URLs from its texts.
TEST(RuvoAgreementLink, OnlyTheAgreementSchemeWithAKnownHostNamesALink) {
    const struct {
        const char* url;
        std::optional<RuvoAgreementLink> link;
    } cases[] = {
        {"ruvo-agreement://terms", RuvoAgreementLink::terms},
        {"ruvo-agreement://privacy", RuvoAgreementLink::privacy},
        {"ruvo-agreement://settings", RuvoAgreementLink::settings},
        {"ruvo-agreement://help", std::nullopt},
        {"ruvo-agreement:", std::nullopt},
        {"https://terms/", std::nullopt},
        {"ruvo-agreement://Terms", std::nullopt},
        {"RUVO-AGREEMENT://terms", std::nullopt},
        {"ruvo-agreements://terms", std::nullopt},
        {"ruvo-agreement://terms.evil.example", std::nullopt},
        {"ruvo-agreement:terms", std::nullopt},
        {"//terms", std::nullopt},
        {"terms", std::nullopt},
        {"", std::nullopt},
        {"ruvo-agreement://ter ms", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(agreementLink(c.url), c.link) << c.url;
    }
}

// The tick matters in some states and not in others. Pending or after a lost connection, the
// button's flag follows it; with the email in use or after a failed load, the flag is true though
// the box is unticked; while loading it is false though the box is ticked, and the button has no
// event.
TEST(RuvoTermsContent, EachAccessStateShowsItsParts) {
    using Button = RuvoTermsContent::MainButton;
    const auto list = agreements({"a"});
    const struct {
        const char* name;
        PlatformAccess access;
        bool isAgreed;
        bool placeholder;
        bool form;
        bool checkboxEnabled;
        std::optional<std::string> message;
        Button button;
        TermsButtonContent content;
        bool note;
    } cases[] = {
        {"loading",
         PlatformAccess::loading(),
         true,
         true,
         false,
         true,
         std::nullopt,
         Button::plain,
         {Strings::Terms::activate(), "Ruvo.Terms.accept", false, std::nullopt},
         true},
        {"pending unchecked",
         PlatformAccess::pending(list),
         false,
         false,
         true,
         true,
         std::nullopt,
         Button::plain,
         {Strings::Terms::activate(), "Ruvo.Terms.accept", false, RuvoTermsEvent::Accept{}},
         true},
        {"pending checked",
         PlatformAccess::pending(list),
         true,
         false,
         true,
         true,
         std::nullopt,
         Button::plain,
         {Strings::Terms::activate(), "Ruvo.Terms.accept", true, RuvoTermsEvent::Accept{}},
         true},
        {"accepting", PlatformAccess::accepting(list), true, false, true, false, std::nullopt, Button::busy, {}, true},
        {"email in use, unchecked",
         PlatformAccess::acceptFailed(list, AgreementsFailure::emailInUse),
         false,
         false,
         true,
         true,
         Strings::Failure::emailInUse(),
         Button::plain,
         {Strings::Failure::contactSupport(), "Ruvo.Terms.contactSupport", true, RuvoTermsEvent::ContactSupport{}},
         true},
        {"no connection, unchecked",
         PlatformAccess::acceptFailed(list, AgreementsFailure::noConnection),
         false,
         false,
         true,
         true,
         Strings::Failure::network(),
         Button::plain,
         {Strings::Failure::retry(), "Ruvo.Terms.retry", false,
          RuvoTermsEvent::AcceptAgain{AgreementsFailure::noConnection}},
         true},
        {"unexpected, checked",
         PlatformAccess::acceptFailed(list, AgreementsFailure::unexpected),
         true,
         false,
         true,
         true,
         Strings::Failure::unexpected(),
         Button::plain,
         {Strings::Failure::retry(), "Ruvo.Terms.retry", true,
          RuvoTermsEvent::AcceptAgain{AgreementsFailure::unexpected}},
         true},
        {"load failed",
         PlatformAccess::failed(AgreementsFailure::unexpected),
         false,
         true,
         false,
         true,
         Strings::Failure::unexpected(),
         Button::plain,
         {Strings::Failure::retry(), "Ruvo.Terms.retry", true, RuvoTermsEvent::Retry{}},
         true},
        {"accepted", PlatformAccess::accepted(), true, false, false, true, std::nullopt, Button::none, {}, false},
    };
    for (const auto& c : cases) {
        const auto content = termsContent(c.access, c.isAgreed);
        EXPECT_EQ(content.showsPlaceholder, c.placeholder) << c.name;
        // A failed load also shows the placeholder, but without an identifier, which tells it
        // apart from loading.
        EXPECT_EQ(content.placeholderIdentifier,
                  c.access.kind() == PlatformAccess::Case::loading ? "Ruvo.Terms.loading" : "")
            << c.name;
        EXPECT_EQ(content.showsForm, c.form) << c.name;
        EXPECT_EQ(content.isCheckboxEnabled, c.checkboxEnabled) << c.name;
        EXPECT_EQ(content.failureMessage, c.message) << c.name;
        EXPECT_EQ(content.mainButton, c.button) << c.name;
        // The busy and absent buttons have no content to compare; their rows leave it empty.
        if (c.button == Button::plain) {
            EXPECT_EQ(content.button, c.content) << c.name;
        }
        EXPECT_EQ(content.showsNote, c.note) << c.name;
    }
}

// Follows one form through successive states; setAgreed returns whether the value changed.
TEST(RuvoAgreementsFormState, TheCheckboxLastsForTheSameAgreementsOnly) {
    RuvoAgreementsFormState state;
    state.show(PlatformAccess::pending(agreements({"a", "b"})));
    EXPECT_FALSE(state.isAgreed());
    EXPECT_TRUE(state.setAgreed(true));
    EXPECT_FALSE(state.setAgreed(true)) << "an equal value is no change";

    // Each call builds a new list, so the tick survives because the contents are equal, not
    // because the list is the same object.
    state.show(PlatformAccess::accepting(agreements({"a", "b"})));
    state.show(PlatformAccess::acceptFailed(agreements({"a", "b"}), AgreementsFailure::noConnection));
    EXPECT_TRUE(state.isAgreed()) << "same agreements through acceptance";

    // Sharing "a" with the previous list isn't enough: one different agreement clears the tick.
    state.show(PlatformAccess::pending(agreements({"a", "c"})));
    EXPECT_FALSE(state.isAgreed()) << "a new list of agreements";

    state.setAgreed(true);
    // Loading carries no agreements and so clears the tick by itself; the list that follows is the
    // same {"a", "c"} as before.
    state.show(PlatformAccess::loading());
    state.show(PlatformAccess::pending(agreements({"a", "c"})));
    EXPECT_FALSE(state.isAgreed()) << "the form left the screen";
}

TEST(LinkStyledText, RestylesOnlyTheLinksAndFallsBackToPlainText) {
    const auto accent = TermsColors::accent();
    // The markdown splits into runs: the text around the link must keep no colour or underline of
    // its own, while "Terms" gets the accent and, as the last argument is true, an underline.
    const auto styled = linkStyledText("I agree to the [Terms](ruvo-agreement://terms) now.", accent, true);
    EXPECT_EQ(styled.string(), "I agree to the Terms now.");
    int links = 0;
    for (const auto& run : styled.runs()) {
        if (run.attributes.link) {
            ++links;
            EXPECT_EQ(run.text, "Terms");
            EXPECT_EQ(run.attributes.foregroundColor, accent);
            EXPECT_EQ(run.attributes.underlineStyle, 1);
        } else {
            EXPECT_FALSE(run.attributes.foregroundColor);
            EXPECT_FALSE(run.attributes.underlineStyle);
        }
    }
    // Without this count the loop would also pass if the link had been lost and its words left as
    // plain text.
    EXPECT_EQ(links, 1);

    const auto plain = linkStyledText("[Terms](ruvo-agreement://terms)", accent, false);
    // Fatal on failure, since front() below needs a run to exist. The text is all link, so exactly
    // one run is expected.
    ASSERT_EQ(plain.runCount(), 1U);
    EXPECT_FALSE(plain.runs().front().attributes.underlineStyle) << "the checkbox sentence is not underlined";

    // The module's own texts carry the links the screen handles.
    for (const auto* markdown : {&Strings::Terms::agree(), &Strings::Terms::conversationsNote()}) {
        const auto text = linkStyledText(*markdown, accent, false);
        for (const auto& run : text.runs()) {
            if (run.attributes.link) {
                // Fails when a text gains a link whose scheme or host agreementLink doesn't know,
                // so a new link needs both the text and the rule changed.
                EXPECT_TRUE(agreementLink(*run.attributes.link)) << run.attributes.link->absoluteString();
            }
        }
    }
}

// Collects the events the analytics send. The first callback holds a pointer to this object, so a
// log must stay where it was built: a copy's analytics would still write to the original's events.
// The events are declared first so that they exist before the analytics and outlive them.
struct AnalyticsLog {
    std::vector<RuvoAnalyticsEvent> events;
    AgreementsScreenAnalytics analytics{[this](const RuvoAnalyticsEvent& event) { events.push_back(event); },
                                        [] { return false; }};
};

// An event marks the change from agreements not visible to visible, which takes both being on
// screen and an access state that carries agreements. The running total goes 0, 1, 2, 3 as that
// change recurs.
TEST(AgreementsScreenAnalytics, TermsShownOnceEachTimeTheAgreementsBecomeVisible) {
    const auto list = agreements({"a"});
    AnalyticsLog log;
    EXPECT_EQ(log.analytics.access(), PlatformAccess::loading());
    log.analytics.setOnScreen(true);
    EXPECT_TRUE(log.events.empty()) << "loading shows no agreements";
    // Pending makes the agreements visible and sends the event; accepting and a failed acceptance
    // keep them visible, so the total stays at 1.
    log.analytics.setAccess(PlatformAccess::pending(list));
    log.analytics.setAccess(PlatformAccess::accepting(list));
    log.analytics.setAccess(PlatformAccess::acceptFailed(list, AgreementsFailure::noConnection));
    EXPECT_EQ(log.events.size(), 1U);
    EXPECT_TRUE(log.analytics.showsAgreements());

    // A failed load carries no agreements, unlike a failed acceptance, so the next pending state
    // counts as a new showing.
    log.analytics.setAccess(PlatformAccess::failed(AgreementsFailure::unexpected));
    EXPECT_FALSE(log.analytics.showsAgreements());
    log.analytics.setAccess(PlatformAccess::pending(list));
    EXPECT_EQ(log.events.size(), 2U) << "back from a state without agreements";

    log.analytics.leaveScreen();
    EXPECT_FALSE(log.analytics.isOnScreen());
    EXPECT_FALSE(log.analytics.showsAgreements());
    EXPECT_EQ(log.events.size(), 2U) << "leaving sends nothing";
    // No access is set again here: leaving the screen keeps the pending state, and returning is
    // enough for the third event.
    log.analytics.setOnScreen(true);
    ASSERT_EQ(log.events.size(), 3U) << "coming back while pending";
    for (const auto& event : log.events) {
        EXPECT_EQ(event, RuvoAnalyticsEvent(RuvoAnalyticsEvent::TermsShown{}));
    }

    log.analytics.leaveScreen();
    // Even a different list sends nothing while off screen.
    log.analytics.setAccess(PlatformAccess::pending(agreements({"b"})));
    EXPECT_EQ(log.events.size(), 3U) << "off screen";
}

// Changed agreements and a missing outcome are neither success nor failure, so they report
// nothing.
TEST(AgreementsScreenAnalytics, EachAcceptanceOutcomeReportsItsActivation) {
    using Activation = RuvoAnalyticsEvent::Activation;
    const struct {
        std::optional<AcceptanceOutcome> outcome;
        std::optional<Activation> activation;
    } cases[] = {
        {AcceptanceOutcome::failedWith(AgreementsFailure::noConnection), Activation::noConnection},
        {AcceptanceOutcome::failedWith(AgreementsFailure::emailInUse), Activation::emailInUse},
        {AcceptanceOutcome::failedWith(AgreementsFailure::unexpected), Activation::error},
        {AcceptanceOutcome{AcceptanceOutcome::Case::accepted, std::nullopt}, Activation::success},
        {AcceptanceOutcome{AcceptanceOutcome::Case::agreementsChanged, std::nullopt}, std::nullopt},
        {std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        // A new log for each row keeps the expected count at one or none, whatever earlier rows
        // sent.
        AnalyticsLog log;
        log.analytics.report(c.outcome);
        if (c.activation) {
            ASSERT_EQ(log.events.size(), 1U);
            EXPECT_EQ(log.events.front(), RuvoAnalyticsEvent(RuvoAnalyticsEvent::Activated{*c.activation}));
        } else {
            EXPECT_TRUE(log.events.empty());
        }
    }
}

} // namespace
