/*
 * Runs the image viewing tool on real files written through libvips and checks the block it
 * returns, the PNG it caches and the failures it reports. Each test works in its own folder, which
 * serves as working directory and, through a subfolder, as the data directory. That directory is
 * process-wide state, so the fixture saves it, redirects it before each test and restores it
 * afterwards. Helpers unpack an outcome into its image block and count the files in the cache.
 */
#include "ToolTestSupport.hpp"

#include <RuvoHarness/Engine/Paths.hpp>
#include <RuvoHarness/Tools/ImageResizer.hpp>
#include <RuvoHarness/Tools/ToolArgumentError.hpp>
#include <RuvoHarness/Tools/ViewImageTool.hpp>

#include <gtest/gtest.h>

#include <vips/vips.h>

#include <filesystem>
#include <regex>

namespace RuvoHarness {
namespace {

using namespace Testing;
namespace fs = std::filesystem;

/// A black image of the given size, with integer metadata set on it, saved by its file name's format.
void writeImage(const std::string& path, int width, int height,
                std::vector<std::pair<const char*, int>> metadata = {}) {
    (void)VIPS_INIT("RuvoHarnessTests");
    VipsImage* black = nullptr;
    ASSERT_EQ(vips_black(&black, width, height, "bands", 3, nullptr), 0);
    VipsImage* image = nullptr;
    ASSERT_EQ(vips_cast_uchar(black, &image, nullptr), 0);
    // The cast image holds its own reference to its input, so this one can be released before the
    // pixels are computed.
    g_object_unref(black);
    for (const auto& [name, value] : metadata) {
        vips_image_set_int(image, name, value);
    }
    ASSERT_EQ(vips_image_write_to_file(image, path.c_str(), nullptr), 0) << vips_error_buffer();
    g_object_unref(image);
}

class ViewImageToolTests : public testing::Test {
protected:
    void SetUp() override {
#if defined(__SANITIZE_THREAD__)
        // libvips, GLib and the codecs are not built with ThreadSanitizer and hand work between their threads
        // through futexes it cannot see; the tool itself shares nothing between calls. These run under ASan.
        GTEST_SKIP() << "decoding happens on uninstrumented libvips threads";
#endif
        // Saved before it is replaced, and the relative paths passed to view() depend on the
        // working directory set here.
        previousDataDir = Paths::dataDir();
        Paths::setDataDir(Platform::Foundation::URL::fileURL(folder.path() / "data", true));
        parts.cwd = folder.path();
    }
    void TearDown() override {
        Paths::setDataDir(previousDataDir);
    }

    ToolOutcome view(const std::string& path) const {
        return tool.execute({{"path", path}}, parts.context());
    }
    fs::path attachments() const {
        return folder.path() / "data" / "cache" / "attachments" / "session-1";
    }
    // The folder may not exist before the first image is cached, and iterating a missing folder
    // would throw, so that case counts as zero.
    std::size_t cachedCount() const {
        std::error_code error;
        return fs::exists(attachments(), error)
                   ? static_cast<std::size_t>(std::distance(fs::directory_iterator(attachments()), {}))
                   : 0;
    }

    WorkFolder folder;
    ContextParts parts;
    ViewImageTool tool;
    // Initialised here as well because TearDown runs even when SetUp skips early; it then restores
    // the directory that was already in place.
    Platform::Foundation::URL previousDataDir = Paths::dataDir();
};

// The result refers into the outcome, which must outlive it. Calls on a temporary outcome copy the
// path out within the same statement.
const BinaryReferenceBlock& imageOf(const ToolOutcome& outcome) {
    EXPECT_EQ(outcome.status, ToolOutcome::Status::success()) << outcome.content();
    return *outcome.blocks.at(0).ifImage();
}

TEST_F(ViewImageToolTests, ImagesAreCachedAsPNGScaledDownOnlyAndUpright) {
    struct Case {
        std::string file;
        int width, height;
        std::vector<std::pair<const char*, int>> metadata;
        PixelDimensions expected;
    };
    // The photo shrinks by the factor 0.392, so 4000 x 3000 becomes 1568 x 1176. Orientation 6
    // swaps the sides, the GIF's 60 rows are two frames of 30 of which one is kept, and the small
    // image is not enlarged.
    const std::vector<Case> cases{
        {"photo.jpg", 4000, 3000, {}, {1568, 1176}},
        {"sideways.jpg", 400, 300, {{"orientation", 6}}, {300, 400}},
        {"animated.gif", 40, 60, {{"page-height", 30}}, {40, 30}},
        {"small.png", 800, 600, {}, {800, 600}},
    };
    const std::regex cachedName("[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}\\.png");
    for (const auto& c : cases) {
        writeImage(folder / c.file, c.width, c.height, c.metadata);
        const ToolOutcome outcome = view(c.file);
        const BinaryReferenceBlock& image = imageOf(outcome);
        EXPECT_EQ(image.mimeType, "image/png");
        EXPECT_EQ(image.imageMetadata, ImageMetadata{c.expected}) << c.file;
        const fs::path cached = image.ref.url().filePath();
        EXPECT_EQ(cached.parent_path(), attachments());
        EXPECT_TRUE(std::regex_match(cached.filename().string(), cachedName)) << cached;
        // Decoded again, the file is a PNG of the reported size.
        EXPECT_STREQ(vips_foreign_find_load(cached.c_str()), "VipsForeignLoadPngFile");
        // Reads the size back from the cached file, so the reported metadata cannot pass by merely
        // agreeing with itself.
        EXPECT_EQ(ImageResizer::pixelDimensions(image.ref.url()), c.expected) << c.file;
    }
    EXPECT_EQ(cachedCount(), cases.size());
}

TEST_F(ViewImageToolTests, ViewingTheSameImageTwiceWritesTwoFilesAndViewingACachedFileWritesNone) {
    writeImage(folder / "small.png", 80, 60);
    const fs::path first = imageOf(view("small.png")).ref.url().filePath();
    const fs::path second = imageOf(view("small.png")).ref.url().filePath();
    EXPECT_NE(first, second);
    EXPECT_EQ(cachedCount(), 2U);

    // Passes the absolute path of a file already in the cache, which must come back as the same
    // reference with its size and no new copy.
    const ToolOutcome again = view(first.string());
    EXPECT_EQ(imageOf(again).ref.url().filePath(), first);
    EXPECT_EQ(imageOf(again).imageMetadata, (ImageMetadata{{80, 60}}));
    EXPECT_EQ(cachedCount(), 2U);
}

TEST_F(ViewImageToolTests, FailuresNameTheFileAndOnlyACacheFailureIsRecoverable) {
    folder.write("notes.txt", "just words\n");
    struct Case {
        std::string path;
        ToolResultFailure expected;
    };
    // The not-found message gives the full path, the validation message the path as the caller
    // wrote it.
    const std::vector<Case> cases{
        {"missing.png",
         ToolResultFailure(ToolResultFailure::Kind::notFound, "Image not found: " + (folder / "missing.png"), false)},
        {"notes.txt", ToolResultFailure(ToolResultFailure::Kind::validationFailure,
                                        "Can't view notes.txt as an image: The file is not a readable image.", false)},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(failureOf(view(c.path)), c.expected) << c.path;
    }

    writeImage(folder / "small.png", 8, 6);
    folder.write("blocker", "a file where a folder should be");
    // A regular file stands where the data directory should be, so no folder can be created below
    // it. The image itself is readable, which leaves caching as the step that fails.
    Paths::setDataDir(Platform::Foundation::URL::fileURL(folder.path() / "blocker", true));
    const ToolResultFailure failure = failureOf(view("small.png"));
    EXPECT_EQ(failure.kind(), ToolResultFailure::Kind::internalError);
    EXPECT_TRUE(failure.recoverable());
    // Just the prefix is compared, because the rest describes the underlying error.
    EXPECT_TRUE(failure.message().starts_with("Failed to cache image: ")) << failure.message();

    // A missing path argument is thrown as an exception, not returned as a failed outcome.
    EXPECT_THROW((void)tool.execute({}, parts.context()), ToolArgumentError);
    EXPECT_TRUE(tool.isReadOnly({}));
}

} // namespace
} // namespace RuvoHarness
