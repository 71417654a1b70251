#include <Platform/OSLog/JournalSink.hpp>
#include <Platform/OSLog/LogType.hpp>
#include <Platform/OSLog/Logger.hpp>
#include <Platform/OSLog/StandardErrorSink.hpp>

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/socket.h>
#include <sys/un.h>
#include <syslog.h>
#include <unistd.h>
#include <vector>

namespace Platform::OSLog {
namespace {

struct Pipe {
    int readEnd = -1;
    int writeEnd = -1;
    Pipe() {
        std::array<int, 2> fds{};
        EXPECT_EQ(::pipe(fds.data()), 0);
        readEnd = fds[0];
        writeEnd = fds[1];
    }
    ~Pipe() {
        closeWriteEnd();
        ::close(readEnd);
    }
    void closeWriteEnd() {
        if (writeEnd >= 0) {
            ::close(writeEnd);
            writeEnd = -1;
        }
    }
    std::string drain() {
        closeWriteEnd();
        std::string text;
        std::array<char, 256> buffer{};
        for (ssize_t n; (n = ::read(readEnd, buffer.data(), buffer.size())) > 0;) {
            text.append(buffer.data(), static_cast<std::size_t>(n));
        }
        return text;
    }
};

struct RecordingSink final : LogSink {
    struct Written {
        std::string subsystem;
        std::string category;
        LogType type;
        std::string message;
        bool operator==(const Written&) const = default;
    };
    LogType lowestEnabled = LogType::debug;
    mutable std::vector<std::string> enabledQueries;
    std::vector<Written> written;

    bool isEnabled(std::string_view subsystem, std::string_view category, LogType type) const override {
        enabledQueries.push_back(std::string(subsystem) + "/" + std::string(category));
        return type >= lowestEnabled;
    }
    void write(const LogEntry& entry) override {
        written.push_back(
            {std::string(entry.subsystem), std::string(entry.category), entry.type, std::string(entry.message)});
    }
};

TEST(LogTypeTests, NamesAndJournalPriorities) {
    struct Case {
        LogType type;
        std::string_view name;
        int priority;
    };
    const Case cases[] = {
        {LogType::debug, "debug", LOG_DEBUG},
        {LogType::info, "info", LOG_INFO},
        {LogType::default_, "default", LOG_NOTICE},
        {LogType::error, "error", LOG_ERR},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(name(c.type), c.name);
        EXPECT_EQ(journalPriority(c.type), c.priority) << c.name;
    }
}

TEST(StandardErrorSinkTests, WritesOneUnredactedLinePerEntry) {
    Pipe pipe;
    StandardErrorSink sink(pipe.writeEnd);
    EXPECT_TRUE(sink.isEnabled("s", "c", LogType::debug));
    sink.write({"com.example.Sub", "Chat.Service", LogType::default_, "token=abc <private>"});
    sink.write({"com.example.Sub", "Other", LogType::error, "two\nlines"});
    sink.write({"s", "", LogType::debug, ""});
    EXPECT_EQ(pipe.drain(), "com.example.Sub [Chat.Service] default: token=abc <private>\n"
                            "com.example.Sub [Other] error: two\nlines\n"
                            "s [] debug: \n");
}

class JournalReachabilityTests : public ::testing::Test {
protected:
    std::filesystem::path folder;

    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "oslog-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        folder = pattern;
    }
    void TearDown() override {
        for (int fd : sockets) {
            ::close(fd);
        }
        std::filesystem::remove_all(folder);
    }

    std::string bind(int type, const std::string& name) {
        const std::string path = (folder / name).string();
        const int fd = ::socket(AF_UNIX, type, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        path.copy(address.sun_path, sizeof(address.sun_path) - 1);
        EXPECT_EQ(::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)), 0);
        if (type == SOCK_STREAM) {
            ::listen(fd, 1);
        }
        sockets.push_back(fd);
        return path;
    }

private:
    std::vector<int> sockets;
};

TEST_F(JournalReachabilityTests, OnlyABoundDatagramSocketIsReachable) {
    const std::string regularFile = (folder / "file").string();
    std::ofstream(regularFile) << "x";
    struct Case {
        std::string label;
        std::string path;
        bool reachable;
    };
    const Case cases[] = {
        {"datagram socket", bind(SOCK_DGRAM, "journal"), true},
        {"stream socket", bind(SOCK_STREAM, "stream"), false},
        {"missing", (folder / "missing").string(), false},
        {"regular file", regularFile, false},
        {"empty", "", false},
        {"too long for a socket address", "/" + std::string(200, 'a'), false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(JournalSink::isReachable(c.path), c.reachable) << c.label;
    }
}

TEST(LoggerTests, WritesAndAsksWithItsSubsystemAndCategory) {
    auto sink = std::make_shared<RecordingSink>();
    sink->lowestEnabled = LogType::info;
    const Logger logger("com.example.Sub", "Chat", sink);

    EXPECT_FALSE(logger.isEnabled(LogType::debug));
    EXPECT_TRUE(logger.isEnabled(LogType::error));
    EXPECT_EQ(sink->enabledQueries, (std::vector<std::string>{"com.example.Sub/Chat", "com.example.Sub/Chat"}));

    logger.log(LogType::debug, "written even when disabled");
    logger.log(LogType::default_, "%{public}s stays as it is");
    EXPECT_EQ(sink->written, (std::vector<RecordingSink::Written>{
                                 {"com.example.Sub", "Chat", LogType::debug, "written even when disabled"},
                                 {"com.example.Sub", "Chat", LogType::default_, "%{public}s stays as it is"},
                             }));
}

} // namespace
} // namespace Platform::OSLog
