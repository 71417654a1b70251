/*
 * Drives one mail preview model through loading, failing, cancelling and destruction, and checks
 * its state, its log lines and the read marks it asks for. A test scripts the provider's answers
 * before calling load; the answer reaches the model when the virtual-time scheduler advances, so a
 * test can cancel or destroy the model in between. The displayed attachments, recipient and body
 * are read before and after that step, because they may change once content is there. Models built
 * from one fixture share its provider, marker and log, which separates what is counted per model
 * from what is counted per mail.
 */
#include "StringsTestSupport.hpp"

#include <InboxSweepModule/Common/Sources/Preview/MailPreviewViewModel.hpp>

#include <InboxSweepModule/Resources/InboxSweepModuleStrings.hpp>

#include <InboxSweepModuleDomain/Testing/FakeMailServices.hpp>
#include <InboxSweepModuleDomain/Tests/MailFixtures.hpp>

#include <Platform/Foundation/Unicode.hpp>
#include <Platform/LogKit/Testing/RecordingLogKit.hpp>
#include <Platform/Publishers/TestScheduler.hpp>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace InboxSweepModule;
using namespace InboxSweepModuleDomain;
using InboxSweepModuleDomain::Fixtures::mail;
using PreviewAnswer = InboxSweepModuleDomain::Testing::ScriptedAnswer<MailContent, MailProviderError>;
using Case = MailPreviewViewModel::State::Case;
using InboxSweepModule::Testing::Strings;
using Platform::LogKit::LogLevel;

const EmailAccount previewAccount("me@example.com", Platform::Foundation::Date::fromTimeIntervalSince1970(0));

// Keeps one entry per call, repeats included, so the size of the list is the number of marks and a
// second mark of the same mail would show.
class RecordingMarker final : public MailReadMarking {
public:
    void markAsRead(const Mail& mail) override { marked.push_back(mail.id()); }
    std::vector<MailID> marked;
};

// The defaults give the plainest successful answer: an HTML body, no recipient and no attachments.
// Tests override just the part they are about.
MailContent content(MailBody body = MailBody::html("<p>Hello</p>"), std::optional<std::string> recipient = {},
                    std::vector<MailAttachment> attachments = {}) {
    return MailContent(std::move(recipient), std::move(body), std::move(attachments));
}

/// A preview's model over the fake provider, the virtual-time scheduler, a recording log and read marker.
struct PreviewFixture {
    explicit PreviewFixture(Mail shown = mail("m1")) : mailShown(std::move(shown)) {}

    std::shared_ptr<InboxSweepModuleDomain::Testing::FakeMailProvider> provider =
        std::make_shared<InboxSweepModuleDomain::Testing::FakeMailProvider>();
    std::shared_ptr<RecordingMarker> marker = std::make_shared<RecordingMarker>();
    std::shared_ptr<Platform::Publishers::TestScheduler> scheduler =
        std::make_shared<Platform::Publishers::TestScheduler>();
    std::shared_ptr<Platform::LogKit::Testing::RecordingLogKit> log =
        std::make_shared<Platform::LogKit::Testing::RecordingLogKit>();
    // Taken from the constructor and kept, so that make() can build further models for the same
    // mail.
    Mail mailShown;
    // Must stay the last member. make() reads the mail, provider, marker, scheduler and log, and
    // members are initialised in the order they are declared, so a model declared earlier would be
    // built from members that do not exist yet.
    std::unique_ptr<MailPreviewViewModel> model = make();

    // Can be called again to get a second model over the same collaborators, as when the same mail
    // is previewed anew.
    [[nodiscard]] std::unique_ptr<MailPreviewViewModel> make() {
        return std::make_unique<MailPreviewViewModel>(mailShown, previewAccount, provider, marker,
                                                      Platform::Publishers::AnyScheduler(scheduler),
                                                      Platform::LogKit::LogCategory("email.cleanup", log));
    }

    /// Every line as "<level> <message>", after checking category, source and asynchronous writing.
    [[nodiscard]] std::vector<std::string> lines() const {
        std::vector<std::string> out;
        // The checks run inside the loop, so a test that reads the lines also verifies the
        // category, source and write mode of each one without asking for it.
        for (const auto& line : log->lines()) {
            EXPECT_EQ(line.category, "email.cleanup");
            EXPECT_EQ(line.file, "InboxSweepModule/MailPreviewViewModel");
            EXPECT_TRUE(line.asynchronous);
            // Any level other than error is written as "info ", so the prefix proves an error but
            // does not tell the remaining levels apart.
            out.push_back(std::string(line.level == LogLevel::error ? "error " : "info ") + line.message);
        }
        return out;
    }
};

TEST(MailPreviewViewModel, ALoadDeliversOnTheSchedulerLogsAndMarksRead) {
    PreviewFixture f;
    std::vector<Case> states;
    // Subscribing before load() matters: the sink gets the current state at once and then each
    // later one, which gives the full sequence compared below.
    auto subscription = f.model->statePublisher().sink([&](const auto& state) { states.push_back(state.kind()); });
    f.provider->mailContentAnswers.enqueue(
        PreviewAnswer::value(content(MailBody::plainText("Hi"), "Sam <sam@example.com>")));
    f.model->load();
    EXPECT_EQ(f.model->state().kind(), Case::loading);
    // The mark waits for the content to arrive; starting a load is not enough to make a mail read.
    EXPECT_TRUE(f.marker->marked.empty());

    f.scheduler->advance();
    EXPECT_EQ(f.model->state(),
              MailPreviewViewModel::State::loaded(content(MailBody::plainText("Hi"), "Sam <sam@example.com>")));
    // The first loading is the state the model starts in, replayed on subscription; the second is
    // published by load(); loaded follows when the scheduler runs the delivery.
    EXPECT_EQ(states, (std::vector<Case>{Case::loading, Case::loading, Case::loaded}));
    EXPECT_EQ(f.marker->marked, std::vector<MailID>{MailID("m1")});
    ASSERT_EQ(f.provider->calls().size(), 1u);
    EXPECT_EQ(f.provider->calls()[0].account, previewAccount);
    EXPECT_EQ(f.provider->calls()[0].ids, std::vector<MailID>{MailID("m1")});
    EXPECT_EQ(f.lines(),
              (std::vector<std::string>{"info Email Preview: content read started",
                                        "info Email Preview: content read loaded (body: plain text, recipient: yes)"}));
}

TEST(MailPreviewViewModel, LogsTheBodyKindAndRecipientOfEachContent) {
    const struct {
        MailContent delivered;
        const char* line;
    } cases[] = {
        {content(MailBody::html("<b>x</b>")), "info Email Preview: content read loaded (body: html, recipient: no)"},
        {content(MailBody::none(), "a@example.com"),
         "info Email Preview: content read loaded (body: none, recipient: yes)"},
    };
    for (const auto& row : cases) {
        // A new fixture per row starts with an empty log, so the last line belongs to this row's
        // load.
        PreviewFixture f;
        f.provider->mailContentAnswers.enqueue(PreviewAnswer::value(row.delivered));
        f.model->load();
        f.scheduler->advance();
        EXPECT_EQ(f.lines().back(), row.line);
    }
}

TEST(MailPreviewViewModel, EndsFailedWithoutContentOrOnAnError) {
    {
        // Finishing without a value counts as a failure of its own, with its own log line, and
        // does not leave the preview loading for ever.
        PreviewFixture f; // the fake's fallback finishes without a value
        f.model->load();
        f.scheduler->advance();
        EXPECT_EQ(f.model->state().kind(), Case::failed);
        EXPECT_EQ(f.lines().back(), "error Email Preview: content read ended with no content");
    }
    {
        PreviewFixture f;
        // The provider's error ends in the same failed state as missing content; the log line is
        // what tells the two apart, since it carries the error text.
        f.provider->mailContentAnswers.enqueue(PreviewAnswer::failure(MailProviderError::failed("offline")));
        f.model->load();
        f.scheduler->advance();
        EXPECT_EQ(f.model->state().kind(), Case::failed);
        EXPECT_EQ(f.lines().back(), "error Email Preview: content read failed (failed(offline))");
        EXPECT_TRUE(f.marker->marked.empty());
    }
}

TEST(MailPreviewViewModel, MarksReadOnlyOnceInOnePreviewAndAgainInANewOne) {
    PreviewFixture f;
    // Answers are used in the order they are queued: the first load fails, the second and third
    // succeed.
    f.provider->mailContentAnswers.enqueue(PreviewAnswer::failure(MailProviderError::failed("offline")));
    f.provider->mailContentAnswers.enqueue(PreviewAnswer::value(content()));
    f.provider->mailContentAnswers.enqueue(PreviewAnswer::value(content()));
    f.model->load();
    f.scheduler->advance();
    EXPECT_TRUE(f.marker->marked.empty());
    f.model->load(); // retry
    f.scheduler->advance();
    // The failed load did not use up the one mark, so the retry that brings content still makes
    // it.
    EXPECT_EQ(f.marker->marked.size(), 1u);
    f.model->load(); // a second successful load
    f.scheduler->advance();
    // The model remembers that it has marked the mail; loading the content again adds nothing.
    EXPECT_EQ(f.marker->marked.size(), 1u);

    f.provider->mailContentAnswers.enqueue(PreviewAnswer::value(content()));
    // The memory of having marked belongs to the model, not to the mail or the marker. A new model
    // for m1 marks again, which takes the shared count from 1 to 2.
    auto another = f.make();
    another->load();
    f.scheduler->advance();
    EXPECT_EQ(f.marker->marked.size(), 2u);
}

TEST(MailPreviewViewModel, CancelsLoggingOnlyWhileLoading) {
    {
        PreviewFixture f;
        // An answer that never comes keeps the load running, so cancelLoading() has a request to
        // cancel.
        f.provider->mailContentAnswers.enqueue(PreviewAnswer::never());
        f.model->load();
        f.model->cancelLoading();
        EXPECT_EQ(f.provider->cancellations(), 1);
        EXPECT_EQ(f.lines().back(), "info Email Preview: content read cancelled");
        f.model->cancelLoading();
        // Still the two lines for started and cancelled: with no load running, a repeated cancel
        // is silent.
        EXPECT_EQ(f.lines().size(), 2u);
    }
    {
        PreviewFixture f;
        f.provider->mailContentAnswers.enqueue(PreviewAnswer::value(content()));
        f.model->load();
        f.scheduler->advance();
        f.model->cancelLoading();
        EXPECT_EQ(f.lines().size(), 2u) << "closing after the content arrived writes nothing";
    }
    {
        PreviewFixture f; // a load whose value is still on its way when the preview closes changes nothing
        f.provider->mailContentAnswers.enqueue(PreviewAnswer::value(content()));
        f.model->load();
        // The answer is already queued on the scheduler here. Cancelling has to drop that delivery
        // too, or the advance below would move the state to loaded and mark the mail.
        f.model->cancelLoading();
        f.scheduler->advance();
        EXPECT_EQ(f.model->state().kind(), Case::loading);
        EXPECT_TRUE(f.marker->marked.empty());
    }
}

TEST(MailPreviewViewModel, AResultAfterTheModelIsGoneChangesNothing) {
    // Both outcomes are tried, because success and failure would each touch the model and the log
    // in their own way.
    for (auto answer :
         {PreviewAnswer::value(content()), PreviewAnswer::failure(MailProviderError::failed("offline"))}) {
        PreviewFixture f;
        f.provider->mailContentAnswers.enqueue(answer);
        f.model->load();
        // Destroys the model between the request and its delivery. The scheduler, log and marker
        // belong to the fixture and live on, so a late effect would be recorded. Destruction also
        // writes no cancelled line: the started line stays the only one.
        f.model.reset();
        f.scheduler->advance();
        EXPECT_TRUE(f.marker->marked.empty());
        EXPECT_EQ(f.lines(), std::vector<std::string>{"info Email Preview: content read started"});
    }
}

TEST(MailPreviewViewModel, ListsTheRecordsAttachmentsElseTheContentsOnceLoaded) {
    const MailAttachment recorded("invoice.pdf", 10, MailAttachmentFileType::pdf);
    // Differs from the recorded attachment in name, size and type, so the result shows which of
    // the two sources was used.
    const MailAttachment loaded("photo.jpg", 20, MailAttachmentFileType::image);
    auto withAttachment = mail("m1");
    withAttachment.attachments = {recorded};
    // Both rows are converted to the same tuple type, which a braced list in a range-based for
    // needs. In the first row the record's own attachment wins even after the content brings
    // photo.jpg; in the second the list is empty until the load supplies it.
    for (const auto& [shown, expectedLoading, expectedLoaded] :
         {std::tuple{Mail(withAttachment), std::vector{recorded}, std::vector{recorded}},
          std::tuple{Mail(mail("m1")), std::vector<MailAttachment>{}, std::vector{loaded}}}) {
        PreviewFixture f(shown);
        f.provider->mailContentAnswers.enqueue(PreviewAnswer::value(content(MailBody::html("x"), {}, {loaded})));
        EXPECT_EQ(f.model->displayedAttachments(), expectedLoading);
        f.model->load();
        f.scheduler->advance();
        EXPECT_EQ(f.model->displayedAttachments(), expectedLoaded);
    }
}

TEST(MailPreviewViewModel, ShowsTheRecordsRecipientElseTheContentsOnceLoaded) {
    // The recorded recipient wins before and after the load. With none recorded, nothing is shown
    // until the content arrives, and still nothing if the content has no recipient either.
    const struct {
        std::optional<std::string> recorded;
        std::optional<std::string> loaded;
        std::optional<std::string> beforeLoad;
        std::optional<std::string> afterLoad;
    } cases[] = {
        {"me@example.com", "other@example.com", "me@example.com", "me@example.com"},
        {std::nullopt, "other@example.com", std::nullopt, "other@example.com"},
        {std::nullopt, std::nullopt, std::nullopt, std::nullopt},
    };
    for (const auto& row : cases) {
        PreviewFixture f(mail("m1").to(row.recorded));
        f.provider->mailContentAnswers.enqueue(PreviewAnswer::value(content(MailBody::html("x"), row.loaded)));
        EXPECT_EQ(f.model->displayedRecipient(), row.beforeLoad);
        f.model->load();
        f.scheduler->advance();
        EXPECT_EQ(f.model->displayedRecipient(), row.afterLoad);
    }
}

// The flag in the expected value is false for HTML and true for text shown as it stands, which
// includes the snippet and the placeholder. The plain body "Hi <there>" therefore keeps its angle
// brackets. An empty snippet counts as no snippet and falls back to the localised placeholder.
TEST(MailPreviewViewModel, ShowsTheBodyOnlyOnceLoadedAndTheSnippetForNone) {
    const struct {
        Mail shown;
        MailBody body;
        MailPreviewViewModel::DisplayedBody expected;
    } cases[] = {
        {mail("m1"), MailBody::html("<p>Hi</p>"), {"<p>Hi</p>", false}},
        {mail("m1"), MailBody::plainText("Hi <there>"), {"Hi <there>", true}},
        {mail("m1").withSnippet("The first lines"), MailBody::none(), {"The first lines", true}},
        {mail("m1").withSnippet(""), MailBody::none(), {Strings::text(Strings::emailCleanupManagerSnippetNone), true}},
    };
    for (const auto& row : cases) {
        PreviewFixture f(row.shown);
        f.provider->mailContentAnswers.enqueue(PreviewAnswer::value(content(row.body)));
        // There is no body at all before the load, not even the snippet, although the mail already
        // has one.
        EXPECT_EQ(f.model->displayedBody(), std::nullopt);
        f.model->load();
        f.scheduler->advance();
        EXPECT_EQ(f.model->displayedBody(), row.expected);
    }
}

TEST(MailPreviewViewModel, TheAvatarIsTheFirstCharacterUpperCased) {
    // The name comes first, then the address, then the text for an unknown sender. One whole
    // character is cut off and then upper-cased, in that order: "ßtraße" gives "ß" and then "SS",
    // whereas upper-casing first would leave a single "S". A character may span several code
    // points, as the joined emoji does.
    const struct {
        std::string address;
        std::optional<std::string> name;
        std::string initial;
    } cases[] = {
        {"dana@example.com", "dana Berg", "D"},
        {"sam@example.com", std::nullopt, "S"},
        {"", std::nullopt,
         Platform::Foundation::Unicode::uppercased(Platform::Foundation::Unicode::graphemePrefix(
             Strings::text(Strings::emailCleanupManagerSenderUnknown), 1))},
        {"x@example.com", "émile", "É"},
        {"x@example.com", "e\xCC\x81mile", "É"}, // e with a combining acute accent: one character
        {"x@example.com", "ßtraße", "SS"},
        {"x@example.com", "👩‍💻 Dev", "👩‍💻"},
    };
    for (const auto& row : cases) {
        auto built = mail("m1").from(row.address);
        built.displayName = row.name;
        // No load is needed, since the initial depends on the mail alone.
        PreviewFixture f(built);
        // Both sides are composed first, because an accented letter may be one code point or a
        // letter plus a combining mark. The strings would differ in bytes while showing the same
        // character.
        EXPECT_EQ(Platform::Foundation::Unicode::canonicalComposition(f.model->avatarInitial()),
                  Platform::Foundation::Unicode::canonicalComposition(row.initial))
            << row.address << " " << row.name.value_or("(none)");
    }
}

} // namespace
