/*
 * Runs GmailMailActionPerformer for one account against a fake batch executor, unsubscribe
 * executor, store and message provider. Each test builds its own fixture, sets answer closures or
 * a storage failure on the fakes, subscribes through a Recorder, and compares the published values
 * with the calls the fakes recorded. Writes go to the executors or the provider, while the store
 * supplies the unsubscribe endpoints and the mail read back after marking it read. Failures that
 * the performer reports in its log are read from a recording log, so their wording is checked too.
 */
#include "GmailFixtures.hpp"

#include <InboxSweepModule/Common/Sources/Gmail/GmailMailActionPerformer.hpp>
#include <InboxSweepModule/Testing/FakeGmailServices.hpp>
#include <InboxSweepModule/Testing/GmailMessageFields.hpp>

#include <MailboxGateway/Testing/FakeMessagesStorage.hpp>
#include <MailboxGateway/Transport/GmailAPIClientError.hpp>

#include <Platform/LogKit/Testing/RecordingLogKit.hpp>
#include <Platform/Publishers/Fail.hpp>
#include <Platform/Publishers/Just.hpp>
#include <Platform/Publishers/Sequence.hpp>
#include <Platform/SQLite/DatabaseError.hpp>

namespace InboxSweepModule {
namespace {

using InboxSweepModuleDomain::BatchProgress;
using InboxSweepModuleDomain::EmailAccount;
using InboxSweepModuleDomain::MailActionError;
using InboxSweepModuleDomain::MailID;
using InboxSweepModuleDomain::Sender;
using InboxSweepModuleDomain::UnsubscribeResult;
using MailboxGateway::GmailBatchOutcome;
using MailboxGateway::GmailBatchProgress;
using MailboxGateway::GmailUnsubscribeOutcome;
using MailboxGateway::GmailWriteOperation;
using MailboxGateway::UnsubscribeCapability;
using Platform::Publishers::Fail;
using Platform::Publishers::Just;
using Testing::GmailMessageFields;
using Testing::Recorder;
using Testing::Storage;

// The address must match the one handed to the performer in the fixture, or each action below
// would end in the account mismatch. Both accounts share the same date, so the address is what
// tells them apart.
const EmailAccount performerAccount("ada@example.com", Platform::Foundation::Date(0));
const EmailAccount stranger("eve@example.com", Platform::Foundation::Date(0));

struct PerformerFixture {
    std::shared_ptr<Testing::FakeBatchExecutor> executor = std::make_shared<Testing::FakeBatchExecutor>();
    std::shared_ptr<Testing::FakeUnsubscribeExecutor> unsubscriber =
        std::make_shared<Testing::FakeUnsubscribeExecutor>();
    std::shared_ptr<Storage> storage = std::make_shared<Storage>();
    std::shared_ptr<Testing::FakeMessagesProvider> source = std::make_shared<Testing::FakeMessagesProvider>();
    std::shared_ptr<Platform::LogKit::Testing::RecordingLogKit> log =
        std::make_shared<Platform::LogKit::Testing::RecordingLogKit>();
    // Members are initialised in declaration order, so the performer has to stay below the fakes
    // and the log. Moved above them, it would copy shared pointers that are not constructed yet.
    // Sharing the fakes lets a test change their answers after the performer exists.
    GmailMailActionPerformer performer{
        "ada@example.com", executor, unsubscriber,
        storage,           source,   Platform::LogKit::LogCategory("email.cleanup", log)};

    // Besides collecting the messages, this checks that each recorded line is an error from the
    // performer's own file label. A line of another level fails the calling test, but the texts
    // are still returned because EXPECT does not abort.
    [[nodiscard]] std::vector<std::string> errors() const {
        std::vector<std::string> texts;
        for (const auto& line : log->lines()) {
            EXPECT_EQ(line.level, Platform::LogKit::LogLevel::error);
            EXPECT_EQ(line.file, "InboxSweepModule/GmailMailActionPerformer");
            texts.push_back(line.message);
        }
        return texts;
    }
    void storeMail(std::string id, std::string sender, std::optional<std::string> listUnsubscribe,
                   std::vector<std::string> labels = {"INBOX"}) {
        GmailMessageFields fields;
        fields.id = std::move(id);
        fields.senderEmail = std::move(sender);
        fields.listUnsubscribe = std::move(listUnsubscribe);
        // The one-click flag is set for each stored mail, so an https link in the unsubscribe
        // header is enough to give a one-click endpoint. Tests vary the link and the labels only.
        fields.listUnsubscribePostOneClick = true;
        fields.labelIds = std::move(labels);
        storage->persist({fields.make()}, performerAccount.email());
    }
};

// Subscribes with a temporary Recorder and reads the failure at once. It therefore suits
// publishers that finish during subscription; one that fails later would look like one without a
// failure.
template <typename T>
std::optional<MailActionError> failureOf(const Platform::Publishers::AnyPublisher<T, MailActionError>& p) {
    return Recorder(p).failure();
}

TEST(GmailMailActionPerformer, AnotherAccountIsRefusedWithoutCallingTheLibrary) {
    PerformerFixture f;
    const auto mismatch = MailActionError::failed("account_mismatch");
    // Each action is subscribed to, not merely called, so the refusal is checked at the point
    // where the work would otherwise run.
    EXPECT_EQ(failureOf(f.performer.trash({MailID("a")}, stranger)), mismatch);
    EXPECT_EQ(failureOf(f.performer.archive({MailID("a")}, stranger)), mismatch);
    EXPECT_EQ(failureOf(f.performer.deleteDrafts({MailID("a")}, stranger)), mismatch);
    EXPECT_EQ(failureOf(f.performer.markAsRead(MailID("a"), stranger)), mismatch);
    EXPECT_EQ(failureOf(f.performer.unsubscribe({Sender("x@y", std::nullopt)}, stranger)), mismatch);
    // The empty call lists show that the account is compared before anything else happens,
    // including the store lookup that unsubscribe makes before it sends a request.
    EXPECT_TRUE(f.executor->calls().empty());
    EXPECT_TRUE(f.unsubscriber->calls().empty());
    EXPECT_TRUE(f.source->calls().empty());
    EXPECT_TRUE(f.storage->calls().empty());
}

TEST(GmailMailActionPerformer, BatchWritesGoToTheExecutorInOneCall) {
    PerformerFixture f;
    // The first progress value has no outcome. The last one has an outcome that names c before a
    // as done and b as failed, which is deliberately not the order of the request.
    f.executor->executeAnswer = [](const GmailWriteOperation&, const std::vector<std::string>&) {
        return Platform::Publishers::sequence<GmailBatchProgress, std::exception_ptr>(
            {GmailBatchProgress{1, 0, 3, false, std::nullopt},
             GmailBatchProgress{3, 1, 3, true, GmailBatchOutcome{{"c", "a"}, {{"b", "http_500"}}, {}}}});
    };
    const std::vector<MailID> ids{MailID("a"), MailID("b"), MailID("c")};
    const auto values = Recorder(f.performer.trash(ids, performerAccount)).values();
    ASSERT_EQ(values.size(), 2u);
    // One mail is already counted as done here, yet both lists are empty: ids are known only once
    // an outcome arrives. The total of 3 is passed on from the start.
    EXPECT_EQ(values[0], (BatchProgress{{}, {}, 3}));
    // The outcome said c, a; the result says a, c, because ids are reported in the order they were
    // requested.
    EXPECT_EQ(values[1], (BatchProgress{{MailID("a"), MailID("c")}, {MailID("b")}, 3}));

    (void)Recorder(f.performer.archive(ids, performerAccount)).values();
    (void)Recorder(f.performer.deleteDrafts(ids, performerAccount)).values();
    // Archiving has no operation of its own. It is a label change with an empty first list and
    // INBOX in the second.
    EXPECT_EQ(f.executor->operations(),
              (std::vector<GmailWriteOperation>{GmailWriteOperation::trash(),
                                                GmailWriteOperation::modifyLabels({{}, {"INBOX"}}),
                                                GmailWriteOperation::deleteDrafts()}));
    // Together with the three operations above, this shows one executor call per action with the
    // ids complete and in order, not one call per mail.
    for (const auto& call : f.executor->calls()) {
        EXPECT_EQ(call.ids, (std::vector<std::string>{"a", "b", "c"}));
    }

    // Replaced only after the operations were compared, since the trash call below adds another
    // one. An invalid session must surface as unauthorized rather than as a general failure.
    f.executor->executeAnswer = [](const GmailWriteOperation&, const std::vector<std::string>&) {
        return Fail<GmailBatchProgress, std::exception_ptr>(
            std::make_exception_ptr(MailboxGateway::GmailAPIClientError::sessionInvalid("ada@example.com")));
    };
    EXPECT_EQ(failureOf(f.performer.trash(ids, performerAccount)), MailActionError::unauthorized());
}

TEST(GmailMailActionPerformer, MarkAsReadReadsTheMailBack) {
    PerformerFixture f;
    f.source->markReadAnswer = [](const std::string&) { return Just<std::monostate, std::exception_ptr>({}); };
    // Nothing is stored under m1 yet, so the action succeeds with an empty optional. A mail absent
    // from the store is not an error.
    EXPECT_EQ(Recorder(f.performer.markAsRead(MailID("m1"), performerAccount)).values(),
              std::vector<std::optional<InboxSweepModuleDomain::Mail>>{std::nullopt});

    f.storeMail("m1", "", std::nullopt);
    const auto read = Recorder(f.performer.markAsRead(MailID("m1"), performerAccount)).values();
    ASSERT_EQ(read.size(), 1u);
    ASSERT_TRUE(read[0]);
    EXPECT_EQ(read[0]->sender().address(), ""); // read back without an account address

    // By now the provider has accepted the change, so a failing read must not turn the action into
    // a failure. The caller gets an empty optional and the cause goes to the log.
    f.storage->setFailure(Storage::Operation::loadMessagesByID,
                          std::make_exception_ptr(Platform::SQLite::DatabaseError(11, "malformed")));
    EXPECT_EQ(Recorder(f.performer.markAsRead(MailID("m1"), performerAccount)).values(),
              std::vector<std::optional<InboxSweepModuleDomain::Mail>>{std::nullopt});
    // The log covers the whole test, so a count of one also shows that the earlier read of an
    // absent mail logged nothing.
    ASSERT_EQ(f.errors().size(), 1u);
    EXPECT_TRUE(f.errors()[0].starts_with("Failed to read the mail back after marking it read: ")) << f.errors()[0];
    EXPECT_NE(f.errors()[0].find("malformed"), std::string::npos);
}

TEST(GmailMailActionPerformer, UnsubscribeSendsTheStoredOneClickEndpointsPerSender) {
    PerformerFixture f;
    // Mails 1 and 2 repeat one link and mail 3 adds another, so three mails should yield two
    // endpoints. Mails 4 and 5 carry usable links but are labelled SPAM and TRASH, which should
    // keep those links out of the request.
    f.storeMail("1", "news@shop.example", "<https://shop.example/u/1>");
    f.storeMail("2", "news@shop.example", "<https://shop.example/u/1>");
    f.storeMail("3", "news@shop.example", "<https://shop.example/u/2>");
    f.storeMail("4", "spam@bad.example", "<https://bad.example/u>", {"SPAM"});
    f.storeMail("5", "spam@bad.example", "<https://bad.example/v>", {"TRASH"});
    f.unsubscriber->unsubscribeAnswer = [](const std::vector<MailboxGateway::GmailSenderUnsubscribeRequest>&) {
        return Just<MailboxGateway::GmailUnsubscribeOutcomes, std::exception_ptr>(
            {{"news@shop.example", GmailUnsubscribeOutcome::unsubscribed()},
             {"spam@bad.example", GmailUnsubscribeOutcome::unavailable()}});
    };
    const std::vector<Sender> senders{Sender("news@shop.example", "Shop"), Sender("spam@bad.example", std::nullopt),
                                      Sender("quiet@x.example", std::nullopt)};
    // Taken after the mails are stored, so calls made during setup do not count in the comparison
    // below.
    const auto storeCalls = f.storage->calls().size();
    const auto publisher = f.performer.unsubscribe(senders, performerAccount);
    EXPECT_EQ(f.storage->calls().size(), storeCalls); // nothing is read before the subscription

    const auto outcomes = Recorder(publisher).values();
    ASSERT_EQ(f.unsubscriber->requests().size(), 1u);
    const auto requests = f.unsubscriber->requests()[0];
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_EQ(requests[0].senderEmail, "news@shop.example");
    // Newest first from the store; the repeated URL once.
    ASSERT_EQ(requests[0].capabilities.size(), 2u);
    EXPECT_TRUE(requests[1].capabilities.empty());
    EXPECT_TRUE(requests[2].capabilities.empty());
    // Either order passes here; the inequality after the loop then proves that both links are
    // present and not one of them twice.
    for (const auto& capability : requests[0].capabilities) {
        EXPECT_TRUE(capability == UnsubscribeCapability::oneClick("https://shop.example/u/1") ||
                    capability == UnsubscribeCapability::oneClick("https://shop.example/u/2"));
    }
    EXPECT_NE(requests[0].capabilities[0], requests[0].capabilities[1]);

    ASSERT_EQ(outcomes.size(), 1u);
    EXPECT_EQ(outcomes[0].perSender.at(senders[0]), UnsubscribeResult::unsubscribed());
    EXPECT_EQ(outcomes[0].perSender.at(senders[1]), UnsubscribeResult::unavailable());
    // A sender the executor did not mention still gets a result, so the caller can look up each
    // sender it passed.
    EXPECT_EQ(outcomes[0].perSender.at(senders[2]), UnsubscribeResult::unanswered("no_outcome"));
}

TEST(GmailMailActionPerformer, UnreadableEndpointsFailWithoutARequest) {
    PerformerFixture f;
    // Fails the lookup of endpoints, which runs before the request is built. The whole action then
    // fails, instead of sending requests with empty endpoint lists that would read as senders
    // without a way to unsubscribe.
    f.storage->setFailure(Storage::Operation::loadUnsubscribeCandidates,
                          std::make_exception_ptr(Platform::SQLite::DatabaseError(5, "locked")));
    EXPECT_EQ(failureOf(f.performer.unsubscribe({Sender("a@x", std::nullopt)}, performerAccount)),
              MailActionError::failed("unsubscribe_capability_lookup_failed"));
    EXPECT_TRUE(f.unsubscriber->calls().empty());
    ASSERT_EQ(f.errors().size(), 1u);
    EXPECT_TRUE(f.errors()[0].starts_with("🧹 Email cleanup: unsubscribe endpoints could not be read from the cache, "
                                          "no sender was attempted: "));
}

} // namespace
} // namespace InboxSweepModule
