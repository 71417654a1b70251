#include <RuvoDesignKit/Buttons/CopyButtonModel.hpp>

#include <Platform/Concurrency/ConcurrentExecutor.hpp>
#include <Platform/Concurrency/Duration.hpp>
#include <Platform/Concurrency/MainRunLoop.hpp>
#include <Platform/Concurrency/ManualClock.hpp>

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace RuvoDesignKit;
using Platform::Concurrency::Duration;

struct RecordingPasteboard final : CopyPasteboard {
    std::optional<std::string> text;
    int clears = 0;
    void clearContents() override {
        ++clears;
        text.reset();
    }
    void setString(std::string_view value) override { text = std::string(value); }
};

TEST(CopyButtonModel, IgnoresClicksDuringTheCopiedSecond) {
    Platform::Concurrency::ManualClock clock;
    Platform::Concurrency::ConcurrentExecutor sleeper("copy-reset", 2);
    auto& main = Platform::Concurrency::MainRunLoop::main();
    int runs = 0;
    std::vector<bool> changes;
    CopyButtonModel model([&] { ++runs; }, clock, sleeper, main);
    model.setOnChange([&] { changes.push_back(model.didCopyText()); });

    model.click();
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(model.didCopyText());
    clock.waitForSleepers(1);

    clock.advance(Duration::milliseconds(500));
    model.click();
    EXPECT_EQ(runs, 1);

    clock.advance(Duration::milliseconds(400));
    main.runUntilIdle();
    EXPECT_TRUE(model.didCopyText());

    clock.advance(Duration::milliseconds(200));
    main.runUntil([&] { return !model.didCopyText(); });
    model.click();
    EXPECT_EQ(runs, 2);
    EXPECT_EQ(changes, (std::vector<bool>{true, false, true}));

    clock.waitForSleepers(1);
    clock.advance(Duration::seconds(std::int64_t{1}));
    main.runUntil([&] { return !model.didCopyText(); });
}

TEST(CopyButtonModel, ResetAfterTheButtonIsGoneIsHarmless) {
    Platform::Concurrency::ManualClock clock;
    Platform::Concurrency::ConcurrentExecutor sleeper("copy-reset", 1);
    auto& main = Platform::Concurrency::MainRunLoop::main();
    {
        CopyButtonModel model([] {}, clock, sleeper, main);
        model.click();
        clock.waitForSleepers(1);
    }
    clock.advance(Duration::seconds(std::int64_t{2}));
    clock.waitForSleeperCount(0);
    main.runUntilIdle();
}

TEST(CopyPasteboard, RawCopyWritesPlainTextAndSkipsEmptyText) {
    RecordingPasteboard pasteboard;
    copyRawToPasteboard("first", pasteboard);
    EXPECT_EQ(pasteboard.text, "first");
    copyRawToPasteboard("", pasteboard);
    EXPECT_EQ(pasteboard.text, "first");
    EXPECT_EQ(pasteboard.clears, 1);

    std::vector<std::string> exported;
    copyToPasteboard("# title", pasteboard, [&](std::string_view text, CopyPasteboard& target) {
        EXPECT_EQ(&target, &pasteboard);
        exported.emplace_back(text);
    });
    EXPECT_EQ(exported, (std::vector<std::string>{"# title"}));
}

} // namespace
