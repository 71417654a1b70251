// Select-all over a results tree of 6 categories and 20,000 rows, as the results screen does it: one batch over the
// categories. The rows are mail rows under sender rows of 10 (argument 10), or directly under the categories (0).
#include <Platform/TreeNodes/Testing/SampleNodes.hpp>

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

using namespace Platform::TreeNodes;
using Testing::Group;
using Testing::Leaf;

constexpr int categoryCount = 6;
constexpr int rowCount = 20'000;

struct Tree {
    std::shared_ptr<Group<Node>> root = Group<Node>::make("root");
    std::vector<std::shared_ptr<Node>> categories;
};

// `mailsPerRow` 0 puts the rows straight under the categories.
Tree makeTree(int mailsPerRow) {
    Tree tree;
    for (int c = 0; c < categoryCount; ++c) {
        const int rows = rowCount / categoryCount + (c < rowCount % categoryCount ? 1 : 0);
        if (mailsPerRow == 0) {
            auto category = Group<Leaf>::make("category");
            std::vector<std::shared_ptr<Leaf>> leaves;
            for (int r = 0; r < rows; ++r) {
                leaves.push_back(Leaf::make(1000 + r));
            }
            category->add(leaves);
            tree.categories.push_back(category);
        } else {
            auto category = Group<Group<Leaf>>::make("category");
            std::vector<std::shared_ptr<Group<Leaf>>> senders;
            for (int r = 0; r < rows; r += mailsPerRow) {
                auto sender = Group<Leaf>::make("sender");
                std::vector<std::shared_ptr<Leaf>> mails;
                for (int m = 0; m < mailsPerRow && r + m < rows; ++m) {
                    mails.push_back(Leaf::make(1000 + r + m));
                }
                sender->add(mails);
                senders.push_back(sender);
            }
            category->add(senders);
            tree.categories.push_back(category);
        }
    }
    tree.root->add(tree.categories);
    return tree;
}

void selectAll(const Tree& tree) {
    Selection::performBatchSelectionUpdate(nullptr, tree.categories, [&] {
        for (const auto& category : tree.categories) {
            dynamic_cast<Selectable&>(*category).select();
        }
    });
}

void deselectAll(const Tree& tree) {
    Selection::performBatchSelectionUpdate(nullptr, tree.categories, [&] {
        for (const auto& category : tree.categories) {
            dynamic_cast<Selectable&>(*category).deselect();
        }
    });
}

void BM_SelectAll(benchmark::State& state) {
    const Tree tree = makeTree(static_cast<int>(state.range(0)));
    // Observed as the screen observes it: the root's state and selected size.
    std::size_t changes = 0;
    auto states = tree.root->selection().onStateChange().sink([&](SelectionState) { ++changes; });
    auto sizes = tree.root->sizer()->sizePublisher().sink([&](std::int64_t) { ++changes; });
    for (auto _ : state) {
        selectAll(tree);
        state.PauseTiming();
        if (tree.root->selection().state() != SelectionState::selected) {
            state.SkipWithError("root not selected");
        }
        deselectAll(tree);
        state.ResumeTiming();
    }
    benchmark::DoNotOptimize(changes);
    state.SetItemsProcessed(state.iterations() * rowCount);
}
BENCHMARK(BM_SelectAll)->Arg(0)->Arg(10)->Unit(benchmark::kMillisecond);

// Selecting the root itself: the same walk without a batch around it.
void BM_SelectRoot(benchmark::State& state) {
    const Tree tree = makeTree(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        tree.root->select();
        state.PauseTiming();
        tree.root->deselect();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * rowCount);
}
BENCHMARK(BM_SelectRoot)->Arg(0)->Arg(10)->Unit(benchmark::kMillisecond);

} // namespace
