#include <Platform/TreeNodes/Detail/Batch.hpp>

#include <Platform/TreeNodes/Selection.hpp>
#include <Platform/TreeNodes/SizerType.hpp>

#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

namespace Platform::TreeNodes::detail {

namespace {

struct State {
    int depth = 0;
    std::vector<std::shared_ptr<Selection>> selections;
    std::vector<std::shared_ptr<SizerType>> sizers;
};

// Per thread: the tree is used on the main thread only, and tests on other threads stay apart.
thread_local State state;

} // namespace

bool Batch::isOpen() {
    return state.depth > 0;
}

void Batch::open() {
    ++state.depth;
}

void Batch::defer(std::shared_ptr<Selection> selection) {
    state.selections.push_back(std::move(selection));
}

void Batch::defer(std::shared_ptr<SizerType> sizer) {
    state.sizers.push_back(std::move(sizer));
}

void Batch::close() {
    if (state.depth > 1) {
        --state.depth;
        return;
    }
    // Still open while the work runs, so that what it changes waits here too and is recomputed once.
    struct Closer {
        ~Closer() { --state.depth; }
    } closer;
    while (!state.selections.empty() || !state.sizers.empty()) {
        while (!state.selections.empty()) {
            // Depths are taken now: the body may have moved nodes after they were deferred.
            auto round = std::exchange(state.selections, {});
            std::vector<std::pair<std::size_t, Selection*>> ordered;
            ordered.reserve(round.size());
            for (const auto& selection : round) {
                ordered.emplace_back(selection->depth(), selection.get());
            }
            std::stable_sort(ordered.begin(), ordered.end(),
                             [](const auto& a, const auto& b) { return a.first > b.first; });
            // A parent deeper in the list is still marked pending when its child notifies it, so it is not
            // deferred again; a parent outside this round joins the next one.
            for (auto& [depth, selection] : ordered) {
                selection->pending_ = false;
                selection->recompute();
            }
        }
        auto sizers = std::exchange(state.sizers, {});
        for (const auto& sizer : sizers) {
            sizer->publishPending();
        }
    }
}

} // namespace Platform::TreeNodes::detail
