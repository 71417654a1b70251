#include <RuvoDesignKit/Attachments/AttachmentImageGeneration.hpp>
#include <RuvoDesignKit/Attachments/AttachmentThumbnailSize.hpp>

#include <RuvoLoggingCore/Logger.hpp>

#include <Platform/Concurrency/Task.hpp>

#include <gtest/gtest.h>

#include <latch>
#include <mutex>
#include <stdexcept>

namespace RuvoDesignKit {
namespace {

using Platform::Foundation::URL;
using Platform::Views::Size;

TEST(AttachmentThumbnailSize, CoversTheTargetAndNeverEnlargesASmallerPicture) {
    struct Case {
        Size image;
        Size target;
        bool keepAspectRatio;
        Size expected;
    };
    const Case cases[] = {
        {{1000, 500}, {60, 60}, true, {120, 60}},
        {{30, 100}, {60, 60}, true, {60, 200}}, // larger than the target in height only
        {{20, 20}, {60, 60}, true, {20, 20}},
        {{60, 20}, {60, 60}, true, {180, 60}}, // equal width is not strictly smaller
        {{1000, 500}, {80, 40}, false, {80, 40}},
        {{1000, 500}, {0, 0}, false, {0, 0}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(thumbnailSize(c.image, c.target, c.keepAspectRatio), c.expected)
            << c.image.width << "x" << c.image.height << " into " << c.target.width << "x" << c.target.height;
    }
    EXPECT_TRUE(keepsOriginalPicture({0, 0}));
    EXPECT_FALSE(keepsOriginalPicture({0, 1}));
}

TEST(AttachmentThumbnailSize, PDFPagesAreFittedAndCentred) {
    EXPECT_EQ(pdfPagePlacement({600, 800}, {60, 60}), (PDFPagePlacement{0.075, 7.5, 0}));
    EXPECT_EQ(pdfPagePlacement({800, 400}, {60, 60}), (PDFPagePlacement{0.075, 0, 15}));
}

class LineRecorder final : public RuvoLoggingCore::LoggerDestination {
public:
    std::string identifier() const override { return "recorder"; }
    RuvoLoggingCore::LogLevel minimumLogLevel() const override { return RuvoLoggingCore::LogLevel::verbose; }
    void log(std::string_view system, RuvoLoggingCore::LogLevel level, std::string_view message) override {
        const std::lock_guard lock(mutex_);
        lines_.push_back({std::string(system), level, std::string(message)});
    }
    struct Line {
        std::string system;
        RuvoLoggingCore::LogLevel level;
        std::string message;
    };
    std::vector<Line> lines() const {
        const std::lock_guard lock(mutex_);
        return lines_;
    }

private:
    mutable std::mutex mutex_;
    std::vector<Line> lines_;
};

/// Files are named by what they are: "photo.png", "report.pdf", "broken.jpg" (an image that cannot be decoded),
/// "notes.txt"; the icon step answers "icon:<name>" or throws `iconError`.
class FakePort final : public AttachmentImagePort<std::string> {
public:
    bool conformsToImage(const URL& url) const override {
        return url.pathExtension() == "png" || url.pathExtension() == "jpg";
    }
    bool conformsToPDF(const URL& url) const override { return url.pathExtension() == "pdf"; }
    std::expected<std::string, AttachmentGenerationError> firstPDFPage(const URL& url, Size size) const override {
        record("pdf");
        if (url.lastPathComponent() == "empty.pdf") {
            return std::unexpected(AttachmentGenerationError::couldNotGeneratePDFDocument);
        }
        return "page:" + std::to_string(int(size.width));
    }
    std::optional<std::string> imageThumbnail(const URL& url, Size) const override {
        record("image");
        if (cancelWhileDecoding) {
            Platform::Concurrency::TaskContext::current().cancel();
        }
        if (url.lastPathComponent() == "broken.jpg" || url.pathExtension() == "txt") {
            return std::nullopt;
        }
        return "thumb:" + url.lastPathComponent();
    }
    AttachmentIconRepresentation<std::string> icon(const URL& url, Size, double scale) const override {
        record("icon@" + std::to_string(int(scale)));
        if (iconError) {
            std::rethrow_exception(iconError);
        }
        return {"icon:" + url.lastPathComponent(), "icon"};
    }

    std::vector<std::string> calls() const {
        const std::lock_guard lock(mutex_);
        return calls_;
    }

    std::exception_ptr iconError;
    bool cancelWhileDecoding = false;

private:
    void record(std::string call) const {
        const std::lock_guard lock(mutex_);
        calls_.push_back(std::move(call));
    }
    mutable std::mutex mutex_;
    mutable std::vector<std::string> calls_;
};

URL file(const std::string& name) {
    return URL::fileURL("/attachments/" + name);
}

class AttachmentGeneration : public testing::Test {
protected:
    void SetUp() override { RuvoLoggingCore::Logger::bootstrap({recorder}); }
    void TearDown() override { RuvoLoggingCore::Logger::bootstrap({}); }

    std::shared_ptr<LineRecorder> recorder = std::make_shared<LineRecorder>();
    FakePort port;
};

TEST_F(AttachmentGeneration, ChoosesTheDirectPathByHintThenImageThenPDFAndFallsBackToTheIcon) {
    struct Case {
        std::string name;
        AttachmentImageHints hints;
        std::string image;
        AttachmentImageSource source;
        std::vector<std::string> calls;
    };
    const auto thumbnail = AttachmentImageSource::imageThumbnail();
    const auto icon = AttachmentImageSource::quickLook("icon");
    const Case cases[] = {
        {"photo.png", {}, "thumb:photo.png", thumbnail, {"image"}},
        {"report.pdf", {}, "page:60", thumbnail, {"pdf"}},
        // The PDF test inside the direct render comes first: a PDF named an image is still a PDF.
        {"report.pdf", AttachmentImageHints::isImage, "page:60", thumbnail, {"pdf"}},
        {"scan.bin", AttachmentImageHints::isImage, "thumb:scan.bin", thumbnail, {"image"}},
        {"scan.bin", AttachmentImageHints{2}, "icon:scan.bin", icon, {"icon@2"}},
        {"broken.jpg", {}, "icon:broken.jpg", icon, {"image", "icon@2"}},
        {"empty.pdf", {}, "icon:empty.pdf", icon, {"pdf", "icon@2"}},
        {"notes.txt", {}, "icon:notes.txt", icon, {"icon@2"}},
    };
    for (const auto& c : cases) {
        FakePort fresh;
        const auto output = generateAttachmentThumbnail(fresh, file(c.name), c.hints, {60, 60}, 2);
        EXPECT_EQ(output.image, c.image) << c.name;
        EXPECT_EQ(output.source, c.source) << c.name;
        EXPECT_EQ(fresh.calls(), c.calls) << c.name;
    }
    EXPECT_TRUE(recorder->lines().empty()) << "direct-render failures are silent";
}

TEST_F(AttachmentGeneration, AnIconFailureIsLoggedOnceAndHandedOnUnchanged) {
    port.iconError = std::make_exception_ptr(AttachmentThumbnailError(AttachmentThumbnailError::posixDomain, 2));
    try {
        (void)generateAttachmentThumbnail(port, file("missing.txt"), {}, {60, 60}, 1);
        FAIL() << "no error";
    } catch (const AttachmentThumbnailError& error) {
        EXPECT_EQ(error.domain(), "POSIX");
        EXPECT_EQ(error.code(), 2);
    }
    const auto lines = recorder->lines();
    ASSERT_EQ(lines.size(), 1U);
    EXPECT_EQ(lines[0].message, "Thumbnail failed: POSIX 2");
    EXPECT_EQ(lines[0].level, RuvoLoggingCore::LogLevel::error);
    EXPECT_TRUE(lines[0].system.ends_with(".attachment-image-generator")) << lines[0].system;

    port.iconError = std::make_exception_ptr(std::runtime_error("odd"));
    EXPECT_THROW((void)generateAttachmentThumbnail(port, file("notes.txt"), {}, {60, 60}, 1), std::runtime_error);
    ASSERT_EQ(recorder->lines().size(), 2U);
    EXPECT_EQ(recorder->lines()[1].message, "Thumbnail failed: std::runtime_error 0");
}

TEST_F(AttachmentGeneration, CancellationsEndWithCancellationErrorAndAreNeverLogged) {
    using Platform::Concurrency::CancellationError;
    port.iconError = std::make_exception_ptr(CancellationError());
    EXPECT_THROW((void)generateAttachmentThumbnail(port, file("notes.txt"), {}, {60, 60}, 1), CancellationError);

    FakePort between;
    between.cancelWhileDecoding = true;
    Platform::Concurrency::Task<void> midway([&] {
        EXPECT_THROW((void)generateAttachmentThumbnail(between, file("broken.jpg"), {}, {60, 60}, 1),
                     CancellationError);
    });
    midway.value();
    EXPECT_EQ(between.calls(), std::vector<std::string>{"image"}) << "the icon step is never reached";

    FakePort before;
    std::latch cancelled(1);
    Platform::Concurrency::Task<void> early([&] {
        cancelled.wait();
        EXPECT_THROW((void)generateAttachmentThumbnail(before, file("photo.png"), {}, {60, 60}, 1), CancellationError);
    });
    early.cancel();
    cancelled.count_down();
    early.value();
    EXPECT_TRUE(before.calls().empty());
    EXPECT_TRUE(recorder->lines().empty());
}

} // namespace
} // namespace RuvoDesignKit
