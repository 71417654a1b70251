/*
 * Times the message store at writing 5,000 messages and at reading 50,000 back. Synthetic messages
 * go through persist into an encrypted store in a temporary folder, and loadMessages reads them by
 * the same account address. The store must be closed before its folder is deleted.
 */
#include <MailboxGateway/Store/GmailMessagesStorage.hpp>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>

namespace {

using MailboxGateway::GmailAttachmentModel;
using MailboxGateway::GmailMessageModel;

/// A fresh encrypted store in a folder of its own, removed afterwards.
struct BenchStore {
    // Declared before store because members initialize in declaration order and the store's path
    // is built from this folder. mkdtemp overwrites the X characters in place, so it needs a
    // mutable string.
    std::filesystem::path folder = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "mail-bench-XXXXXX").string();
        return std::filesystem::path(::mkdtemp(pattern.data()));
    }();
    std::shared_ptr<MailboxGateway::GmailMessagesStorage> store =
        MailboxGateway::GmailMessagesStorage::open(Platform::Foundation::URL::fileURL(folder / "Mail.sqlite"),
                                                   std::vector<std::uint8_t>(32, 0x42), Platform::Foundation::Date::now)
            .storage;
    ~BenchStore() {
        // Members outlive the destructor body, so the store is let go by hand before its files are
        // removed.
        store.reset();
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
};

std::vector<GmailMessageModel> messages(int count, int from = 0) {
    std::vector<GmailMessageModel> list;
    list.reserve(static_cast<std::size_t>(count));
    for (int i = from; i < from + count; ++i) {
        // The offset keeps the ids equally long: i = 0 ends in 1000000 and i = 49,999 in 1049999.
        const std::string id = "18f2a0c3b4" + std::to_string(1'000'000 + i);
        std::vector<GmailAttachmentModel> attachments{
            GmailAttachmentModel("1", "report.pdf", "application/pdf", 120'000, "ANGjdJ8-" + id, std::nullopt,
                                 std::nullopt),
            GmailAttachmentModel("2", "photo.jpg", "image/jpeg", 80'000, "ANGjdJ9-" + id, std::nullopt, std::nullopt)};
        list.emplace_back(id, "t" + id, "A short snippet of the message text", "Weekly newsletter",
                          "News <news@example.com>", std::nullopt, std::nullopt, "Mon, 1 Jan 2024 10:00:00 +0000",
                          1'700'000'000'000 + i, 4000, "multipart/mixed",
                          std::vector<std::string>{"INBOX", "UNREAD", "CATEGORY_PROMOTIONS"}, true, 2, 200'000,
                          std::move(attachments), "<https://example.com/u>", true, true, "news.example.com", true,
                          std::nullopt, std::nullopt, std::nullopt, "me@example.com");
    }
    return list;
}

void BM_PersistFiveThousandMessages(benchmark::State& state) {
    const auto batch = messages(5'000);
    for (auto _ : state) {
        state.PauseTiming();
        BenchStore bench;
        state.ResumeTiming();
        bench.store->persist(batch, "me@example.com");
        state.PauseTiming();
        bench.store.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_PersistFiveThousandMessages)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_LoadFiftyThousandMessages(benchmark::State& state) {
    BenchStore bench;
    // Ten batches start at 0, 5,000 and so on to 45,000, so no id repeats.
    for (int from = 0; from < 50'000; from += 5'000) {
        bench.store->persist(messages(5'000, from), "me@example.com");
    }
    for (auto _ : state) {
        auto loaded = bench.store->loadMessages("me@example.com");
        benchmark::DoNotOptimize(loaded);
    }
}
// A fixed count spares the library's trial runs, each of which would fill a store again.
BENCHMARK(BM_LoadFiftyThousandMessages)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
