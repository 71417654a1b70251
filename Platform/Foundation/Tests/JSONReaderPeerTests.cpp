// The reader beside rapidjson over the repository's JSON files and the fuzz seeds and findings, each also cut short
// and with a byte changed: both accept the same texts, and ours builds what rapidjson reads, by our rules.
#include <Platform/Foundation/DecodingError.hpp>
#include <Platform/Foundation/JSONReader.hpp>
#include <Platform/Foundation/JSONWriter.hpp>

#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

using namespace Platform::Foundation;

namespace {

namespace fs = std::filesystem;

constexpr unsigned peerFlags = rapidjson::kParseFullPrecisionFlag | rapidjson::kParseValidateEncodingFlag;

/// rapidjson's value by our rules. `literal` is the same value parsed with numbers kept as their text, which tells an
/// integer literal from one with a fraction or an exponent. `std::nullopt` when nested deeper than ours allows.
std::optional<JSONValue> expected(const rapidjson::Value& value, const rapidjson::Value& literal, std::size_t depth) {
    if (value.IsArray() || value.IsObject()) {
        if (depth >= JSONReader::maximumDepth) {
            return std::nullopt;
        }
    }
    if (value.IsNull()) {
        return JSONValue();
    }
    if (value.IsBool()) {
        return JSONValue(value.GetBool());
    }
    if (value.IsNumber()) {
        const std::string_view text(literal.GetString(), literal.GetStringLength());
        if (text.find_first_of(".eE") == std::string_view::npos) {
            return value.IsInt64() ? JSONValue(value.GetInt64()) : JSONValue(value.GetDouble());
        }
        const double number = value.GetDouble();
        if (std::trunc(number) == number && number >= -9223372036854775808.0 && number < 9223372036854775808.0) {
            return JSONValue(static_cast<std::int64_t>(number));
        }
        return JSONValue(number);
    }
    if (value.IsString()) {
        return JSONValue(std::string_view(value.GetString(), value.GetStringLength()));
    }
    if (value.IsArray()) {
        JSONArray array;
        for (rapidjson::SizeType i = 0; i < value.Size(); ++i) {
            auto element = expected(value[i], literal[i], depth + 1);
            if (!element) {
                return std::nullopt;
            }
            array.push_back(std::move(*element));
        }
        return JSONValue(std::move(array));
    }
    // A repeated key keeps its first place and takes the last value.
    JSONObject object;
    auto literalMember = literal.MemberBegin();
    for (auto member = value.MemberBegin(); member != value.MemberEnd(); ++member, ++literalMember) {
        auto element = expected(member->value, literalMember->value, depth + 1);
        if (!element) {
            return std::nullopt;
        }
        object.insertOrAssign(std::string(member->name.GetString(), member->name.GetStringLength()),
                              std::move(*element));
    }
    return JSONValue(std::move(object));
}

/// What ours should read from `text`: the value, or `std::nullopt` for a text it refuses.
std::optional<JSONValue> peerRead(std::string_view text) {
    // A raw NUL is never JSON for ours; rapidjson takes it as the end of the text.
    if (text.find('\0') != std::string_view::npos) {
        return std::nullopt;
    }
    if (text.starts_with("\xEF\xBB\xBF")) {
        text.remove_prefix(3);
    }
    rapidjson::Document value;
    rapidjson::Document literal;
    value.Parse<peerFlags>(text.data(), text.size());
    literal.Parse<peerFlags | rapidjson::kParseNumbersAsStringsFlag>(text.data(), text.size());
    if (value.HasParseError() || literal.HasParseError()) {
        return std::nullopt;
    }
    return expected(value, literal, 0);
}

std::optional<JSONValue> ourRead(std::string_view text) {
    try {
        return JSONReader::read(text);
    } catch (const DecodingError&) {
        return std::nullopt;
    }
}

std::vector<fs::path> corpus() {
    const fs::path root = fs::path(RUVO_TEST_DIR).parent_path().parent_path().parent_path();
    std::vector<fs::path> files;
    // The fuzz inputs: every target's seeds and findings, and the golden folders the JSON target also reads.
    for (const char* folder :
         {"fuzz/seeds", "fuzz/findings", "Libraries/RuvoDomain/Tests/Golden", "Libraries/RuvoHarness/Tests/Golden"}) {
        for (const auto& entry : fs::recursive_directory_iterator(root / folder)) {
            if (entry.is_regular_file()) {
                files.push_back(entry.path());
            }
        }
    }
    // Every JSON file of the sources, outside the build folders and hidden ones.
    for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator(); ++it) {
        const std::string name = it->path().filename().string();
        if (it->is_directory() && (name.starts_with(".") || (it.depth() == 0 && name.starts_with("build")))) {
            it.disable_recursion_pending();
        } else if (it->is_regular_file() && it->path().extension() == ".json" &&
                   !it->path().string().contains("/fuzz/")) {
            files.push_back(it->path());
        }
    }
    return files;
}

std::string contents(const fs::path& path) {
    std::ifstream stream(path, std::ios::binary);
    std::ostringstream text;
    text << stream.rdbuf();
    return text.str();
}

/// The text itself, cut short at a few places and with a byte changed at a few, so both readers also meet the
/// malformed forms of each document.
std::vector<std::string> variants(const std::string& text) {
    std::vector<std::string> texts{text};
    const std::size_t steps = std::min<std::size_t>(text.size(), 6);
    for (std::size_t step = 1; step <= steps; ++step) {
        const std::size_t at = text.size() * step / (steps + 1);
        texts.push_back(text.substr(0, at));
        for (const char replacement : {'"', '}', '1', '\\'}) {
            std::string changed = text;
            changed[at] = replacement;
            texts.push_back(std::move(changed));
        }
    }
    return texts;
}

TEST(JSONReaderPeer, ReadsWhatRapidjsonReadsOverTheCorpus) {
    const auto files = corpus();
    ASSERT_GT(files.size(), 300U);
    std::size_t read = 0;
    std::size_t refused = 0;
    for (const fs::path& file : files) {
        for (const std::string& text : variants(contents(file))) {
            const auto ours = ourRead(text);
            const auto peer = peerRead(text);
            ASSERT_EQ(ours.has_value(), peer.has_value()) << file << ": " << text.substr(0, 200);
            if (!ours) {
                ++refused;
                continue;
            }
            ++read;
            // Equal as values, and written alike: same member order, same number forms.
            ASSERT_EQ(JSONWriter::write(*ours), JSONWriter::write(*peer)) << file;
            ASSERT_EQ(*ours, *peer) << file;
        }
    }
    EXPECT_GT(read, 300U);
    EXPECT_GT(refused, 300U);
}

// A read's arrays and objects share blocks: what is kept of a document stays valid once the rest is gone, wherever
// it is released, and duplicate keys give back the blocks of the values they replace.
TEST(JSONReaderPeer, ValuesKeptFromAReadOutliveTheRestOfIt) {
    std::string text = "[";
    for (int i = 0; i < 3000; ++i) {
        text += (i ? "," : "");
        text += R"({"k":[)" + std::to_string(i) + R"(,{"x":"a text long enough for the heap"}],"k":{"i":)" +
                std::to_string(i) + R"(},"tags":["a","b"]})";
    }
    text += "]";
    std::vector<JSONValue> kept;
    std::vector<JSONValue> elsewhere;
    {
        JSONValue document = JSONReader::read(text);
        JSONArray& array = *document.arrayValue();
        ASSERT_EQ(array.size(), 3000U);
        for (std::size_t i = 0; i < array.size(); i += 97) {
            kept.push_back(std::move(*array[i].objectValue()->find("k")));
            elsewhere.push_back(std::move(*array[i + 1].objectValue()->find("tags")));
        }
    }
    std::thread([moved = std::move(elsewhere)]() mutable {
        for (const JSONValue& tags : moved) {
            EXPECT_EQ(tags, JSONValue(JSONArray{"a", "b"}));
        }
        moved.clear();
    }).join();
    for (std::size_t i = 0; i < kept.size(); ++i) {
        EXPECT_EQ(kept[i], JSONValue(JSONObject{{"i", static_cast<int>(i * 97)}}));
        kept[i].objectValue()->insertOrAssign("more", JSONArray{1, 2, 3});
        EXPECT_EQ(kept[i].objectValue()->size(), 2U);
    }
}

} // namespace
