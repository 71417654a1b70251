#include <Platform/Views/Widgets/ObserveChanges.hpp>
#include <Platform/Views/Widgets/Testing/OffscreenApplication.hpp>

#include <Platform/Concurrency/Observation.hpp>

#include <gtest/gtest.h>

#include <QObject>

#include <memory>

namespace Platform::Views {
namespace {

TEST(ObserveChanges, RunsInALaterPassOncePerBatchAndTracksAgainUntilTheReceiverGoes) {
    Platform::Concurrency::Observed<int> value{0};
    auto receiver = std::make_unique<QObject>();
    std::vector<int> seen;
    observeChanges(
        *receiver, [&] { (void)value.get(); }, [&] { seen.push_back(value.get()); });

    value.set(1);
    EXPECT_TRUE(seen.empty()) << "not inside the change";
    value.set(2);
    OffscreenApplication::drain();
    EXPECT_EQ(seen, std::vector<int>{2}) << "two changes before the pass make one call";

    value.set(3);
    OffscreenApplication::drain();
    EXPECT_EQ(seen, (std::vector<int>{2, 3}));

    receiver.reset();
    value.set(4);
    OffscreenApplication::drain();
    EXPECT_EQ(seen, (std::vector<int>{2, 3}));
}

TEST(ObserveChanges, AReceiverGoneBeforeAnyChangeReleasesTheModelItsClosuresHold) {
    // The usual shape: the closures hold the model that owns the observed value.
    struct Model {
        Platform::Concurrency::Observed<int> value{0};
    };
    auto model = std::make_shared<Model>();
    const std::weak_ptr<Model> watched = model;
    auto receiver = std::make_unique<QObject>();
    observeChanges(
        *receiver, [model] { (void)model->value.get(); }, [model] { (void)model->value.get(); });
    model.reset();
    EXPECT_FALSE(watched.expired()) << "the receiver keeps its closures";
    receiver.reset();
    EXPECT_TRUE(watched.expired()) << "the value's pending tracking must not keep its own model alive";
}

} // namespace
} // namespace Platform::Views
