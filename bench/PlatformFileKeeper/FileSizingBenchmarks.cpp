/*
 * Compares the sizing service with the du command on identical generated trees. Each benchmark
 * builds its own Tree before the timed loop, and the tree is deleted when the benchmark returns,
 * early returns included.
 */
#include <Platform/FileKeeper/LinuxFileKeeperService.hpp>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

using namespace Platform::FileKeeper;

// 10,000 files of 1 KiB in 100 folders of 100, the shape of a model store or a cache folder.
class Tree {
public:
    Tree() {
        std::string pattern = (std::filesystem::temp_directory_path() / "file-sizing-bench-XXXXXX").string();
        root_ = ::mkdtemp(pattern.data());
        // 10,000 files of 1,024 bytes hold 10,240,000 bytes of content.
        const std::string block(1024, 'x');
        for (int folder = 0; folder < 100; ++folder) {
            const std::filesystem::path dir = root_ / ("folder-" + std::to_string(folder));
            std::filesystem::create_directory(dir);
            for (int file = 0; file < 100; ++file) {
                // The temporary stream closes at the end of the statement, so the data is written
                // out and one file is open at a time.
                std::ofstream(dir / ("file-" + std::to_string(file) + ".bin"), std::ios::binary) << block;
            }
        }
    }
    ~Tree() { std::filesystem::remove_all(root_); }
    [[nodiscard]] const std::filesystem::path& root() const { return root_; }

private:
    std::filesystem::path root_;
};

void BM_SizeTenThousandFileTree(benchmark::State& state) {
    Tree tree;
    const LinuxFileSizingService sizer;
    const auto url = Platform::Foundation::URL::fileURL(tree.root(), true);
    std::uint64_t bytes = 0;
    for (auto _ : state) {
        SWCancellationFlag flag;
        bytes = sizer.byteSizeAtURL(url, flag);
        benchmark::DoNotOptimize(bytes);
    }
    state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_SizeTenThousandFileTree)->Unit(benchmark::kMillisecond);

// The same tree measured by du on one file system: the peer for the figure above.
void BM_DuTenThousandFileTree(benchmark::State& state) {
    Tree tree;
    // -s prints a single total, -x stays on one file system and -B1 counts in bytes.
    const std::string command = "du -sx -B1 '" + tree.root().string() + "'";
    for (auto _ : state) {
        // popen goes through a shell, so each pass also pays for starting processes.
        FILE* pipe = ::popen(command.c_str(), "r");
        if (pipe == nullptr) {
            state.SkipWithError("du could not be started");
            return;
        }
        char line[512];
        // Reads to the end of the output so du can finish before pclose collects its exit status.
        while (std::fgets(line, sizeof line, pipe) != nullptr) {
        }
        if (::pclose(pipe) != 0) {
            state.SkipWithError("du failed");
            return;
        }
    }
}
BENCHMARK(BM_DuTenThousandFileTree)->Unit(benchmark::kMillisecond);

} // namespace
