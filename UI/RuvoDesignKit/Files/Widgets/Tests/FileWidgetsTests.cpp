#include <RuvoDesignKit/Attachments/AttachmentWorkspace.hpp>
#include <RuvoDesignKit/Attachments/Widgets/AttachmentThumbnailLoader.hpp>
#include <RuvoDesignKit/Attachments/Widgets/FileAttachmentView.hpp>
#include <RuvoDesignKit/Files/FilePreviewPresenting.hpp>
#include <RuvoDesignKit/Files/Widgets/FileListView.hpp>
#include <RuvoDesignKit/Files/Widgets/FilePreviewWindow.hpp>
#include <RuvoDesignKit/Files/Widgets/SummaryCard.hpp>
#include <RuvoDesignKit/Icons/Widgets/AppIconActionableView.hpp>

#include <Platform/Links/Testing/RecordingWorkspace.hpp>
#include <Platform/Views/Widgets/Testing/OffscreenApplication.hpp>
#include <Platform/Views/Widgets/WidgetEnvironment.hpp>

#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace RuvoDesignKit {
namespace {

using Platform::Foundation::URL;
using Platform::Views::OffscreenApplication;

class RecordingPresenter final : public FilePreviewPresenting {
public:
    void present(const URL& url, const std::vector<URL>& urls, Changed changed) override {
        presented.emplace_back(url, urls);
        this->changed = std::move(changed);
    }
    void dismiss() override { ++dismissals; }

    std::vector<std::pair<URL, std::vector<URL>>> presented;
    int dismissals = 0;
    Changed changed;
};

class FileViews : public testing::Test {
protected:
    void SetUp() override {
        folder =
            std::filesystem::temp_directory_path() / ("file-views-" + std::to_string(::getpid()) + "-" +
                                                      testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(folder);
        window.setGeometry(0, 0, 420, 500);
        new QVBoxLayout(&window);
        Platform::Views::setEnvironmentValue<std::shared_ptr<Platform::Links::Workspace>>(window, workspace, desktop);
    }
    void TearDown() override {
        AttachmentThumbnailLoader::waitUntilIdle();
        std::filesystem::remove_all(folder);
    }

    std::vector<URL> files(int count) {
        std::vector<URL> urls;
        for (int i = 0; i < count; ++i) {
            const auto path = folder / ("file" + std::to_string(i) + ".txt");
            std::ofstream(path) << "text";
            urls.push_back(URL::fileURL(path));
        }
        return urls;
    }
    template <typename View> View& place(View* view) {
        window.layout()->addWidget(view);
        OffscreenApplication::show(window);
        return *view;
    }

    std::filesystem::path folder;
    std::shared_ptr<Platform::Links::Testing::RecordingWorkspace> desktop =
        std::make_shared<Platform::Links::Testing::RecordingWorkspace>();
    std::shared_ptr<RecordingPresenter> presenter = std::make_shared<RecordingPresenter>();
    QWidget window;
};

TEST_F(FileViews, OneFileIsOneTileWithItsFolderAndNoLink) {
    auto& card = place(new SummaryCard(files(1), presenter));
    EXPECT_FALSE(card.showOpenInDirectoryLink());
    EXPECT_EQ(card.linkButton(), nullptr);
    EXPECT_EQ(card.list(), nullptr);
    ASSERT_NE(card.tile(), nullptr);
    EXPECT_NE(card.tile()->folderButton(), nullptr);
    EXPECT_EQ(card.tile()->thumbnailButton()->size(), QSize(60, 60));
}

TEST_F(FileViews, SeveralFilesShowTheLinkOverTheListAndTheLinkRevealsThemAll) {
    const auto urls = files(2);
    auto& card = place(new SummaryCard(urls, presenter));
    ASSERT_TRUE(card.showOpenInDirectoryLink());
    ASSERT_NE(card.linkButton(), nullptr);
    ASSERT_NE(card.list(), nullptr);
    EXPECT_EQ(card.tile(), nullptr);
    ASSERT_EQ(card.list()->rows().size(), 2U);
    EXPECT_LT(card.linkButton()->geometry().bottom(), card.list()->geometry().top());
    EXPECT_EQ(card.list()->tile(0)->folderButton(), nullptr) << "list tiles leave the folder out";
    EXPECT_EQ(card.list()->rows()[1]->y() - card.list()->rows()[0]->geometry().bottom() - 1, 10);
    ASSERT_NE(card.linkRow()->titleLabel(), nullptr);
    EXPECT_TRUE(card.linkRow()->titleLabel()->text().contains("Show in Finder"));
    EXPECT_EQ(card.linkRow()->icon()->size(), QSize(20, 20));
    OffscreenApplication::click(*card.linkButton());
    EXPECT_EQ(desktop->revealedSelections(), std::vector<std::vector<URL>>{urls});
}

TEST_F(FileViews, NoFileShowsTheLinkAndAnEmptyList) {
    auto& card = place(new SummaryCard({}, presenter));
    EXPECT_TRUE(card.showOpenInDirectoryLink());
    ASSERT_NE(card.list(), nullptr);
    EXPECT_TRUE(card.list()->rows().empty());
}

TEST_F(FileViews, ARowClickPreviewsWithinTheListAndLosingFocusCloses) {
    const auto urls = files(3);
    auto* outside = new QLineEdit;
    window.layout()->addWidget(outside);
    auto& list = place(new FileListView({urls[0], urls[1], urls[2], urls[1]}, std::nullopt, presenter));
    ASSERT_EQ(list.rows().size(), 3U) << "a repeated URL keeps its first row";
    OffscreenApplication::click(*list.rows()[1]);
    OffscreenApplication::drain();
    ASSERT_EQ(presenter->presented.size(), 1U);
    EXPECT_EQ(presenter->presented[0].first, urls[1]);
    EXPECT_EQ(presenter->presented[0].second, urls);
    EXPECT_TRUE(list.model().isFocused.get());

    OffscreenApplication::click(*list.rows()[2]);
    OffscreenApplication::drain();
    ASSERT_EQ(presenter->presented.size(), 2U);
    EXPECT_EQ(presenter->presented[1].first, urls[2]);

    presenter->changed(urls[0]); // the user steps in the preview
    OffscreenApplication::drain();
    EXPECT_EQ(list.model().previewedURL.get(), urls[0]);
    EXPECT_EQ(presenter->presented.size(), 2U) << "a step is not presented again";

    outside->setFocus();
    OffscreenApplication::drain();
    EXPECT_FALSE(list.model().isFocused.get());
    EXPECT_EQ(list.model().previewedURL.get(), std::nullopt);
    EXPECT_EQ(presenter->dismissals, 1);
    list.rows()[0]->setFocus();
    OffscreenApplication::drain();
    EXPECT_EQ(presenter->presented.size(), 2U) << "focus coming back does not reopen it";
}

TEST_F(FileViews, ThePreviewWindowStepsAndReportsItsClosing) {
    const auto urls = files(3);
    FilePreviewWindow preview;
    std::vector<std::optional<URL>> changes;
    preview.present(urls[1], urls, [&](std::optional<URL> url) { changes.push_back(std::move(url)); });
    OffscreenApplication::show(preview);
    EXPECT_EQ(preview.nameLabel()->text(), "file1.txt");
    OffscreenApplication::click(*preview.nextButton());
    EXPECT_EQ(preview.nameLabel()->text(), "file2.txt");
    EXPECT_FALSE(preview.nextButton()->isEnabled());
    OffscreenApplication::keyClick(preview, Qt::Key_Left);
    EXPECT_EQ(preview.currentURL(), urls[1]);
    OffscreenApplication::keyClick(preview, Qt::Key_Escape);
    EXPECT_FALSE(preview.isVisible());
    EXPECT_EQ(changes, (std::vector<std::optional<URL>>{urls[2], urls[1], std::nullopt}));

    preview.present(urls[0], urls, [&](std::optional<URL> url) { changes.push_back(std::move(url)); });
    preview.dismiss();
    EXPECT_EQ(changes.size(), 3U) << "a dismissal is not reported back";
}

} // namespace
} // namespace RuvoDesignKit
