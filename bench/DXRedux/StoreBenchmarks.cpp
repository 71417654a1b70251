#include <DXRedux/BaseMiddleware.hpp>
#include <DXRedux/ReducerBuilder.hpp>
#include <DXRedux/Store.hpp>

#include <benchmark/benchmark.h>

namespace {

using namespace DXRedux;

struct Counter {
    long value = 0;
};

struct Increment : ActionType {};

/// Passes every action on, as most middlewares do for actions they do not handle.
class PassThrough final : public BaseMiddleware<Counter> {};

/// Dispatches a batch of actions through five middlewares and waits for the last one to be reduced.
void BM_DispatchThroughFiveMiddlewares(benchmark::State& state) {
    std::vector<std::shared_ptr<BaseMiddleware<Counter>>> middlewares;
    for (int i = 0; i < 5; ++i) {
        middlewares.push_back(std::make_shared<PassThrough>());
    }
    Store<Counter> store(
        Counter{},
        [] {
            return ReducerBuilder<Counter>::buildBlock([](Counter counter, const Increment&) {
                ++counter.value;
                return counter;
            });
        },
        std::move(middlewares));
    const auto batch = state.range(0);
    const Action increment = makeAction(Increment{});
    for (auto _ : state) {
        for (long i = 0; i < batch; ++i) {
            store.dispatch(increment);
        }
        benchmark::DoNotOptimize(store.getState());
    }
    state.SetItemsProcessed(state.iterations() * batch);
}
BENCHMARK(BM_DispatchThroughFiveMiddlewares)->Arg(1)->Arg(1000);

} // namespace
