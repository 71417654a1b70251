#include <RuvoDesignKit/Attachments/Widgets/AttachmentImageGenerator.hpp>
#include <RuvoDesignKit/Attachments/Widgets/AttachmentImageRendering.hpp>
#include <RuvoDesignKit/Attachments/Widgets/IconThemeLookup.hpp>
#include <RuvoDesignKit/Attachments/Widgets/QLThumbnailGeneratorActor.hpp>

#include <RuvoLoggingCore/Logger.hpp>

#include <Platform/Concurrency/SerialExecutor.hpp>
#include <Platform/Concurrency/Task.hpp>

#include <gtest/gtest.h>

#include <QPainter>
#include <QPdfWriter>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <latch>
#include <mutex>

namespace RuvoDesignKit {
namespace {

using Platform::Foundation::URL;

class Lines final : public RuvoLoggingCore::LoggerDestination {
public:
    std::string identifier() const override { return "lines"; }
    RuvoLoggingCore::LogLevel minimumLogLevel() const override { return RuvoLoggingCore::LogLevel::verbose; }
    void log(std::string_view, RuvoLoggingCore::LogLevel, std::string_view message) override {
        const std::lock_guard lock(mutex_);
        lines_.emplace_back(message);
    }
    std::vector<std::string> lines() const {
        const std::lock_guard lock(mutex_);
        return lines_;
    }

private:
    mutable std::mutex mutex_;
    std::vector<std::string> lines_;
};

class Fixtures : public testing::Test {
protected:
    void SetUp() override {
        folder =
            std::filesystem::temp_directory_path() / ("attachment-rendering-" + std::to_string(::getpid()) + "-" +
                                                      testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(folder);
        RuvoLoggingCore::Logger::bootstrap({lines});
    }
    void TearDown() override {
        RuvoLoggingCore::Logger::bootstrap({});
        std::filesystem::remove_all(folder);
    }

    URL image(const std::string& name, QSize size, const char* format) {
        QImage picture(size, QImage::Format_RGB32);
        picture.fill(QColor(200, 40, 40));
        const auto path = folder / name;
        EXPECT_TRUE(picture.save(QString::fromStdString(path.string()), format));
        return URL::fileURL(path);
    }
    URL bytes(const std::string& name, const std::string& contents) {
        const auto path = folder / name;
        std::ofstream(path, std::ios::binary) << contents;
        return URL::fileURL(path);
    }
    /// One black page of 600 × 800 points.
    URL blackPDF() {
        const auto path = folder / "page.pdf";
        QPdfWriter writer(QString::fromStdString(path.string()));
        writer.setResolution(72);
        writer.setPageSize(QPageSize(QSizeF(600, 800), QPageSize::Point));
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        QPainter painter(&writer);
        painter.fillRect(QRect(0, 0, 600, 800), Qt::black);
        painter.end();
        return URL::fileURL(path);
    }

    std::filesystem::path folder;
    std::shared_ptr<Lines> lines = std::make_shared<Lines>();
    std::shared_ptr<Platform::Concurrency::SerialExecutor> executor =
        std::make_shared<Platform::Concurrency::SerialExecutor>("test-icons");
    QLThumbnailGeneratorActor actor{IconThemeLookup::shared(), executor};
    AttachmentImageGenerator generator{actor, [] { return 2.0; }};
};

TEST(AttachmentImageThumbnail, RedrawsAtTheSizeRuleAndKeepsTheHandleForAnEmptySize) {
    struct Case {
        QSize image;
        QSize expected;
    };
    for (const auto& c : {Case{{1000, 500}, {120, 60}}, Case{{30, 100}, {60, 200}}, Case{{20, 20}, {20, 20}}}) {
        QImage picture(c.image, QImage::Format_ARGB32);
        picture.fill(Qt::blue);
        const QImage result = thumbnail(picture, {60, 60}, true);
        EXPECT_EQ(result.size(), c.expected);
        EXPECT_EQ(result.devicePixelRatio(), 1.0);
    }
    QImage picture(40, 30, QImage::Format_ARGB32);
    picture.fill(Qt::red);
    EXPECT_EQ(thumbnail(picture, {0, 0}, false).cacheKey(), picture.cacheKey());
}

TEST_F(Fixtures, TheFirstPDFPageIsFittedOnWhiteAtTheScreenScale) {
    const auto pdf = blackPDF();
    for (const auto hints : {AttachmentImageHints{}, AttachmentImageHints::isImage}) {
        const auto output = generator.generateThumbnail(pdf, hints, {60, 60}, 1);
        EXPECT_EQ(output.source, AttachmentImageSource::imageThumbnail());
        const QImage& page = output.image;
        ASSERT_EQ(page.size(), QSize(120, 120));
        EXPECT_EQ(page.devicePixelRatio(), 2.0);
        EXPECT_EQ(page.deviceIndependentSize(), QSizeF(60, 60));
        for (int x = 0; x < 120; ++x) {
            const bool black = x >= 15 && x <= 104;
            EXPECT_EQ(page.pixelColor(x, 60), black ? QColor(Qt::black) : QColor(Qt::white)) << "column " << x;
        }
    }
}

TEST_F(Fixtures, PDFPixelSizesThatCannotBeMadeGiveNoPicture) {
    const auto pdf = blackPDF();
    EXPECT_EQ(firstPDFPageThumbnail(pdf.filePath(), {20000, 60}, 1).error(),
              AttachmentGenerationError::couldNotCreatePDFThumbnail);
    EXPECT_EQ(firstPDFPageThumbnail(pdf.filePath(), {60, 60}, std::numeric_limits<double>::infinity()).error(),
              AttachmentGenerationError::couldNotCreatePDFThumbnail);
    EXPECT_EQ(firstPDFPageThumbnail(bytes("fake.pdf", "%PDF-1.4 nothing").filePath(), {60, 60}, 2).error(),
              AttachmentGenerationError::couldNotGeneratePDFDocument);
}

TEST_F(Fixtures, ImagesAreDecodedAndEverythingElseGetsItsTypesIcon) {
    for (const auto& fixture : {image("wide.png", {1000, 500}, "PNG"), image("photo.jpg", {300, 400}, "JPEG")}) {
        const auto output = generator.generateThumbnail(fixture, {}, {60, 60}, 2);
        EXPECT_EQ(output.source, AttachmentImageSource::imageThumbnail());
        EXPECT_EQ(output.image.height() == 60 || output.image.width() == 60, true);
    }
    const auto corrupt = bytes("broken.jpg", std::string("\xFF\xD8\xFF\xE0", 4) + std::string(64, '\x13'));
    const auto text = bytes("notes.txt", "plain words\n");
    for (const auto& fixture : {corrupt, text}) {
        const auto output = generator.generateThumbnail(fixture, {}, {60, 60}, 2);
        EXPECT_EQ(output.source, AttachmentImageSource::quickLook("icon")) << fixture.path();
        EXPECT_GE(output.image.width(), 120) << "at least size × scale pixels";
    }
    EXPECT_TRUE(lines->lines().empty());
}

TEST_F(Fixtures, AMissingFileLogsOnceAndHandsOnThePOSIXError) {
    try {
        (void)generator.generateThumbnail(URL::fileURL(folder / "nowhere.png"), {}, {60, 60}, 2);
        FAIL() << "no error";
    } catch (const AttachmentThumbnailError& error) {
        EXPECT_EQ(error.domain(), "POSIX");
        EXPECT_EQ(error.code(), ENOENT);
    }
    EXPECT_EQ(lines->lines(), std::vector<std::string>{"Thumbnail failed: POSIX 2"});
}

TEST_F(Fixtures, CancellingWhileTheIconStepWaitsEndsWithCancellationError) {
    // The blocking job may wake after this test has ended: it keeps its latches alive itself.
    auto release = std::make_shared<std::latch>(1);
    auto blocked = std::make_shared<std::latch>(1);
    executor->enqueue([release, blocked] {
        blocked->count_down();
        release->wait();
    });
    blocked->wait();
    const auto text = bytes("notes.txt", "words");
    Platform::Concurrency::Task<void> task([&] {
        EXPECT_THROW((void)generator.generateThumbnail(text, {}, {60, 60}, 2),
                     Platform::Concurrency::CancellationError);
    });
    task.cancel();
    task.value();
    release->count_down();
    EXPECT_TRUE(lines->lines().empty());
}

TEST(IconThemeLookupFolders, SizesComeFromFolderNames) {
    struct Case {
        const char* name;
        std::optional<int> pixels;
    };
    const Case cases[] = {{"48x48", 48}, {"24x24@2", 48}, {"scalable", 0},     {"scalable-up-to-32", 0},
                          {"48x32", {}}, {"x48", {}},     {"48x48@", {}},      {"-1x-1", {}},
                          {"+4x+4", {}}, {"cursors", {}}, {"99999x99999", {}}, {"16x16@99", {}}};
    for (const auto& c : cases) {
        EXPECT_EQ(IconThemeLookup::folderPixelSize(c.name), c.pixels) << c.name;
    }
}

TEST_F(Fixtures, ThemedIconsTakeTheSmallestSizeOfAtLeastTheWantedPixels) {
    for (const int size : {16, 48, 128}) {
        const auto dir = folder / "icons" / "hicolor" / (std::to_string(size) + "x" + std::to_string(size)) / "apps";
        std::filesystem::create_directories(dir);
        QImage icon(size, size, QImage::Format_ARGB32);
        icon.fill(Qt::green);
        ASSERT_TRUE(icon.save(QString::fromStdString((dir / "tool.png").string()), "PNG"));
    }
    std::filesystem::create_directories(folder / "icons" / "hicolor" / "256x256" / "apps");
    std::ofstream(folder / "icons" / "hicolor" / "256x256" / "apps" / "tool.png") << "truncated";
    const IconThemeLookup lookup({folder / "icons"});
    EXPECT_EQ(lookup.image("tool", 20)->width(), 48);
    EXPECT_EQ(lookup.image("tool", 48)->width(), 48);
    EXPECT_EQ(lookup.image("tool", 200)->width(), 128) << "a file that does not decode is passed over";
    const std::vector<std::string> names{"missing", "tool"};
    EXPECT_EQ(lookup.image(names, 16)->width(), 16);
    EXPECT_FALSE(lookup.image("missing", 16));
}

} // namespace
} // namespace RuvoDesignKit
