#include <MCPHostService/MCPJSONConversion.hpp>

#include <Platform/Foundation/JSONReader.hpp>

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <string>

using namespace MCPHostService;
namespace Foundation = Platform::Foundation;

namespace {

// A cleanup tree of 10 categories, 100 groups each and 9 rows per group: 10,010 nodes, about 2 MB of JSON.
std::string cleanupTreeText() {
    std::string text = R"({"kind":"junk","scan_id":"S1","categories":[)";
    int node = 0;
    for (int category = 0; category < 10; ++category) {
        text += category ? "," : "";
        text += R"({"id":"c)" + std::to_string(category) + R"(","title":"System Junk","path":"/Users/alice/Library",)";
        text += R"("size":123456789,"share":0.25,"selected":true,"groups":[)";
        for (int group = 0; group < 100; ++group) {
            text += group ? "," : "";
            text += R"({"id":"g)" + std::to_string(++node) + R"(","title":"Caches de l’app Café","selected":false,)";
            text += R"("path":"/Users/alice/Library/Caches/com.example.app)" + std::to_string(node) + R"(",)";
            text += R"("size":4567890,"rows":[)";
            for (int row = 0; row < 9; ++row) {
                text += row ? "," : "";
                text += R"({"id":"r)" + std::to_string(++node) + R"(","name":"cache-)" + std::to_string(row);
                text += R"(.db","path":"/Users/alice/Library/Caches/com.example.app)" + std::to_string(node);
                text += R"(/Cache.noindex/data-)" + std::to_string(row) + R"(.db","size":)" + std::to_string(node * 97);
                text += R"(,"modified":"2024-05-01T12:30:00Z","kind":"file","selected":true,"tags":["cache","safe"]})";
            }
            text += "]}";
        }
        text += "]}";
    }
    text += "]}";
    return text;
}

const Foundation::JSONValue& fixture() {
    static const Foundation::JSONValue tree = Foundation::JSONReader::read(cleanupTreeText());
    return tree;
}

void BM_CapabilityJSONToMCP(benchmark::State& state) {
    const Foundation::JSONValue& tree = fixture();
    for (auto _ : state) {
        benchmark::DoNotOptimize(mcpJSONValue(tree));
    }
}
BENCHMARK(BM_CapabilityJSONToMCP)->Unit(benchmark::kMillisecond);

void BM_MCPToCapabilityJSON(benchmark::State& state) {
    const MCPJSONValue tree = mcpJSONValue(fixture());
    for (auto _ : state) {
        benchmark::DoNotOptimize(jsonValue(tree));
    }
}
BENCHMARK(BM_MCPToCapabilityJSON)->Unit(benchmark::kMillisecond);

// The same walk into nlohmann's value, the library a user would otherwise reach for.
nlohmann::json toNlohmann(const Foundation::JSONValue& value) {
    using Kind = Foundation::JSONValue::Kind;
    switch (value.kind()) {
    case Kind::null:
        return nullptr;
    case Kind::boolean:
        return *value.boolValue();
    case Kind::integer:
        return *value.intValue();
    case Kind::number:
        return *value.doubleValue();
    case Kind::string:
        return *value.stringValue();
    case Kind::array: {
        nlohmann::json array = nlohmann::json::array();
        for (const auto& element : *value.arrayValue()) {
            array.push_back(toNlohmann(element));
        }
        return array;
    }
    case Kind::object: {
        nlohmann::json object = nlohmann::json::object();
        for (const auto& [key, member] : *value.objectValue()) {
            object[key] = toNlohmann(member);
        }
        return object;
    }
    }
    return nullptr;
}

void BM_CapabilityJSONToNlohmann(benchmark::State& state) {
    const Foundation::JSONValue& tree = fixture();
    for (auto _ : state) {
        benchmark::DoNotOptimize(toNlohmann(tree));
    }
}
BENCHMARK(BM_CapabilityJSONToNlohmann)->Unit(benchmark::kMillisecond);

} // namespace
