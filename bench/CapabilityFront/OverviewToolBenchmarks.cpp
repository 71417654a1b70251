/*
 * Times how long MacProfileHandler takes to turn a finished profile into an answer. The profile
 * and the app names are built once and passed straight to answer, so collecting the data is not
 * part of the figure.
 */
#include <CapabilityFront/Folders/MacProfileHandler.hpp>

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

using namespace CapabilityFront;

/// The largest profile the engine gives: ten groups of ten folders, five apps and ten dormant folders, every owner
/// an app with a name.
MacProfile fullProfile() {
    std::vector<MacProfile::SpaceGroup> groups;
    for (int group = 0; group < 10; ++group) {
        std::vector<MacProfile::GroupFolder> folders;
        for (int folder = 0; folder < 10; ++folder) {
            // Numbers the folders 0 to 99 across all groups, which keeps their identifiers
            // distinct and makes their sizes fall steadily, from 1,000,000,000 for the first to
            // 901,000,000 for the last.
            const int index = 10 * group + folder;
            folders.emplace_back("f_" + std::to_string(index), "Folder (" + std::to_string(index) + ")",
                                 folder == 0 ? std::string("~") : std::string("Projects"),
                                 1'000'000'000 - index * 1'000'000, index, std::to_string(index) + " days",
                                 Owner::app("com.example.app" + std::to_string(folder % 5)));
        }
        groups.emplace_back("kind_" + std::to_string(group), "kind number " + std::to_string(group),
                            12'000'000'000 - group * 100'000'000, 2'534, std::move(folders));
    }
    std::vector<MacProfile::AppSpace> apps;
    for (int app = 0; app < 5; ++app) {
        apps.emplace_back("com.example.app" + std::to_string(app), 5'000'000'000 - app * 1'000'000, 20);
    }
    std::vector<DormantFolder> dormant;
    for (int folder = 0; folder < 10; ++folder) {
        dormant.emplace_back("d_" + std::to_string(folder), "Old_" + std::to_string(folder), std::string("Archive"),
                             900'000'000, 120, 400, "about a year", std::string("an archive"),
                             Owner::app("com.example.app" + std::to_string(folder % 5)), Confidence::sure,
                             std::vector<RelatedTool>{}, DormantFolder::Subfolders(3, 12));
    }
    return MacProfile(MacProfile::Grouping::folderKind, std::move(groups), 4, 2'000'000'000, std::move(apps), 3,
                      70'000'000, FolderInsightServiceAPI::FileTypeCounts(100, 20, 5, 0, 0, 40, 1, 0, 0, 9),
                      std::string("code (57% of files), text (23%)"), 150'000'000'000, 1'234'567, 2'300'000'000, 80,
                      std::string("about 3 months"),
                      DormantSpace(std::move(dormant), 2, 1'200'000'000, 12, 10'200'000'000, 150'000'000'000,
                                   2'300'000'000, 80, std::string("about 3 months")));
}

void macProfileRendering(benchmark::State& state) {
    // The index pointer is null and the lookup finds no names, so this handler suits a direct call
    // to answer, not a benchmark that reads the index.
    const MacProfileHandler handler(
        std::shared_ptr<const FolderIndexReading>{}, [](const std::string&) { return std::optional<std::string>(); },
        true, [] { return Platform::Foundation::Date::now(); });
    const auto profile = fullProfile();
    MacProfileHandler::AppNames names;
    for (int app = 0; app < 5; ++app) {
        // The names contain double quotes, so any escaping done while rendering is included in the
        // time.
        names.emplace("com.example.app" + std::to_string(app), "Example \"App\" " + std::to_string(app));
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(handler.answer(profile, names));
    }
}
BENCHMARK(macProfileRendering)->Unit(benchmark::kMicrosecond);

} // namespace
