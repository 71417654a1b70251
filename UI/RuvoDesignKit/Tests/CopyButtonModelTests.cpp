#include <RuvoDesignKit/Buttons/CopyButtonModel.hpp>
#include <RuvoDesignKit/Markdown/MarkdownCopyExporter.hpp>

#include <Platform/Concurrency/ConcurrentExecutor.hpp>
#include <Platform/Concurrency/Duration.hpp>
#include <Platform/Concurrency/MainRunLoop.hpp>
#include <Platform/Concurrency/ManualClock.hpp>
#include <Platform/Pasteboard/Testing/RecordingPasteboard.hpp>

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace RuvoDesignKit;
using Platform::Concurrency::Duration;

using Platform::Pasteboard::PasteboardType;
using Platform::Pasteboard::RecordingPasteboard;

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
    pasteboard.declareTypes({PasteboardType::html()}, nullptr);
    pasteboard.clearEvents();
    copyRawToPasteboard("", pasteboard);
    EXPECT_TRUE(pasteboard.events().empty());
    copyRawToPasteboard("**first**", pasteboard);
    const std::vector<RecordingPasteboard::Event> expected = {
        RecordingPasteboard::Clear{},
        RecordingPasteboard::Write{PasteboardType::string(), Platform::Foundation::Data::fromString("**first**")},
    };
    EXPECT_EQ(pasteboard.events(), expected);
    EXPECT_EQ(pasteboard.types(), std::vector<PasteboardType>{PasteboardType::string()});
}

TEST(CopyPasteboard, CopyWritesTheMarkdownExport) {
    RecordingPasteboard pasteboard;
    copyToPasteboard("", pasteboard);
    EXPECT_TRUE(pasteboard.events().empty());

    copyToPasteboard("# title", pasteboard);
    const auto flavors = MarkdownCopyExporter::flavors("# title");
    ASSERT_TRUE(flavors);
    RecordingPasteboard exported;
    MarkdownCopyExporter::write(flavors->representations, flavors->plainText, exported);
    EXPECT_EQ(pasteboard.events(), exported.events());
    EXPECT_EQ(pasteboard.types(),
              (std::vector<PasteboardType>{PasteboardType::html(), PasteboardType::rtf(), PasteboardType::string()}));
    EXPECT_EQ(pasteboard.string(), "# title");
}

} // namespace
