// Loading one long chat from a file: the storage's loadMessages against the same queries read through the bare
// SQLite C API (no records, no domain messages), the floor any layer over SQLite starts from.

#include <RuvoPersistence/DatabaseAppStorage.hpp>
#include <RuvoPersistence/Records/MessageAggregate.hpp>

#include "ScanStep.hpp"

#include <Platform/Foundation/URL.hpp>

#include <benchmark/benchmark.h>
#include <sqlcipher/sqlite3.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace {

using namespace RuvoDomain;

struct ChatFile {
    std::filesystem::path folder;
    std::filesystem::path file;
    Phantom<Chat, UUID> chat{UUID::random()};

    ChatFile() {
        std::string pattern = (std::filesystem::temp_directory_path() / "load-messages-XXXXXX").string();
        folder = ::mkdtemp(pattern.data());
        file = folder / "ruvo-db.sqlite";
        RuvoPersistence::DatabaseAppStorage storage(Platform::Foundation::URL::fileURL(file));
        (void)storage.createChat(chat);
        const Phantom<TurnEvent, UUID> turn(UUID::random());
        const auto id = [] { return Phantom<AnyChatMessage, UUID>(UUID::random()); };
        // 2,000 messages: 300 tool call and result pairs, 700 user messages (500 of them with one attachment each)
        // and 700 replies.
        int attachments = 0;
        for (int i = 0; i < 700; ++i) {
            std::vector<FileSystemItem> items;
            if (attachments < 500) {
                items.push_back({Platform::Foundation::URL::fileURL("/Users/me/Downloads/file " + std::to_string(i))});
                ++attachments;
            }
            storage.store(
                ChatMessage<UserQuery>(id(), chat, turn,
                                       UserQuery{"Please look at my downloads folder, message " + std::to_string(i),
                                                 items, std::nullopt, std::nullopt}),
                chat);
            storage.store(
                ChatMessage<AssistantReply>(id(), chat, turn,
                                            AssistantReply{"Here is what I found in it: " + std::string(200, 'x'), {}}),
                chat);
            if (i < 300) {
                ScanStep::store(storage, chat, turn, i, "/Users/me/Downloads");
            }
        }
    }
    ~ChatFile() { std::filesystem::remove_all(folder); }
};

ChatFile& chatFile() {
    static ChatFile file;
    return file;
}

void BM_LoadMessages(benchmark::State& state) {
    ChatFile& data = chatFile();
    RuvoPersistence::DatabaseAppStorage storage(Platform::Foundation::URL::fileURL(data.file));
    std::size_t count = 0;
    for (auto _ : state) {
        auto messages = storage.loadMessages(data.chat);
        count = messages.size();
        benchmark::DoNotOptimize(messages);
    }
    state.counters["messages"] = static_cast<double>(count);
}
BENCHMARK(BM_LoadMessages)->Unit(benchmark::kMillisecond)->UseRealTime(); // the reading runs on the queue's thread

/// The same four queries stepped through the C API, every column read as text and dropped.
void BM_LoadMessagesBareSQLite(benchmark::State& state) {
    ChatFile& data = chatFile();
    sqlite3* db = nullptr;
    sqlite3_open_v2(data.file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    const std::string chat = data.chat.value().uuidString();
    const auto part = [](const char* table) {
        return std::string("SELECT t.* FROM \"") + table +
               "\" t JOIN \"message\" ON \"message\".\"id\" = t.\"messageID\" " +
               "WHERE \"message\".\"chatID\" = ? ORDER BY t.rowid";
    };
    const std::string queries[] = {RuvoPersistence::MessageAggregate::historySQL(), part("fileAttachment"),
                                   part("toolCallResult"), part("toolCall")};
    std::vector<sqlite3_stmt*> statements;
    for (const auto& sql : queries) {
        sqlite3_stmt* statement = nullptr;
        sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr);
        statements.push_back(statement);
    }
    for (auto _ : state) {
        sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
        std::size_t bytes = 0;
        for (sqlite3_stmt* statement : statements) {
            sqlite3_bind_text(statement, 1, chat.c_str(), -1, SQLITE_STATIC);
            while (sqlite3_step(statement) == SQLITE_ROW) {
                for (int i = 0; i < sqlite3_column_count(statement); ++i) {
                    const unsigned char* text = sqlite3_column_text(statement, i);
                    bytes += text ? static_cast<std::size_t>(sqlite3_column_bytes(statement, i)) : 0;
                }
            }
            sqlite3_reset(statement);
        }
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        benchmark::DoNotOptimize(bytes);
    }
    for (sqlite3_stmt* statement : statements) {
        sqlite3_finalize(statement);
    }
    sqlite3_close(db);
}
BENCHMARK(BM_LoadMessagesBareSQLite)->Unit(benchmark::kMillisecond);

} // namespace
