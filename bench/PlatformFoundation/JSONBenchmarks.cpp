#include <Platform/Foundation/JSONCoding.hpp>

#include <benchmark/benchmark.h>

#include <variant>

using namespace Platform::Foundation;

namespace {

enum class Role { user, assistant };

constexpr auto rawValues(Role) {
    return std::to_array<std::pair<Role, std::string_view>>({{Role::user, "user"}, {Role::assistant, "assistant"}});
}

struct Block {
    struct Text {
        std::string text;
    };
    struct ToolUse {
        std::string name;
        JSONValue input;
    };
    std::variant<Text, ToolUse> value;

    void encode(Encoder& encoder) const {
        if (const auto* text = std::get_if<Text>(&value)) {
            encodeUnionCase(encoder, "text", text->text);
        } else {
            const auto& use = std::get<ToolUse>(value);
            auto payload = encodeUnionCase(encoder, "toolUse");
            payload.encode("name", use.name);
            payload.encode("input", use.input);
        }
    }
    static Block decode(const Decoder& decoder) {
        auto unionCase = decodeUnionCase(decoder, {"text", "toolUse"}, "Block");
        if (unionCase.index == 0) {
            return Block{Text{unionCase.value<std::string>()}};
        }
        return Block{
            ToolUse{unionCase.payload.decode<std::string>("name"), unionCase.payload.decode<JSONValue>("input")}};
    }
};

struct Message {
    UUID id;
    Date createdAt;
    Role role;
    std::vector<Block> content;
    std::optional<double> score;
    std::vector<std::string> tags;

    void encode(Encoder& encoder) const {
        auto c = encoder.container();
        c.encode("id", id);
        c.encode("createdAt", createdAt);
        c.encode("role", role);
        c.encode("content", content);
        c.encodeIfPresent("score", score);
        c.encode("tags", tags);
    }
    static Message decode(const Decoder& decoder) {
        auto c = decoder.container();
        return Message{c.decode<UUID>("id"),
                       c.decode<Date>("createdAt"),
                       c.decode<Role>("role"),
                       c.decode<std::vector<Block>>("content"),
                       c.decodeIfPresent<double>("score"),
                       c.decode<std::vector<std::string>>("tags")};
    }
};

// About 5 MB of text: transcripts of messages with text and tool-use blocks.
std::vector<Message> document() {
    std::vector<Message> messages;
    for (int i = 0; messages.size() < 11000; ++i) {
        Message message{UUID::random(), Date(700000000.0 + i * 1.5), i % 2 ? Role::assistant : Role::user, {}, {}, {}};
        message.content.push_back(Block{Block::Text{"Line " + std::to_string(i) +
                                                    ": the folder /Users/me/Downloads holds 1.2 GB of old "
                                                    "installers, caches and \"duplicates\" worth a look."}});
        message.content.push_back(Block{Block::ToolUse{
            "scan_junk",
            JSONObject{{"paths", JSONArray{"/Users/me/Downloads", "/Users/me/Library/Caches"}},
                       {"depth", i % 7},
                       {"threshold", 0.25 * i},
                       {"options", JSONObject{{"followLinks", false}, {"label", "pass " + std::to_string(i)}}}}}});
        if (i % 3 == 0) {
            message.score = i / 7.0;
        }
        message.tags = {"cleanup", "turn-" + std::to_string(i / 10)};
        messages.push_back(std::move(message));
    }
    return messages;
}

void encodeDocument(benchmark::State& state) {
    const auto messages = document();
    const JSONEncoder encoder({.sortedKeys = true, .escapesSlashes = false});
    std::size_t bytes = 0;
    for (auto _ : state) {
        const std::string text = encoder.encode(messages);
        bytes = text.size();
        benchmark::DoNotOptimize(text.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
    state.counters["megabytes"] = static_cast<double>(bytes) / 1e6;
}
BENCHMARK(encodeDocument)->Unit(benchmark::kMillisecond);

void decodeDocument(benchmark::State& state) {
    const std::string text = JSONEncoder().encode(document());
    const JSONDecoder decoder;
    for (auto _ : state) {
        auto messages = decoder.decode<std::vector<Message>>(text);
        benchmark::DoNotOptimize(messages.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(decodeDocument)->Unit(benchmark::kMillisecond);

void readValue(benchmark::State& state) {
    const std::string text = JSONEncoder().encode(document());
    for (auto _ : state) {
        auto value = JSONReader::read(text);
        benchmark::DoNotOptimize(&value);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(readValue)->Unit(benchmark::kMillisecond);

void writeValue(benchmark::State& state) {
    const JSONValue value = JSONEncoder().encodeToValue(document());
    std::size_t bytes = 0;
    for (auto _ : state) {
        const std::string text = JSONWriter::write(value);
        bytes = text.size();
        benchmark::DoNotOptimize(text.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
}
BENCHMARK(writeValue)->Unit(benchmark::kMillisecond);

} // namespace
