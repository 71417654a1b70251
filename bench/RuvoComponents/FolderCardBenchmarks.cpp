#include <RuvoComponents/FolderCard/FolderCardViewModel.hpp>
#include <RuvoComponents/FolderCard/RingCharts.hpp>

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

using namespace RuvoComponents;
using Card = RuvoDomain::FolderCard;

// A full card: ten largest items, ten type shares, a disk with every category, six kinds and a home.
Card fullCard(std::int64_t sizeBytes) {
    static const char* const types[] = {"media_video", "media_image", "media_audio", "document", "compressed",
                                        "code",        "text",        "app",         "system",   "other"};
    std::vector<Card::Folder::TypeShare> shares;
    std::vector<Card::Folder::Item> items;
    for (int index = 0; index < 10; ++index) {
        shares.push_back({types[index], 0.1});
        items.push_back({"Item " + std::to_string(index),
                         index % 2 == 0 ? Card::Folder::Item::Target::file("~/Downloads/file" + std::to_string(index))
                                        : Card::Folder::Item::Target::folder("f_" + std::to_string(index)),
                         sizeBytes / (index + 2)});
    }
    Card::Folder folder{sizeBytes, "Downloads folder", "3 204 files", shares, items, std::string("~/Downloads")};
    Card::Mac mac{Card::Mac::Disk{"Macintosh HD",
                                  994'700'000'000,
                                  612'300'000'000,
                                  382'400'000'000,
                                  {{"applications", 98'000'000'000},
                                   {"documents", 181'000'000'000},
                                   {"downloads", 64'000'000'000},
                                   {"desktop", 3'000'000'000},
                                   {"other", 266'000'000'000}}},
                  {{"dormant_store", 88'400'000'000},
                   {"large_store", 41'000'000'000},
                   {"warm_regular", 9'000'000'000},
                   {"cleanup_churn", 6'200'000'000},
                   {"config_store", 3'000'000'000},
                   {"hot_workspace", 1'200'000'000}},
                  Card::Mac::Home{301'000'000'000, 1'284'000, 994'700'000'000}};
    std::vector<Card::Solution> solutions{{std::nullopt, "Old installers", std::string("Find old installers"), "Why"},
                                          {std::string("c2"), "Duplicates", std::nullopt, "Why"}};
    return Card(RuvoDomain::Phantom<Card, UUID>(UUID()), Card::Kind::folder, "Downloads", "48 GB", solutions, folder,
                mac);
}

// Each iteration hands the view model a card that differs in every derived size, so every step runs.
void BM_DeriveFullFolderCard(benchmark::State& state) {
    const TurnID turn(UUID::random());
    const ChatUIMessage first = ChatUIMessage::folderCardMessage(turn, fullCard(48'300'000'000));
    const ChatUIMessage second = ChatUIMessage::folderCardMessage(turn, fullCard(51'700'000'000));
    FolderCardViewModel model(first);
    bool flip = false;
    for (auto _ : state) {
        model.setMessage(flip ? first : second);
        flip = !flip;
        benchmark::DoNotOptimize(model.ringNumber().get());
    }
}
BENCHMARK(BM_DeriveFullFolderCard);

void BM_RingGeometryOfTenShares(benchmark::State& state) {
    std::vector<Card::Folder::TypeShare> shares;
    for (int index = 0; index < 10; ++index) {
        shares.push_back({"document", 0.05 + 0.01 * index});
    }
    const std::optional<std::vector<Card::Folder::TypeShare>> held(shares);
    for (auto _ : state) {
        benchmark::DoNotOptimize(FolderSizeRing::arcs(held));
    }
}
BENCHMARK(BM_RingGeometryOfTenShares);

} // namespace
