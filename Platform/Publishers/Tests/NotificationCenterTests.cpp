/*
 * Covers observing through the notification center, by callback and as a publisher. A post is
 * matched against each observer's name and object filters, then delivered either during the post
 * or through the executor given at registration. Observation lasts until the token is removed or
 * destroyed, or until the publisher's subscription is cancelled.
 */
#include "Recorder.hpp"

#include <Platform/Concurrency/MainActor.hpp>
#include <Platform/Concurrency/MainRunLoop.hpp>
#include <Platform/Publishers/NotificationCenter.hpp>

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace Platform::Publishers {
namespace {

TEST(Notifications, ObserversMatchByNameAndObjectUntilTheirTokenGoes) {
    auto center = NotificationCenter::make();
    // The two ints stand for sender objects by their addresses. An observer registered with
    // &object ignores a post carrying &other.
    int object = 0, other = 0;
    std::vector<std::string> log;
    auto byName =
        center->addObserver("a", nullptr, nullptr, [&](const Notification& n) { log.push_back("name " + n.name); });
    auto byObject = center->addObserver("a", &object, nullptr, [&](const Notification&) { log.push_back("object"); });
    // No name and no object means no filter, so this observer sees each of the posts.
    auto any = center->addObserver(std::nullopt, nullptr, nullptr,
                                   [&](const Notification& n) { log.push_back("any " + n.name); });
    center->post("a", &object);
    center->post("a", &other);
    center->post("b");
    // The first post matches all three observers, which run in the order they were added. The
    // second has another object and skips byObject, and "b" reaches just the observer without a
    // name.
    EXPECT_EQ(log, (std::vector<std::string>{"name a", "object", "any a", "name a", "any a", "any b"}));
    log.clear();
    // Ends one observation by an explicit remove and the next by destroying the token that was
    // moved into the inner scope. Only the unfiltered observer is left for the last post.
    byName.remove();
    { auto gone = std::move(byObject); }
    center->post("a", &object);
    EXPECT_EQ(log, (std::vector<std::string>{"any a"}));
}

TEST(Notifications, MainQueueObserversRunThroughTheRunLoop) {
    auto center = NotificationCenter::make();
    auto& loop = Concurrency::MainRunLoop::main();
    // Clears work left on the main loop so that the run below handles what this test queues.
    loop.runUntilIdle();
    std::vector<bool> onMain;
    auto token = center->addObserver("n", nullptr, &Concurrency::MainActor::executor(), [&](const Notification&) {
        onMain.push_back(Concurrency::MainActor::isCurrent());
    });
    // The join makes sure the post has returned before onMain is read. The list is still empty
    // because the observer was queued for the main executor and not called on the posting thread.
    std::thread([&] { center->post("n"); }).join();
    EXPECT_TRUE(onMain.empty());
    loop.runUntilIdle();
    EXPECT_EQ(onMain, std::vector<bool>{true});
}

TEST(Notifications, PublisherDeliversPostsAndStopsObservingOnCancel) {
    auto center = NotificationCenter::make();
    Testing::Recorder recorder(center->publisher("changed").map([](const Notification& n) { return n.name; }));
    center->post("changed");
    center->post("other");
    recorder.cancellable.cancel();
    center->post("changed");
    EXPECT_EQ(recorder.values, std::vector<std::string>{"changed"});
}

} // namespace
} // namespace Platform::Publishers
