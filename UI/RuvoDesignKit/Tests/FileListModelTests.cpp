#include <RuvoDesignKit/Files/FileListModel.hpp>

#include <Platform/Concurrency/MainRunLoop.hpp>

#include <gtest/gtest.h>

namespace RuvoDesignKit {
namespace {

using Platform::Foundation::URL;

TEST(FileListModel, ClicksFocusThenPreviewAndLosingFocusClears) {
    auto& loop = Platform::Concurrency::MainRunLoop::main();
    const std::vector<URL> urls{URL::fileURL("/files/a.txt"), URL::fileURL("/files/b.txt"),
                                URL::fileURL("/files/c.txt")};
    FileListModel model(urls, std::nullopt);
    struct Step {
        const char* what;
        std::function<void()> act;
        bool focused;
        std::optional<URL> previewedBeforeTurn;
        std::optional<URL> previewedAfterTurn;
    };
    const Step steps[] = {
        {"click row 2", [&] { model.rowClicked(urls[1]); }, true, std::nullopt, urls[1]},
        {"click row 3 while previewing", [&] { model.rowClicked(urls[2]); }, true, urls[1], urls[2]},
        {"focus lost", [&] { model.setFocused(false); }, false, std::nullopt, std::nullopt},
        {"focus regained", [&] { model.setFocused(true); }, true, std::nullopt, std::nullopt},
        {"the preview steps", [&] { model.previewChanged(urls[0]); }, true, urls[0], urls[0]},
        {"the preview closes", [&] { model.previewChanged(std::nullopt); }, true, std::nullopt, std::nullopt},
    };
    for (const auto& step : steps) {
        step.act();
        EXPECT_EQ(model.isFocused.get(), step.focused) << step.what;
        EXPECT_EQ(model.previewedURL.get(), step.previewedBeforeTurn) << step.what << ", before the turn";
        loop.runUntilIdle();
        EXPECT_EQ(model.previewedURL.get(), step.previewedAfterTurn) << step.what << ", after the turn";
    }
}

TEST(FileListModel, RowsAreKeyedByURLAndAGoneListPreviewsNothing) {
    const auto a = URL::fileURL("/files/a.txt");
    const auto b = URL::fileURL("/files/b.txt");
    auto model = std::make_unique<FileListModel>(std::vector<URL>{a, b, a}, b);
    EXPECT_EQ(model->urls(), (std::vector<URL>{a, b}));
    EXPECT_EQ(model->previewedURL.get(), b);
    model->rowClicked(a);
    model.reset();
    EXPECT_GE(Platform::Concurrency::MainRunLoop::main().runUntilIdle(), 1U);
}

} // namespace
} // namespace RuvoDesignKit
