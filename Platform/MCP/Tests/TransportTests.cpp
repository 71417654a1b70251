/*
 * Checks the two transports through their shared interface: an in-memory pair and lines over
 * pipes. Messages are read from the transport's stream until it ends, and the tests cover the ways
 * it can end: a close at either side, the end of the input, and cancellation of the waiting task.
 * Pipe gives the stdio tests descriptors that outlive the transport, which does not own them.
 */
#include <Platform/MCP/InMemoryTransport.hpp>
#include <Platform/MCP/MCPError.hpp>
#include <Platform/MCP/StdioTransport.hpp>

#include <Platform/Concurrency/Task.hpp>

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

using namespace Platform::MCP;

namespace {

// Returns only when the stream ends, so the transport must be closed or its input must end at some
// point.
std::vector<std::string> drain(Transport& transport) {
    std::vector<std::string> received;
    for (const std::string& message : transport.messages()) {
        received.push_back(message);
    }
    return received;
}

TEST(TransportTests, AnInMemoryPairCarriesTextBothWaysAndClosingEitherEndEndsBoth) {
    auto [client, server] = InMemoryTransport::makeConnectedPair();
    client->send("to server");
    server->send("to client");
    server->send("again");
    server->close();
    // What was sent before the close is still delivered, in both directions.
    EXPECT_EQ(drain(*client), (std::vector<std::string>{"to client", "again"}));
    EXPECT_EQ(drain(*server), (std::vector<std::string>{"to server"}));
    EXPECT_THROW(client->send("late"), MCPError);
    EXPECT_THROW(server->send("late"), MCPError);
}

/// A pipe whose ends close with the fixture.
struct Pipe {
    int ends[2] = {-1, -1};
    Pipe() { EXPECT_EQ(::pipe(ends), 0); }
    ~Pipe() {
        closeWriter();
        ::close(ends[0]);
    }
    void closeWriter() {
        if (ends[1] >= 0) {
            ::close(ends[1]);
            // Marks the end as closed, so the destructor does not close the descriptor a second
            // time.
            ends[1] = -1;
        }
    }
    void write(const std::string& text) const {
        std::size_t done = 0;
        while (done < text.size()) {
            const ssize_t count = ::write(ends[1], text.data() + done, text.size() - done);
            ASSERT_GT(count, 0);
            done += static_cast<std::size_t>(count);
        }
    }
};

TEST(TransportTests, StdioReadsLinesOfAnyLengthHoweverTheyArrive) {
    Pipe input;
    Pipe output;
    StdioTransport transport(input.ends[0], output.ends[1]);
    // Over 3 MiB, far more than a pipe holds, so it has to be written from another thread while
    // this one drains.
    const std::string longLine(3 * 1024 * 1024 + 17, 'x');
    std::thread writer([&] {
        // Carries a line ending in "\r\n" and then an empty line; the writes after it break lines
        // in the middle.
        input.write("{\"a\":1}\r\n\n");
        input.write(longLine.substr(0, 1000));
        input.write(longLine.substr(1000) + "\n{\"b\"");
        input.write(":2}\n   \nlast without a break");
        input.closeWriter();
    });
    const std::vector<std::string> received = drain(transport);
    writer.join();
    ASSERT_EQ(received.size(), 5u);
    EXPECT_EQ(received[0], "{\"a\":1}");
    EXPECT_EQ(received[1], longLine);
    EXPECT_EQ(received[2], "{\"b\":2}");
    // Only empty lines are skipped; one made of blanks is delivered unchanged.
    EXPECT_EQ(received[3], "   ");
    EXPECT_EQ(received[4], "last without a break");

    transport.send("{\"c\":3}");
    transport.send("");
    char buffer[16] = {};
    // Seven characters and a line break, then a lone line break for the empty message: 9 bytes.
    EXPECT_EQ(::read(output.ends[0], buffer, sizeof buffer), 9);
    EXPECT_EQ(std::string(buffer, 9), "{\"c\":3}\n\n");
}

TEST(TransportTests, ClosingStdioStopsTheReaderWhileTheInputStaysOpen) {
    Pipe input;
    Pipe output;
    StdioTransport transport(input.ends[0], output.ends[1]);
    auto messages = transport.messages().makeIterator();
    input.write("one\n");
    EXPECT_EQ(messages.next(), "one");
    transport.close();
    // The pipe's write end is still open, so it is the close that ends the stream, not the end of
    // the input.
    EXPECT_EQ(messages.next(), std::nullopt);
    EXPECT_THROW(transport.send("x"), MCPError);
}

TEST(TransportTests, CancellingTheTaskThatWaitsForStdioInputEndsItsWait) {
    Pipe input;
    Pipe output;
    StdioTransport transport(input.ends[0], output.ends[1]);
    input.write("one\n");
    std::atomic<bool> readOne = false;
    // Reads the first line, then waits on the open input until it is cancelled.
    Platform::Concurrency::Task<std::vector<std::string>> consumer([&] {
        std::vector<std::string> received;
        auto messages = transport.messages().makeIterator();
        while (auto message = messages.next()) {
            received.push_back(*message);
            readOne = true;
        }
        return received;
    });
    // Cancelling before the first line was received could leave the result empty.
    while (!readOne) {
        std::this_thread::yield();
    }
    consumer.cancel();
    // Cancellation ends the stream without an error, so the task still returns what it had
    // collected.
    EXPECT_EQ(consumer.value(), std::vector<std::string>{"one"});
}

} // namespace
