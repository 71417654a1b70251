/*
 * Times finding a file's content type and testing it against a broader type, for a small PNG and a
 * text file. The fixture writes both files to a temporary folder before a run and deletes the
 * folder afterwards. Neither name has an extension, so the name gives no hint of the type.
 */
#include <Platform/Foundation/UniformType.hpp>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fstream>

using Platform::Foundation::UniformType;

namespace {

class Fixture : public benchmark::Fixture {
public:
    void SetUp(const benchmark::State&) override {
        std::string pattern = (std::filesystem::temp_directory_path() / "content-type-XXXXXX").string();
        folder_ = ::mkdtemp(pattern.data());
        constexpr char png[] = "\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\0\x01\0\0\0\x01\x08\x06\0\0\0\x1f\x15\xc4\x89";
        // The data contains zero bytes, so its length comes from sizeof, less the terminator the
        // literal adds.
        std::ofstream(folder_ / "image", std::ios::binary).write(png, sizeof(png) - 1);
        std::ofstream text(folder_ / "notes");
        for (int line = 0; line < 200; ++line) {
            text << "Line " << line << " of a plain text file attached to a chat message.\n";
        }
    }
    void TearDown(const benchmark::State&) override { std::filesystem::remove_all(folder_); }

protected:
    std::filesystem::path folder_;
};

BENCHMARK_F(Fixture, PNGConformsToImage)(benchmark::State& state) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(UniformType::ofFile(folder_ / "image")->conforms(UniformType::image()));
    }
}

BENCHMARK_F(Fixture, TextFileConformsToText)(benchmark::State& state) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(UniformType::ofFile(folder_ / "notes")->conforms(UniformType::text()));
    }
}

} // namespace
