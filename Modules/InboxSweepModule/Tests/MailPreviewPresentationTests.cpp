/*
 * Checks how the coordinator opens, replaces and closes mail previews, and in which order the side
 * effects occur. The fixture gives it a recording screen, a factory for recording modals, a
 * scripted mail provider and a manual scheduler. Presenting runs the factory, then the screen,
 * whose present starts the content load; that load takes the next queued answer. Modals, screen
 * and analytics all feed one EventRecorder, so a test can compare a single ordered list, while
 * content reads are checked through log messages.
 */
#include <InboxSweepModule/Common/Sources/Preview/MailPreviewPresentation.hpp>

#include <InboxSweepModuleDomain/Testing/FakeMailServices.hpp>
#include <InboxSweepModuleDomain/Tests/MailFixtures.hpp>

#include <Platform/Analytics/Testing/StubAnalyticsProvider.hpp>
#include <Platform/LogKit/Testing/RecordingLogKit.hpp>
#include <Platform/Publishers/TestScheduler.hpp>

#include <gtest/gtest.h>

#include <algorithm>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace InboxSweepModule;
using namespace InboxSweepModuleDomain;
using InboxSweepModuleDomain::Fixtures::mail;
using ContentAnswer = InboxSweepModuleDomain::Testing::ScriptedAnswer<MailContent, MailProviderError>;

const EmailAccount presentationAccount("me@example.com", Platform::Foundation::Date::fromTimeIntervalSince1970(0));

class RecordingReadMarker final : public MailReadMarking {
public:
    // Keeps repeated ids, because the number of times a mail is marked is what the tests look at.
    void markAsRead(const Mail& mail) override { marked.push_back(mail.id()); }
    std::vector<MailID> marked;
};

/// What happened, in order: "make <mail>", "present <mail>", "dismiss <mail>", "gone <mail>", and the analytics
/// events as "track <action> <label>", placed where they were sent.
class EventRecorder {
public:
    explicit EventRecorder(std::shared_ptr<Platform::Analytics::Testing::StubAnalyticsProvider> host)
        : host_(std::move(host)) {}

    void record(std::string event) {
        // Pulls in analytics sent since the last call before adding the new event. If "make m1" is
        // followed by a tracked event and then "present m1", the tracked one is placed between
        // them.
        sync();
        events_.push_back(std::move(event));
    }
    [[nodiscard]] std::vector<std::string> events() {
        sync();
        return events_;
    }

private:
    // Copies analytics events that have not been taken yet into the common list. Events sent after
    // the last record call are caught when events is read.
    void sync() {
        const auto& sent = host_->recorder->events();
        for (; seen_ < sent.size(); ++seen_) {
            // A missing label is written as "-", which is how a preview opened without a category
            // appears.
            events_.push_back("track " + sent[seen_].action + " " + sent[seen_].label.value_or("-"));
        }
    }

    std::shared_ptr<Platform::Analytics::Testing::StubAnalyticsProvider> host_;
    std::vector<std::string> events_;
    // Index of the first analytics event not yet copied; it only grows, so no event is listed
    // twice.
    std::size_t seen_ = 0;
};

/// The preview double: its view model, loaded when presented as the controller's loaded view does.
class RecordingModal final : public MailPreviewModal {
public:
    RecordingModal(MailPreviewPresentation::ModalRequest request, EventRecorder& recorder)
        : request(std::move(request)), recorder_(recorder) {}
    // Records the moment when the modal is destroyed, separately from its dismissal. The recorder
    // is held by reference and must outlive the modal.
    ~RecordingModal() override { recorder_.record("gone " + name()); }

    MailPreviewViewModel& viewModel() override { return *request.viewModel; }
    [[nodiscard]] std::string name() const { return request.viewModel->mail().id().rawValue(); }

    MailPreviewPresentation::ModalRequest request;

private:
    EventRecorder& recorder_;
};

/// The screen double: in a window or not, and what was presented on it and dismissed from it.
class RecordingScreen final : public MailPreviewScreen {
public:
    RecordingScreen(EventRecorder& recorder, bool inWindow) : recorder_(recorder), inWindow_(inWindow) {}

    [[nodiscard]] bool isInWindow() const override { return inWindow_; }
    void present(MailPreviewModal& modal) override {
        // The cast holds because the fixture's factory makes nothing but RecordingModal objects.
        auto& recorded = static_cast<RecordingModal&>(modal);
        recorder_.record("present " + recorded.name());
        // Loads after recording, so "present" stands before anything that the load causes. A
        // provider answer has to be queued before a mail is presented.
        recorded.viewModel().load();
    }
    void dismiss(MailPreviewModal& modal) override {
        recorder_.record("dismiss " + static_cast<RecordingModal&>(modal).name());
    }

private:
    EventRecorder& recorder_;
    bool inWindow_;
};

// The order of the members matters: the coordinator is declared last, so it and the modal it owns
// are destroyed first, while the recorder that hears "gone" still exists.
struct PresentationFixture {
    std::shared_ptr<Platform::Analytics::Testing::StubAnalyticsProvider> host =
        std::make_shared<Platform::Analytics::Testing::StubAnalyticsProvider>();
    EventRecorder recorder{host};
    std::vector<std::string> opened;
    std::shared_ptr<EmailCleanupAnalyticsTracker> analytics = std::make_shared<EmailCleanupAnalyticsTracker>(
        host, [] { return std::int64_t{1}; },
        [] { return Platform::Analytics::GmailCleaningEntryPoint::driveTidyTile; },
        [] { return Platform::Analytics::MailConnectEntryPoint::announcement; });
    std::shared_ptr<InboxSweepModuleDomain::Testing::FakeMailProvider> provider =
        std::make_shared<InboxSweepModuleDomain::Testing::FakeMailProvider>();
    std::shared_ptr<RecordingReadMarker> marker = std::make_shared<RecordingReadMarker>();
    std::shared_ptr<Platform::Publishers::TestScheduler> scheduler =
        std::make_shared<Platform::Publishers::TestScheduler>();
    std::shared_ptr<Platform::LogKit::Testing::RecordingLogKit> log =
        std::make_shared<Platform::LogKit::Testing::RecordingLogKit>();
    // The test's own strong reference to the screen, which a test can drop to make the screen
    // disappear.
    std::shared_ptr<RecordingScreen> screen = std::make_shared<RecordingScreen>(recorder, true);
    std::unique_ptr<MailPreviewPresentation> coordinator = std::make_unique<MailPreviewPresentation>(
        presentationAccount, provider, marker, analytics,
        [this](const Platform::Foundation::URL& url) { opened.push_back(url.absoluteString()); },
        [this](MailPreviewPresentation::ModalRequest request, MailPreviewScreen&) {
            // Reads the mail id while the request is still whole; the next statement moves the
            // request into the modal.
            recorder.record("make " + request.viewModel->mail().id().rawValue());
            return std::make_unique<RecordingModal>(std::move(request), recorder);
        },
        Platform::Publishers::AnyScheduler(scheduler), Platform::LogKit::LogCategory("email.cleanup", log));

    void present(const std::string& id, std::optional<MailCategory> category = std::nullopt) {
        coordinator->present(mail(id), category, screen);
    }
    [[nodiscard]] std::vector<std::string> messages() const {
        std::vector<std::string> out;
        for (const auto& line : log->lines()) {
            out.push_back(line.message);
        }
        return out;
    }
    // Valid only while a preview is open, since the coordinator's pointer is null otherwise.
    [[nodiscard]] RecordingModal& presented() const { return static_cast<RecordingModal&>(*coordinator->presented()); }
};

TEST(MailPreviewPresentation, PresentingWhileOpenClosesTheOpenPreviewFirst) {
    PresentationFixture f;
    // One answer for each preview. An answer that never comes keeps the read running, so that
    // closing the first preview has something to cancel.
    f.provider->mailContentAnswers.enqueue(ContentAnswer::never());
    f.provider->mailContentAnswers.enqueue(ContentAnswer::never());
    f.present("m1", MailCategory::newslettersAndPromotions);
    f.present("m2");

    // The first preview is dismissed and destroyed before the second is even made, so two never
    // exist together. The tracked label comes from the category given with each mail.
    EXPECT_EQ(f.recorder.events(),
              (std::vector<std::string>{"make m1", "track Open Preview Newsletter&Promotion", "present m1",
                                        "dismiss m1", "gone m1", "make m2", "track Open Preview -", "present m2"}));
    EXPECT_EQ(f.messages(),
              (std::vector<std::string>{"Email Preview: content read started", "Email Preview: content read cancelled",
                                        "Email Preview: content read started"}));
    EXPECT_EQ(f.presented().name(), "m2");
}

TEST(MailPreviewPresentation, AScreenWithoutWindowShowsNothingAndSendsNothing) {
    PresentationFixture f;
    // A single answer is enough, because neither of the two later calls gets as far as loading.
    f.provider->mailContentAnswers.enqueue(ContentAnswer::never());
    f.present("m1");
    const auto hidden = std::make_shared<RecordingScreen>(f.recorder, false);
    f.coordinator->present(mail("m2"), MailCategory::newslettersAndPromotions, hidden);
    // No screen at all is handled like a screen outside a window.
    f.coordinator->present(mail("m3"), std::nullopt, nullptr);

    // No "make" and no "track" for m2 or m3: the screen is checked before the modal is built or
    // analytics are sent.
    EXPECT_EQ(f.recorder.events(),
              (std::vector<std::string>{"make m1", "track Open Preview -", "present m1", "dismiss m1", "gone m1"}))
        << "the open preview closes first all the same";
    EXPECT_EQ(f.coordinator->presented(), nullptr);
}

TEST(MailPreviewPresentation, ClosingCancelsALoadOnlyWhileItRuns) {
    struct Case {
        const char* name;
        ContentAnswer answer;
        bool cancelledLogged;
    };
    // One running read and two finished ones. A failed read counts as finished, so closing after
    // it logs no cancellation.
    for (const auto& c : std::vector<Case>{
             {"while loading", ContentAnswer::never(), true},
             {"after loading", ContentAnswer::value(MailContent(std::nullopt, MailBody::plainText("Hi"), {})), false},
             {"after failing", ContentAnswer::failure(MailProviderError::failed("offline")), false},
         }) {
        SCOPED_TRACE(c.name);
        PresentationFixture f;
        f.provider->mailContentAnswers.enqueue(c.answer);
        f.present("m1");
        // Lets a scripted value or failure arrive before the close; the first case stays pending.
        f.scheduler->advance();
        // The modal's close button goes through the handler it was given.
        f.presented().request.closeHandler();
        const auto messages = f.messages();
        EXPECT_EQ(std::count(messages.begin(), messages.end(), "Email Preview: content read cancelled"),
                  c.cancelledLogged ? 1 : 0);
        EXPECT_EQ(f.coordinator->presented(), nullptr);
        EXPECT_EQ(f.recorder.events().back(), "gone m1");
        f.coordinator->dismissPresented(); // nothing open: nothing happens
        EXPECT_EQ(f.recorder.events().back(), "gone m1");
    }
}

TEST(MailPreviewPresentation, TheCloseHandlerHoldsTheCoordinatorWeakly) {
    PresentationFixture f;
    f.provider->mailContentAnswers.enqueue(ContentAnswer::never());
    f.present("m1");
    // Copied out, because the original belongs to the modal's request and is destroyed along with
    // it.
    auto closeHandler = f.presented().request.closeHandler;
    // Destroying the coordinator also destroys the open modal, which is recorded as "gone m1". The
    // handler called next must add nothing.
    f.coordinator.reset();
    closeHandler(); // finds no coordinator
    EXPECT_EQ(f.recorder.events().back(), "gone m1");
}

TEST(MailPreviewPresentation, AGoneScreenIsNotAskedToDismiss) {
    PresentationFixture f;
    f.provider->mailContentAnswers.enqueue(ContentAnswer::never());
    f.present("m1");
    // The screen disappears here, so the coordinator cannot be keeping it alive. The modal is
    // still released, but no "dismiss" is recorded.
    f.screen.reset();
    f.coordinator->dismissPresented();
    EXPECT_EQ(f.recorder.events(),
              (std::vector<std::string>{"make m1", "track Open Preview -", "present m1", "gone m1"}));
}

TEST(MailPreviewPresentation, OpeningInTheBrowserTracksAndOpens) {
    PresentationFixture f;
    f.provider->mailContentAnswers.enqueue(ContentAnswer::never());
    f.present("m1", MailCategory::newslettersAndPromotions);
    // Calls the modal's browser callback directly. The address has to reach the opener unchanged,
    // and the tracked label is the category with which the preview was presented.
    f.presented().request.onOpenInBrowser(*Platform::Foundation::URL::parse("https://mail.example.com/m1"));
    EXPECT_EQ(f.opened, std::vector<std::string>{"https://mail.example.com/m1"});
    EXPECT_EQ(f.recorder.events().back(), "track Browser View Newsletter&Promotion");
}

TEST(MailPreviewPresentation, EachNewPreviewOfAMailMarksItReadAgain) {
    PresentationFixture f;
    const auto delivered = MailContent(std::nullopt, MailBody::html("<p>Hi</p>"), {});
    // The second round replaces the first preview with a new one for the same mail, and each
    // delivered body marks it read once.
    for (int i = 0; i < 2; ++i) {
        f.provider->mailContentAnswers.enqueue(ContentAnswer::value(delivered));
        f.present("m1");
        f.scheduler->advance();
    }
    f.provider->mailContentAnswers.enqueue(ContentAnswer::value(delivered));
    f.presented().viewModel().load(); // a second load in the same preview
    f.scheduler->advance();
    // Three loads give two marks: one for each preview, and none for the repeated load inside the
    // second.
    EXPECT_EQ(f.marker->marked, (std::vector<MailID>{MailID("m1"), MailID("m1")}));
}

} // namespace
