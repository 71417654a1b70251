#include <RuvoFoundationExtensions/PropertyStream.hpp>

#include <Platform/Concurrency/ConcurrencyMisuseError.hpp>
#include <Platform/Concurrency/MainActor.hpp>
#include <Platform/Concurrency/MainRunLoop.hpp>
#include <Platform/Concurrency/Task.hpp>

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <vector>

namespace RuvoFoundationExtensions {
namespace {

using Platform::Concurrency::MainActor;
using Platform::Concurrency::MainRunLoop;
using Platform::Concurrency::Observed;
using Platform::Concurrency::Task;

struct Model {
    Observed<int> count{0};
    Observed<int> other{0};
};

TEST(PropertyStreamTests, SendsNewValuesOnlyCoalescedAndUncomparedThenLetsGo) {
    auto& loop = MainRunLoop::main();
    auto model = std::make_shared<Model>();
    std::vector<int> received; // main thread only
    std::atomic<bool> consumerDone{false};
    Task consumer([values = stream(model, &Model::count), &received, &consumerDone] {
        auto iterator = values.makeIterator();
        for (int i = 0; i < 3; ++i) {
            auto value = iterator.next();
            MainActor::enqueue([&received, value] { received.push_back(value.value_or(-1)); });
        }
        MainActor::enqueue([&consumerDone] { consumerDone = true; }); // stops iterating after three values
    });
    loop.runUntilIdle(); // the runner starts and reads nothing yet
    model->other.set(5); // an untracked property
    model->count.set(1);
    model->count.set(2); // before the main thread reads: one value for both
    loop.runUntil([&] { return received.size() == 1; });
    model->count.set(2); // an equal value is still sent
    loop.runUntil([&] { return received.size() == 2; });
    model->count.set(3);
    loop.runUntil([&] { return consumerDone.load(); });
    consumer.value();
    EXPECT_EQ(received, (std::vector<int>{2, 2, 3}));

    loop.runUntilIdle(); // the stop the consumer's end queued
    EXPECT_EQ(model.use_count(), 1) << "the runner let the object go";
    model->count.set(4);
    EXPECT_LE(loop.runUntilIdle(), 1u); // a stale change notification finds no runner
}

TEST(PropertyStreamTests, TheObjectLivesUntilTheStreamEnds) {
    auto model = std::make_shared<Model>();
    std::weak_ptr<Model> watch = model;
    auto values = stream(std::move(model), [](const Model& m) { return m.count.get() * 10; });
    MainRunLoop::main().runUntilIdle();
    EXPECT_FALSE(watch.expired());
    { auto drop = std::move(values); }
    MainRunLoop::main().runUntilIdle();
    EXPECT_TRUE(watch.expired());
}

TEST(PropertyStreamTests, CallingOffTheMainThreadIsAMisuse) {
    auto model = std::make_shared<Model>();
    Task offMain([model] { (void)stream(model, &Model::count); });
    EXPECT_THROW(offMain.value(), Platform::Concurrency::ConcurrencyMisuseError);
}

} // namespace
} // namespace RuvoFoundationExtensions
