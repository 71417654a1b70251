#include "CleanupTree.hpp"

#include <MCPHostService/MCPJSONConversion.hpp>

#include <Platform/Foundation/JSONReader.hpp>

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <string>

using namespace MCPHostService;
namespace Foundation = Platform::Foundation;

namespace {

const Foundation::JSONValue& fixture() {
    static const Foundation::JSONValue tree = Foundation::JSONReader::read(MCPHostServiceBench::cleanupTreeText());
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
