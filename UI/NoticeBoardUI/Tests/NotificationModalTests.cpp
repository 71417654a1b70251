/*
 * Checks the values and the interface behind a notification's modal: which status counts as
 * pending, failed or ready, what the short presenting call fills in, and which raw strings the
 * analytics enumerations accept. One sample content feeds the status and presenter tests. The
 * presenter double records its calls and fires the shown event before returning, so no test has to
 * wait.
 */
#include <NoticeBoardUI/Common/Sources/Notifications/NotificationModalStatus.hpp>
#include <NoticeBoardUI/Common/Sources/Notifications/NotificationsAnalyticsClickSource.hpp>
#include <NoticeBoardUI/Common/Sources/Notifications/NotificationsModalPresenterType.hpp>

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace NoticeBoardUI {
namespace {

using Platform::Foundation::fromRawValue;
using Platform::Foundation::rawValue;
using Platform::Foundation::URL;

// Builds a fresh but equal value at each call, so a match proves equal content, not a shared
// object.
NotificationModalContent sampleContent() {
    return NotificationModalContent{"Title",
                                    std::nullopt,
                                    std::nullopt,
                                    NotificationModalContentType::remote(*URL::parse("https://example.com/tour")),
                                    URL::fileURL("/p/icon.png"),
                                    Platform::ModalVideo::ModalVideoFormat::none()};
}

TEST(NotificationModalStatus, OnlyIdleAndLoadingArePendingAndOnlyFailedFails) {
    struct Case {
        const char* name;
        NotificationModalStatus status;
        bool pending;
        bool failed;
        bool ready;
    };
    for (const Case& c : {Case{"ready", NotificationModalStatus::ready(sampleContent()), false, false, true},
                          Case{"idle", NotificationModalStatus::idle(), true, false, false},
                          Case{"loading", NotificationModalStatus::loading(), true, false, false},
                          Case{"failed", NotificationModalStatus::failed(), false, true, false}}) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.status.isPending(), c.pending);
        EXPECT_EQ(c.status.isFailed(), c.failed);
        EXPECT_EQ(c.status.asReady() != nullptr, c.ready);
    }
    // The temporary status lives until the end of the full expression, so the pointer from
    // asReady() can still be read during the comparison.
    EXPECT_EQ(*NotificationModalStatus::ready(sampleContent()).asReady(), sampleContent());
}

class CheckingPresenter final : public NotificationsModalPresenterType {
public:
    using NotificationsModalPresenterType::present;

    struct Call {
        std::string notificationID;
        NotificationsAnalyticsModalTrigger trigger;
    };

    // Calls onShown before returning, so a caller can read its counter straight after present().
    // The short form must therefore supply events whose onShown can be called.
    void present(const NotificationModalContent& content, const std::string& notificationID,
                 NotificationsAnalyticsModalTrigger trigger, NotificationModalEvents events) override {
        EXPECT_EQ(content, sampleContent());
        calls.push_back({notificationID, trigger});
        events.onShown();
    }

    std::vector<Call> calls;
};

TEST(NotificationsModalPresenterType, TheShortFormPresentsAsAClickWithEventsIgnored) {
    CheckingPresenter presenter;
    int shown = 0;
    presenter.present(sampleContent(), "promo", NotificationsAnalyticsModalTrigger::auto_,
                      NotificationModalEvents{[&] { ++shown; }});
    // Two arguments through the base type still end in the override, which receives cta as the
    // trigger.
    static_cast<NotificationsModalPresenterType&>(presenter).present(sampleContent(), "tour");

    ASSERT_EQ(presenter.calls.size(), 2U);
    EXPECT_EQ(presenter.calls[0].trigger, NotificationsAnalyticsModalTrigger::auto_);
    EXPECT_EQ(presenter.calls[1].notificationID, "tour");
    EXPECT_EQ(presenter.calls[1].trigger, NotificationsAnalyticsModalTrigger::cta);
    // onShown ran for both calls, but only the first carried the counting callback, so the total
    // is 1, not 2.
    EXPECT_EQ(shown, 1);
}

TEST(NotificationsAnalyticsEnumerations, AcceptExactlyTheirRawValues) {
    using Source = NotificationsAnalyticsClickSource;
    using Trigger = NotificationsAnalyticsModalTrigger;
    // An empty source marks text that must be rejected. Matching is exact: "NC Card" gives card,
    // while "card", "NC card" and "NC Card " with its trailing space give nothing.
    struct SourceCase {
        const char* text;
        std::optional<Source> source;
    };
    for (const SourceCase& c :
         {SourceCase{"Teaser", Source::teaser}, SourceCase{"NC Card", Source::card}, SourceCase{"Modal", Source::modal},
          SourceCase{"card", {}}, SourceCase{"teaser", {}}, SourceCase{"MODAL", {}}, SourceCase{"NC card", {}},
          SourceCase{"NC Card ", {}}, SourceCase{"", {}}}) {
        EXPECT_EQ(fromRawValue<Source>(c.text), c.source) << '"' << c.text << '"';
        if (c.source) {
            EXPECT_EQ(rawValue(*c.source), c.text);
        }
    }
    // The raw value of auto_ is "auto", since auto is a C++ keyword; the enumerator's spelling
    // "auto_" is rejected.
    struct TriggerCase {
        const char* text;
        std::optional<Trigger> trigger;
    };
    for (const TriggerCase& c : {TriggerCase{"cta", Trigger::cta}, TriggerCase{"auto", Trigger::auto_},
                                 TriggerCase{"CTA", {}}, TriggerCase{"Auto", {}}, TriggerCase{"auto_", {}}}) {
        EXPECT_EQ(fromRawValue<Trigger>(c.text), c.trigger) << '"' << c.text << '"';
        if (c.trigger) {
            EXPECT_EQ(rawValue(*c.trigger), c.text);
        }
    }
}

} // namespace
} // namespace NoticeBoardUI
