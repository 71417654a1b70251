// One session of the chat store on a 4,000-message chat: its open (the first reading and the chat's history), one
// write and the close, with the file calls made by the file servant's child and made directly in this process,
// beside plain SQLite reading the same history and making one write on the same file; each on one and on two cores.
// The file lies on tmpfs, so that a disk's syncs do not drown the file calls.

#include <RuvoPersistence/DatabaseAppStorage.hpp>
#include <RuvoPersistence/Records/MessageAggregate.hpp>

#include "ScanStep.hpp"

#include <Platform/Foundation/FileServant.hpp>
#include <Platform/Foundation/Testing/ForbidPrograms.hpp>
#include <Platform/Foundation/URL.hpp>
#include <Platform/SQLite/Database.hpp>

#include <benchmark/benchmark.h>
#include <sqlcipher/sqlite3.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <sched.h>

namespace {

using namespace RuvoDomain;
namespace fs = std::filesystem;

struct ChatFile {
    fs::path folder;
    fs::path pristine;
    fs::path file;
    Phantom<Chat, UUID> chat{UUID::random()};

    ChatFile() {
        std::string pattern = "/dev/shm/store-session-XXXXXX";
        folder = ::mkdtemp(pattern.data());
        pristine = folder / "pristine" / "ruvo-db.sqlite";
        file = folder / "RuvoChat" / "ruvo-db.sqlite";
        {
            RuvoPersistence::DatabaseAppStorage storage(
                Platform::Foundation::URL::fileURL(pristine), Platform::Foundation::Date::now,
                [](Platform::SQLite::Database& db) { db.execute("PRAGMA synchronous = OFF"); });
            (void)storage.createChat(chat);
            const auto id = [] { return Phantom<AnyChatMessage, UUID>(UUID::random()); };
            // 4,000 messages: 1,400 questions (1,000 of them with one attachment each), 1,400 replies and 600 tool
            // call and result pairs.
            for (int i = 0; i < 1400; ++i) {
                const Phantom<TurnEvent, UUID> turn(UUID::random());
                std::vector<FileSystemItem> items;
                if (i < 1000) {
                    items.push_back(
                        {Platform::Foundation::URL::fileURL("/home/me/Downloads/file " + std::to_string(i))});
                }
                storage.store(
                    ChatMessage<UserQuery>(id(), chat, turn,
                                           UserQuery{"Please look at my downloads folder, message " + std::to_string(i),
                                                     items, std::nullopt, std::nullopt}),
                    chat);
                if (i < 600) {
                    ScanStep::store(storage, chat, turn, i, "/home/me/Downloads");
                }
                storage.store(
                    ChatMessage<AssistantReply>(
                        id(), chat, turn, AssistantReply{"Here is what I found in it: " + std::string(200, 'x'), {}}),
                    chat);
            }
        }
        fs::create_directories(file.parent_path());
    }
    ~ChatFile() { fs::remove_all(folder); }

    /// The chat as first written, for each session to start from.
    void restore() const { fs::copy_file(pristine, file, fs::copy_options::overwrite_existing); }
};

ChatFile& chatFile() {
    static ChatFile file;
    return file;
}

/// Keeps every thread of this process, and those it starts, on its first `cores` processors.
void keepTo(int cores) {
    static const cpu_set_t allowed = [] {
        cpu_set_t set;
        CPU_ZERO(&set);
        sched_getaffinity(0, sizeof set, &set);
        return set;
    }();
    cpu_set_t chosen;
    CPU_ZERO(&chosen);
    for (int cpu = 0, taken = 0; cpu < CPU_SETSIZE && taken < cores; ++cpu) {
        if (CPU_ISSET(cpu, &allowed)) {
            CPU_SET(cpu, &chosen);
            ++taken;
        }
    }
    for (const auto& task : fs::directory_iterator("/proc/self/task")) {
        sched_setaffinity(std::stoi(task.path().filename().string()), sizeof chosen, &chosen);
    }
}

void storeSession(benchmark::State& state) {
    ChatFile& data = chatFile();
    keepTo(static_cast<int>(state.range(0)));
    const Phantom<TurnEvent, UUID> turn(UUID::random());
    std::size_t messages = 0;
    std::uint64_t calls = 0;
    for (auto _ : state) {
        state.PauseTiming();
        data.restore();
        const std::uint64_t before = Platform::Foundation::FileServant::callsAnswered();
        state.ResumeTiming();
        {
            RuvoPersistence::DatabaseAppStorage storage(Platform::Foundation::URL::fileURL(data.file));
            messages = storage.loadMessages(data.chat).size();
            storage.store(ChatMessage<UserQuery>(Phantom<AnyChatMessage, UUID>(UUID::random()), data.chat, turn,
                                                 UserQuery{"One more question", {}, std::nullopt, std::nullopt}),
                          data.chat);
        }
        calls += Platform::Foundation::FileServant::callsAnswered() - before;
    }
    state.counters["messages"] = static_cast<double>(messages);
    state.counters["calls"] = benchmark::Counter(static_cast<double>(calls), benchmark::Counter::kAvgIterations);
}

void BM_StoreSessionThroughTheServant(benchmark::State& state) {
    if (Platform::Foundation::FileServant().childId() < 0) {
        state.SkipWithError("no file servant starts here: run these before the direct ones");
        return;
    }
    storeSession(state);
}
BENCHMARK(BM_StoreSessionThroughTheServant)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();

/// The same history read by the store's queries through the bare C API, and one write, on the same file.
void BM_StoreSessionPlainSQLite(benchmark::State& state) {
    ChatFile& data = chatFile();
    keepTo(static_cast<int>(state.range(0)));
    const std::string chat = data.chat.value().uuidString();
    const auto part = [](const char* table) {
        return std::string("SELECT t.* FROM \"") + table +
               "\" t JOIN \"message\" ON \"message\".\"id\" = t.\"messageID\" " +
               "WHERE \"message\".\"chatID\" = ? ORDER BY t.rowid";
    };
    const std::string queries[] = {RuvoPersistence::MessageAggregate::historySQL(), part("fileAttachment"),
                                   part("toolCallResult"), part("toolCall"),
                                   "INSERT OR REPLACE INTO \"replyVote\" VALUES ('turn', ?, 'up')"};
    for (auto _ : state) {
        state.PauseTiming();
        data.restore();
        state.ResumeTiming();
        sqlite3* db = nullptr;
        sqlite3_open_v2(data.file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
        std::size_t bytes = 0;
        for (const std::string& sql : queries) {
            sqlite3_stmt* statement = nullptr;
            sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr);
            sqlite3_bind_text(statement, 1, chat.c_str(), -1, SQLITE_STATIC);
            while (sqlite3_step(statement) == SQLITE_ROW) {
                for (int i = 0; i < sqlite3_column_count(statement); ++i) {
                    bytes += static_cast<std::size_t>(sqlite3_column_bytes(statement, i));
                }
            }
            sqlite3_finalize(statement);
        }
        sqlite3_close(db);
        benchmark::DoNotOptimize(bytes);
    }
}
BENCHMARK(BM_StoreSessionPlainSQLite)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();

/// Last: no program can be started in this process from here on, so the store makes its file calls itself, as where
/// its servant cannot start.
void BM_StoreSessionWithDirectCalls(benchmark::State& state) {
    static const bool forbidden = (Platform::Foundation::Testing::forbidPrograms(), true);
    benchmark::DoNotOptimize(forbidden);
    storeSession(state);
}
BENCHMARK(BM_StoreSessionWithDirectCalls)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
