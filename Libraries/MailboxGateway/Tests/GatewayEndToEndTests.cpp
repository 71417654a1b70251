// The factory against the loopback fake of the mail API and a throwaway Secret Service: the key item, the encrypted
// file, a scan, a batch write and a second factory over the same file. Run by MailboxGateway.GatewayOnSecretService.
#include "ProviderFixture.hpp"

#include <MailboxGateway/MailboxGatewayFactory.hpp>

#include <Platform/SQLite/Tests/TemporaryFolder.hpp>
#include <Platform/SecretStore/SecretServiceStore.hpp>
#include <Platform/SignIn/AuthSession.hpp>
#include <Platform/SignIn/OAuthState.hpp>

#include <cstdio>
#include <fstream>

namespace MailboxGateway {
namespace {

using namespace ProviderFixture;
using Platform::Foundation::URL;

// For the indexes 0 to 399 used here the ids run from m1000 to m1399, all of one width, so their
// text order is also their number order.
std::string idOf(int index) {
    return "m" + std::to_string(1000 + index);
}

std::string hexOf(const std::vector<std::uint8_t>& bytes) {
    std::string text;
    // Two hex digits and the terminating zero that snprintf writes; a byte of 10 becomes "0a".
    char digits[3];
    for (const auto byte : bytes) {
        std::snprintf(digits, sizeof digits, "%02x", byte);
        text += digits;
    }
    return text;
}

/// The sqlcipher tool's output for `script` after the raw key statement.
std::string sqlcipher(const std::filesystem::path& file, const std::filesystem::path& scratch,
                      const std::string& hexKey, const std::string& script) {
    const auto input = scratch / "script.sql";
    {
        // The inner scope closes the stream, so the script is fully on disk before the shell opens
        // it.
        std::ofstream out(input);
        // The x'...' form hands sqlcipher the key bytes themselves instead of a passphrase to
        // derive a key from. For a 32-byte key this takes 64 hex digits.
        out << "PRAGMA key = \"x'" << hexKey << "'\";\n" << script << "\n";
    }
    // Error output is merged into the result, so a file that cannot be decrypted shows up as
    // different text in the comparison.
    const std::string command = "sqlcipher -batch " + file.string() + " < " + input.string() + " 2>&1";
    std::string output;
    if (FILE* pipe = ::popen(command.c_str(), "r")) {
        char buffer[512];
        // A line longer than 511 characters arrives in pieces, which the appending joins again.
        while (std::fgets(buffer, sizeof buffer, pipe)) {
            output += buffer;
        }
        ::pclose(pipe);
    }
    // Stays empty if the pipe could not be opened, which no expected count matches.
    return output;
}

TEST(GatewayEndToEnd, AFactoryScansWritesAndASecondOneReopensTheFile) {
    // The test writes real items to the Secret Service of the session, so it runs only when the
    // variable is set.
    if (!std::getenv("RUVO_SECRET_SERVICE_TEST")) {
        GTEST_SKIP() << "needs a throwaway Secret Service (the MailboxGateway.GatewayOnSecretService test)";
    }
    ClientFixture::FakeGmail gmail;
    gmail.respondWith([](const httplib::Request& request) -> Answer {
        if (request.path == "/gmail/v1/users/me/profile") {
            return {200, R"({"messagesTotal": 400, "historyId": "500"})"};
        }
        if (request.path == "/gmail/v1/users/me/messages") {
            std::vector<std::string> ids;
            // The presence of a page token selects the page, whatever its value. The first request
            // gets ids 0 to 199 and the token "p2"; the second gets 200 to 399 and no token, which
            // ends the listing at the 400 messages the profile announces.
            const bool second = request.has_param("pageToken");
            for (int i = second ? 200 : 0; i < (second ? 400 : 200); ++i) {
                ids.push_back(idOf(i));
            }
            return {200, listPage(ids, second ? std::nullopt : std::optional<std::string>("p2"))};
        }
        if (request.path == "/batch/gmail/v1") {
            // Every id named in the batch is answered with status 200 and the INBOX label, so the
            // scan has no failed parts to deal with.
            return batchOf(
                batchIDs(request.body), [](const std::string&) { return 200; },
                [](const std::string&) { return std::vector<std::string>{"INBOX"}; });
        }
        return {200, "{}"};
    });

    Platform::SQLite::Testing::TemporaryFolder folder;
    const auto file = folder.path() / "Mail" / "Mail.sqlite";
    // The process id keeps runs on the same machine from sharing items. Both factories and the
    // removal at the end must use this same value, or the second factory would not find the key.
    const auto services =
        MailKeychainServices::fromApplicationKeychainGroup("com.example.EndToEnd" + std::to_string(::getpid()));
    QuotaPolicy::Overrides overrides;
    // Without delays between chunks, 400 reads and 300 writes do not slow the test down.
    overrides.minInterChunkDelay = 0;
    overrides.writeInterChunkDelay = 0;
    Testing::FakePathMonitorMaker monitors{true};
    const auto log = std::make_shared<Platform::LogKit::Testing::RecordingLogKit>();
    // Each call gives a new factory over the same file, services and log. No secret store is set
    // in the environment, so the factory picks its own, which the direct lookup further down shows
    // to be the Secret Service.
    const auto makeFactory = [&] {
        MailboxGatewayFactory::Environment environment;
        environment.endpoints = {gmail.base(), gmail.base()};
        environment.monitorMaker = monitors.maker();
        environment.storeCategory = Platform::LogKit::LogCategory("gmail.store", log);
        return std::make_shared<MailboxGatewayFactory>(
            std::nullopt, [] { return std::nullopt; }, overrides, URL::fileURL(file), services, std::nullopt, nullptr,
            std::move(environment));
    };
    const GmailAccountModel account{std::string(email), Date::now()};
    // Declared outside the block because the ids are compared again after the first factory is
    // gone.
    std::vector<std::string> listed;
    {
        // The block ends the life of the first factory and of the provider, storage and executor
        // made from it, so the second factory starts from what is on disk.
        const auto factory = makeFactory();
        // A session is stored under the address before the provider is made. Its token endpoint is
        // on the loopback server too, so a token refresh would also stay local.
        factory->makeAccountsStore()->save(
            Platform::SignIn::AuthSession(
                std::make_shared<Platform::SignIn::OAuthState>(
                    Platform::SignIn::OAuthState::Client{"client", "secret", gmail.base() + "/token"},
                    Platform::SignIn::OAuthState::Tokens{"ya29.e2e", std::nullopt, "refresh", std::nullopt, "scope"}),
                std::string(email)),
            email);
        const auto provider = factory->makeMessagesProvider(account);
        EXPECT_EQ(Recorder<std::int64_t>(provider->totalMessageCount()).finishedValues(),
                  std::vector<std::int64_t>{400});
        const auto lists = Recorder<std::vector<std::string>>(provider->fetchMessageList()).finishedValues();
        ASSERT_EQ(lists.size(), 1U);
        listed = lists[0];
        ASSERT_EQ(listed.size(), 400U);
        (void)Recorder<GmailScanProgress>(provider->fetchMessageDetails(listed)).finishedValues();
        const auto storage = factory->makeMessagesStorage();
        EXPECT_EQ(storage->messageCount(std::string(email)), 400);

        // Trashing 300 of the 400 messages must leave 100 rows, namely the ids from position 300
        // on, which the later checks rely on.
        const std::vector<std::string> trashed(listed.begin(), listed.begin() + 300);
        const auto executor = factory->makeBatchExecutor(account);
        EXPECT_TRUE(Recorder<GmailBatchProgress>(executor->execute(GmailWriteOperation::trash(), trashed))
                        .completion()
                        .isFinished());
        // A successful trash removes the rows from the local store as well, with no new scan.
        EXPECT_EQ(storage->messageCount(std::string(email)), 100);
    }

    // Reads the key past the factory, straight from the Secret Service, to show that it was really
    // saved there.
    const Platform::SecretStore::SecretServiceStore secrets;
    const auto item = secrets.lookup({services.storeKey, "StoreKey", std::nullopt});
    ASSERT_EQ(item.status, Platform::SecretStore::SecretLookup::Status::found);
    ASSERT_TRUE(item.bytes);
    ASSERT_EQ(item.bytes->size(), 32U);

    const auto again = makeFactory();
    const auto remaining = again->makeMessagesStorage()->messageIDsNewestFirst(std::string(email));
    // Compared as sets, since the storage answers newest first and that order need not be the
    // order of the listing.
    EXPECT_EQ(std::set<std::string>(remaining.begin(), remaining.end()),
              std::set<std::string>(listed.begin() + 300, listed.end()));
    // Within this test only the store category was given this log, so a line here tells of trouble
    // with opening, such as a fallback to memory.
    for (const auto& line : log->lines()) {
        ADD_FAILURE() << line.message; // the file opened both times, with the one stored key
    }

    // The tool is optional: where the shell does not find it, the look at the file from outside is
    // left out and the test can still pass.
    if (std::system("command -v sqlcipher >/dev/null 2>&1") == 0) {
        // An independent reader opens the file with the saved key and finds the rows left after
        // the trashing, so this key is the one the file was encrypted with.
        EXPECT_EQ(sqlcipher(file, folder.path(), hexOf(item.bytes->bytes()), "SELECT count(*) FROM messages;"),
                  "100\n");
        EXPECT_NE(sqlcipher(file, folder.path(), std::string(64, '0'), "SELECT count(*) FROM messages;"), "100\n");
    }
    (void)secrets.remove({services.storeKey, "StoreKey", std::nullopt});
    (void)secrets.remove({services.authorization, std::string(email), std::nullopt});
}

} // namespace
} // namespace MailboxGateway
