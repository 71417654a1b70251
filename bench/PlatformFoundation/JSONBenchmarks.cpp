/*
 * Compares this library's JSON reading, writing and record coding with simdjson, rapidjson and
 * nlohmann, and a field table with hand-written coding. Two generated data sets, transcripts and
 * nested records, are encoded once into cached texts that the reading and decoding benchmarks
 * share. A benchmark argument picks the text: 0 for transcripts, 1 for records. Setup stays ahead
 * of the timed loops, and throughput is the text size times the number of passes. The last
 * benchmark also measures the memory a thread keeps after a read.
 */
#include <Platform/Foundation/FieldTable.hpp>
#include <Platform/Foundation/JSONCoding.hpp>

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>
#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>
#include <simdjson.h>

#include <malloc.h>

#include <cstddef>
#include <thread>
#include <variant>

using namespace Platform::Foundation;

namespace {

enum class Role { user, assistant };

// The unnamed parameter only selects this overload by its type. The table pairs each case with its
// text, so a new role needs a row here.
constexpr auto rawValues(Role) {
    return std::to_array<std::pair<Role, std::string_view>>({{Role::user, "user"}, {Role::assistant, "assistant"}});
}

// A tagged union of plain text or a tool call. encode and decode must agree on the case names
// "text" and "toolUse".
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
            // A text block's payload is the string itself, whereas a tool call opens a payload
            // with two named fields.
            encodeUnionCase(encoder, "text", text->text);
        } else {
            const auto& use = std::get<ToolUse>(value);
            auto payload = encodeUnionCase(encoder, "toolUse");
            payload.encode("name", use.name);
            payload.encode("input", use.input);
        }
    }
    static Block decode(const Decoder& decoder) {
        // The order of this list sets the index tested below: "text" is 0 and "toolUse" is 1.
        auto unionCase = decodeUnionCase(decoder, {"text", "toolUse"}, "Block");
        if (unionCase.index == 0) {
            return Block{Text{unionCase.value<std::string>()}};
        }
        return Block{
            ToolUse{unionCase.payload.decode<std::string>("name"), unionCase.payload.decode<JSONValue>("input")}};
    }
};

// The member order matters: document and documentOf fill the struct by position. The keys must
// match those of MessageByHand, which decodes text written from this type.
struct Message {
    UUID id;
    Date createdAt;
    Role role;
    std::vector<Block> content;
    std::optional<double> score;
    std::vector<std::string> tags;

    static constexpr auto fields = fieldTable<TextEquality::canonical>(
        field("id", &Message::id), field("createdAt", &Message::createdAt), field("role", &Message::role),
        field("content", &Message::content), field("score", &Message::score).omittedWhenAbsent(),
        field("tags", &Message::tags));
};

// The same record with its coding written by hand, the baseline of the field table.
struct MessageByHand {
    // Same members in the same order as Message, because documentOf fills both types by position.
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
        // Leaves the key out when there is no score, the counterpart of omittedWhenAbsent in the
        // field table.
        c.encodeIfPresent("score", score);
        c.encode("tags", tags);
    }
    static MessageByHand decode(const Decoder& decoder) {
        auto c = decoder.container();
        // Braced initializers run left to right, so the keys are looked up in member order.
        return MessageByHand{c.decode<UUID>("id"),
                             c.decode<Date>("createdAt"),
                             c.decode<Role>("role"),
                             c.decode<std::vector<Block>>("content"),
                             c.decodeIfPresent<double>("score"),
                             c.decode<std::vector<std::string>>("tags")};
    }
};

// About 5 MB of text: transcripts of messages with text and tool-use blocks.
std::vector<Message> document() {
    // Builds 11,000 messages, each with one text and one tool-use block. The ids are random, so
    // two calls give different data of the same shape.
    std::vector<Message> messages;
    for (int i = 0; messages.size() < 11000; ++i) {
        // For example, i = 10 gives a user message dated 700000015, and i = 11 an assistant
        // message 1.5 later.
        Message message{UUID::random(), Date(700000000.0 + i * 1.5), i % 2 ? Role::assistant : Role::user, {}, {}, {}};
        // The embedded quotes have to be escaped on writing and unescaped on reading.
        message.content.push_back(Block{Block::Text{"Line " + std::to_string(i) +
                                                    ": the folder /Users/me/Downloads holds 1.2 GB of old "
                                                    "installers, caches and \"duplicates\" worth a look."}});
        // Mixes arrays, integers, fractions, a boolean and a nested object, so the coders meet
        // many kinds of value.
        message.content.push_back(Block{Block::ToolUse{
            "scan_junk",
            JSONObject{{"paths", JSONArray{"/Users/me/Downloads", "/Users/me/Library/Caches"}},
                       {"depth", i % 7},
                       {"threshold", 0.25 * i},
                       {"options", JSONObject{{"followLinks", false}, {"label", "pass " + std::to_string(i)}}}}}});
        // Two messages in three have no score, which exercises the absent case. Sevenths such as 6
        // / 7.0 have long decimal forms that are costly to print and parse exactly.
        if (i % 3 == 0) {
            message.score = i / 7.0;
        }
        // Ten messages in a row share a turn tag: i = 20 to 29 all get "turn-2".
        message.tags = {"cleanup", "turn-" + std::to_string(i / 10)};
        messages.push_back(std::move(message));
    }
    return messages;
}

// Nested records: folder entries with their owner, flags, sizes and a few children each.
struct Entry {
    // One record with an object, an array of objects, an array of strings and plain values. The
    // coding of Entry, Owner and Child is written by hand, so a key changed in encode has to
    // change in decode too.
    struct Owner {
        std::string name;
        std::int64_t uid;
        void encode(Encoder& encoder) const {
            auto c = encoder.container();
            c.encode("name", name);
            c.encode("uid", uid);
        }
        static Owner decode(const Decoder& decoder) {
            auto c = decoder.container();
            return Owner{c.decode<std::string>("name"), c.decode<std::int64_t>("uid")};
        }
    };
    struct Child {
        std::string name;
        std::int64_t size;
        bool hidden;
        void encode(Encoder& encoder) const {
            auto c = encoder.container();
            c.encode("name", name);
            c.encode("size", size);
            c.encode("hidden", hidden);
        }
        static Child decode(const Decoder& decoder) {
            auto c = decoder.container();
            return Child{c.decode<std::string>("name"), c.decode<std::int64_t>("size"), c.decode<bool>("hidden")};
        }
    };
    std::string path;
    std::int64_t size;
    double modified;
    double ratio;
    Owner owner;
    std::vector<Child> children;
    std::vector<std::string> tags;
    bool locked;

    void encode(Encoder& encoder) const {
        auto c = encoder.container();
        c.encode("path", path);
        c.encode("size", size);
        c.encode("modified", modified);
        c.encode("ratio", ratio);
        c.encode("owner", owner);
        c.encode("children", children);
        c.encode("tags", tags);
        c.encode("locked", locked);
    }
    static Entry decode(const Decoder& decoder) {
        auto c = decoder.container();
        return Entry{c.decode<std::string>("path"),
                     c.decode<std::int64_t>("size"),
                     c.decode<double>("modified"),
                     c.decode<double>("ratio"),
                     c.decode<Owner>("owner"),
                     c.decode<std::vector<Child>>("children"),
                     c.decode<std::vector<std::string>>("tags"),
                     c.decode<bool>("locked")};
    }
};

// About 5 MB of nested records.
std::vector<Entry> records() {
    std::vector<Entry> entries;
    for (int i = 0; entries.size() < 14000; ++i) {
        // Filled by position, so the values follow the member order of Entry. The LL suffix
        // matters: the last size, 1000003 * 13999 = 13,999,041,997, does not fit in 32 bits.
        Entry entry{"/Users/me/Library/Caches/com.example.app" + std::to_string(i) + "/data.bin",
                    1000003LL * i,
                    700000000.125 + i,
                    i / 3.0,
                    {"me", 501 + i % 3},
                    {},
                    {"cache", i % 2 ? "large" : "old"},
                    i % 5 == 0};
        for (int k = 0; k < 3; ++k) {
            // For i = 10 the three children have sizes 10, 4106 and 8202, and the last one is
            // hidden.
            entry.children.push_back({"part-" + std::to_string(k) + ".tmp", 4096LL * k + i, k == 2});
        }
        entries.push_back(std::move(entry));
    }
    return entries;
}

// Encoded on the first call and kept until the program ends, so the reference stays valid and the
// random ids are the same for all readers of this text. Callers fetch it before their timed loop,
// which keeps the encoding out of the figures.
const std::string& transcriptText() {
    static const std::string text = JSONEncoder().encode(document());
    return text;
}

const std::string& recordsText() {
    static const std::string text = JSONEncoder().encode(records());
    return text;
}

// Any shape other than 0 means the records; shapeName has to follow the same rule for the labels
// to be right.
const std::string& shapeText(int shape) {
    return shape == 0 ? transcriptText() : recordsText();
}

const char* shapeName(int shape) {
    return shape == 0 ? "transcript" : "records";
}

// Shared frame of the reading benchmarks: it picks the text and label from the first argument,
// runs read on the text once per pass, and reports bytes of input per second.
template <typename Read> void readShape(benchmark::State& state, Read read) {
    const std::string& text = shapeText(static_cast<int>(state.range(0)));
    state.SetLabel(shapeName(static_cast<int>(state.range(0))));
    for (auto _ : state) {
        read(text);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

// Text to a value tree: ours beside the peers a user could pick instead, on the same text.
void readOurs(benchmark::State& state) {
    readShape(state, [](const std::string& text) {
        auto value = JSONReader::read(text);
        // Passing the address makes the compiler assume the tree is used. The tree is also
        // destroyed within the pass, so freeing it is part of the time.
        benchmark::DoNotOptimize(&value);
    });
}
BENCHMARK(readOurs)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void readPeerSimdjsonDOM(benchmark::State& state) {
    // Lives across passes, so its buffers are reused; the root element refers to memory the parser
    // owns.
    simdjson::dom::parser parser;
    readShape(state, [&](const std::string& text) {
        simdjson::dom::element root;
        if (parser.parse(text).get(root) != simdjson::SUCCESS) {
            state.SkipWithError("simdjson refused the text");
        }
        benchmark::DoNotOptimize(&root);
    });
}
BENCHMARK(readPeerSimdjsonDOM)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// rapidjson with its exact-number and UTF-8 checks on, as ours always has them.
void readPeerRapidjsonDocument(benchmark::State& state) {
    readShape(state, [&](const std::string& text) {
        // A new document for each pass, so its allocations and their release are timed, as they
        // are for the value tree of readOurs.
        rapidjson::Document document;
        document.Parse<rapidjson::kParseFullPrecisionFlag | rapidjson::kParseValidateEncodingFlag>(text.data(),
                                                                                                   text.size());
        if (document.HasParseError()) {
            state.SkipWithError("rapidjson refused the text");
        }
        benchmark::DoNotOptimize(&document);
    });
}
BENCHMARK(readPeerRapidjsonDocument)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void readPeerNlohmann(benchmark::State& state) {
    readShape(state, [](const std::string& text) {
        // parse throws on malformed text, so there is no error code to test.
        auto value = nlohmann::json::parse(text);
        benchmark::DoNotOptimize(&value);
    });
}
BENCHMARK(readPeerNlohmann)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Value tree to compact text.
void writeOurs(benchmark::State& state) {
    // The first argument picks the shape and the second turns key sorting on, so {0, 1} writes the
    // transcript with sorted keys.
    const auto shape = static_cast<int>(state.range(0));
    const bool sorted = state.range(1) != 0;
    // Parsed once ahead of the loop, so only the writing is timed.
    const JSONValue value = JSONReader::read(shapeText(shape));
    state.SetLabel(std::string(shapeName(shape)) + (sorted ? ", keys sorted" : ""));
    const JSONEncodingOptions options{.sortedKeys = sorted, .escapesSlashes = false};
    std::size_t bytes = 0;
    for (auto _ : state) {
        const std::string text = JSONWriter::write(value, options);
        // Throughput counts the bytes produced. Every pass writes the same value, so the last size
        // holds for all of them.
        bytes = text.size();
        benchmark::DoNotOptimize(text.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
}
BENCHMARK(writeOurs)->Args({0, 0})->Args({0, 1})->Args({1, 0})->Args({1, 1})->Unit(benchmark::kMillisecond);

// rapidjson's Writer keeps the document's member order; it cannot sort.
void writePeerRapidjson(benchmark::State& state) {
    const auto shape = static_cast<int>(state.range(0));
    rapidjson::Document document;
    document.Parse<rapidjson::kParseFullPrecisionFlag>(shapeText(shape).c_str());
    state.SetLabel(shapeName(shape));
    std::size_t bytes = 0;
    for (auto _ : state) {
        // A fresh buffer in each pass makes its growth part of the cost, as with the new string in
        // writeOurs.
        rapidjson::StringBuffer buffer;
        rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
        // Accept walks the document and hands each value to the writer, which appends the text to
        // the buffer.
        document.Accept(writer);
        bytes = buffer.GetSize();
        benchmark::DoNotOptimize(buffer.GetString());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
}
BENCHMARK(writePeerRapidjson)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// nlohmann::json keeps object members ordered by key by default, so its output is sorted and is
// best set beside the sorted runs of writeOurs.
void writePeerNlohmann(benchmark::State& state) {
    const auto shape = static_cast<int>(state.range(0));
    const auto document = nlohmann::json::parse(shapeText(shape));
    state.SetLabel(shapeName(shape));
    std::size_t bytes = 0;
    for (auto _ : state) {
        const std::string text = document.dump();
        bytes = text.size();
        benchmark::DoNotOptimize(text.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
}
BENCHMARK(writePeerNlohmann)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Times the whole way from text to typed records, parsing included, whereas readShape stops at a
// value tree.
void decodeRecords(benchmark::State& state) {
    const std::string& text = recordsText();
    const JSONDecoder decoder;
    for (auto _ : state) {
        auto entries = decoder.decode<std::vector<Entry>>(text);
        benchmark::DoNotOptimize(entries.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(decodeRecords)->Unit(benchmark::kMillisecond);

// Converts the generated messages to either record type by position, so both hold the same kind of
// content. The list from document() is a temporary that lives as long as the loop, so blocks and
// tags can be moved out instead of copied.
template <typename Record> std::vector<Record> documentOf() {
    std::vector<Record> records;
    for (auto& message : document()) {
        records.push_back(Record{message.id, message.createdAt, message.role, std::move(message.content), message.score,
                                 std::move(message.tags)});
    }
    return records;
}

// Records to text and back, through the field table (Message) and through coding written by hand (MessageByHand).
template <typename Record> void encodeDocument(benchmark::State& state) {
    const auto messages = documentOf<Record>();
    // Sorted keys put the members in the same order for both record types, whatever order their
    // coding uses.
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
BENCHMARK(encodeDocument<Message>)->Unit(benchmark::kMillisecond);
BENCHMARK(encodeDocument<MessageByHand>)->Unit(benchmark::kMillisecond);

// Both record types decode the same text, which was written from Message; this works because their
// keys agree.
template <typename Record> void decodeDocument(benchmark::State& state) {
    const std::string& text = transcriptText();
    const JSONDecoder decoder;
    for (auto _ : state) {
        auto messages = decoder.decode<std::vector<Record>>(text);
        benchmark::DoNotOptimize(messages.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(decodeDocument<Message>)->Unit(benchmark::kMillisecond);
BENCHMARK(decodeDocument<MessageByHand>)->Unit(benchmark::kMillisecond);

/// The bytes the allocator has handed out and not had back, in its arenas and in blocks of their own.
std::size_t allocatedBytes() {
    // Large blocks are mapped outside the arenas, so both counts are needed. mallinfo2 reports
    // them as size_t, where the older mallinfo uses int.
    const auto info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

// A read of a document of the given size on a thread that reads such documents one after another, and what a
// thread still holds for its next documents once it read one and let it go (held_bytes): the parsers it keeps.
void readHolding(benchmark::State& state) {
    const auto size = static_cast<std::size_t>(state.range(0));
    JSONArray items;
    // Each string takes 93 bytes in compact form with its quotes and comma, so the size is a
    // target: 1,024 gives 11 strings and 1,024 bytes, while 60,000 gives 600 strings and about
    // 55,800 bytes.
    for (std::size_t written = 0; written < size; written += 100) {
        items.emplace_back(std::string(90, 'x'));
    }
    const std::string text = JSONWriter::write(items, {});
    for (auto _ : state) {
        auto value = JSONReader::read(text);
        benchmark::DoNotOptimize(&value);
    }
    std::size_t held = 0;
    // A new thread starts without anything the loop above left behind in this one. Both readings
    // are taken inside it, before its exit can release what it keeps.
    std::thread([&] {
        const std::size_t before = allocatedBytes();
        (void)JSONReader::read(text);
        // The value read was discarded at the end of its statement, so its tree is already freed
        // and does not count as held.
        const std::size_t after = allocatedBytes();
        // The counts are unsigned, so a drop would wrap to a huge number; it is reported as 0
        // instead.
        held = after > before ? after - before : 0;
    }).join();
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
    state.counters["held_bytes"] = static_cast<double>(held);
}
BENCHMARK(readHolding)
    ->Arg(1 << 10)
    ->Arg(4 << 10)
    ->Arg(16 << 10)
    ->Arg(60000)
    ->Arg(2 << 20)
    ->Unit(benchmark::kMicrosecond);

} // namespace
