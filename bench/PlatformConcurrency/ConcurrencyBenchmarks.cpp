/*
 * Measures what it costs to start work and collect its result through tasks, task groups and the
 * shared executor, and to pass integers between two threads. The first four benchmarks do almost
 * no work per job, so the figures are mostly scheduling overhead. The last two move the same
 * million integers, once through a stream and once through a locked deque, so their items per
 * second can be compared.
 */
#include <Platform/Concurrency/AsyncStream.hpp>
#include <Platform/Concurrency/ConcurrentExecutor.hpp>
#include <Platform/Concurrency/Task.hpp>
#include <Platform/Concurrency/TaskGroup.hpp>

#include <benchmark/benchmark.h>

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

namespace {

using namespace Platform::Concurrency;

void taskSpawnAndJoin(benchmark::State& state) {
    for (auto _ : state) {
        Task task([] { return 1; });
        benchmark::DoNotOptimize(task.value());
    }
}
BENCHMARK(taskSpawnAndJoin);

void childTaskSpawnAndJoin(benchmark::State& state) {
    for (auto _ : state) {
        auto task = Task<int>::child([] { return 1; });
        benchmark::DoNotOptimize(task.value());
    }
}
BENCHMARK(childTaskSpawnAndJoin);

void taskGroupOfEight(benchmark::State& state) {
    for (auto _ : state) {
        int sum = withTaskGroup<int>([](TaskGroup<int>& group) {
            for (int i = 0; i < 8; ++i) {
                group.addTask([i] { return i; });
            }
            int total = 0;
            // Results may arrive in any order; the total is 0 + 1 + ... + 7 = 28 either way, and
            // an empty optional ends the loop.
            while (auto value = group.next()) {
                total += *value;
            }
            return total;
        });
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(taskGroupOfEight);

void executorSubmitAndWait(benchmark::State& state) {
    auto& pool = ConcurrentExecutor::shared(QualityOfService::userInitiated);
    for (auto _ : state) {
        benchmark::DoNotOptimize(pool.submit([] { return 1; }).value());
    }
}
BENCHMARK(executorSubmitAndWait);

// One producer, one consumer, one million integers through an unbounded stream.
void asyncStreamThroughput(benchmark::State& state) {
    constexpr int count = 1'000'000;
    for (auto _ : state) {
        auto [stream, continuation] = AsyncStream<int>::makeStream();
        // The init-capture gives the task its own copy of the continuation.
        Task producer([continuation = continuation] {
            for (int i = 0; i < count; ++i) {
                continuation.yield(i);
            }
            // Ends the consumer's range-for, which would otherwise go on waiting for values.
            continuation.finish();
        });
        // The sum reaches 499,999,500,000, too large for a 32-bit int.
        long long sum = 0;
        for (int value : stream) {
            sum += value;
        }
        producer.value();
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * count);
}
// Wall time is used because the work is spread over two threads.
BENCHMARK(asyncStreamThroughput)->Unit(benchmark::kMillisecond)->UseRealTime();

// The peer: the same hand-over through a deque guarded by a mutex, the consumer waiting on a condition variable.
void peerMutexDequeThroughput(benchmark::State& state) {
    constexpr int count = 1'000'000;
    for (auto _ : state) {
        std::mutex mutex;
        std::condition_variable available;
        std::deque<int> queue;
        bool done = false;
        std::thread producer([&] {
            for (int i = 0; i < count; ++i) {
                {
                    std::lock_guard lock(mutex);
                    queue.push_back(i);
                }
                available.notify_one();
            }
            {
                std::lock_guard lock(mutex);
                // Set under the mutex, so the consumer cannot miss it between testing the
                // predicate and going to sleep.
                done = true;
            }
            available.notify_one();
        });
        long long sum = 0;
        for (;;) {
            std::unique_lock lock(mutex);
            available.wait(lock, [&] { return !queue.empty() || done; });
            // Empty after the wait means done is set; values still queued are drained first.
            if (queue.empty()) {
                break;
            }
            sum += queue.front();
            queue.pop_front();
        }
        producer.join();
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(peerMutexDequeThroughput)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
