#include <RuvoFoundationExtensions/FileNameRepair.hpp>

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

using RuvoFoundationExtensions::resolvingExistingFileWhitespace;

namespace {

class FileNameRepair : public testing::Test {
protected:
    FileNameRepair() {
        std::string pattern = (std::filesystem::temp_directory_path() / "file-name-repair-XXXXXX").string();
        folder_ = ::mkdtemp(pattern.data());
    }
    ~FileNameRepair() override { std::filesystem::remove_all(folder_); }
    std::filesystem::path touch(const std::string& name) const {
        std::ofstream(folder_ / name) << "x";
        return folder_ / name;
    }
    std::filesystem::path folder_;
};

TEST_F(FileNameRepair, FindsTheFileWhoseNameDiffersOnlyInItsSpaces) {
    const auto onDisk = touch("Screenshot 2024-05-01 at 10.24.13\u202FPM.png");
    touch("Screenshot 2024-05-01 at 10.24.13 AM.png");
    EXPECT_EQ(resolvingExistingFileWhitespace(folder_ / "Screenshot 2024-05-01 at 10.24.13 PM.png"), onDisk);
    // Compatibility forms other than spaces fold too.
    const auto ligature = touch("\uFB01le.txt");
    EXPECT_EQ(resolvingExistingFileWhitespace(folder_ / "file.txt"), ligature);
}

TEST_F(FileNameRepair, ReturnsThePathUnchangedWhenNothingNeedsRepairOrNothingMatches) {
    const auto existing = touch("a\u202Fb.txt");
    std::filesystem::create_directory(folder_ / "sub folder");
    touch("other.txt");
    const std::filesystem::path cases[] = {
        existing,
        folder_ / "sub folder",
        folder_ / "no such file.txt",
        folder_ / "missing folder" / "a b.txt",
        folder_ / "other.txt" / "a b.txt",
    };
    for (const auto& path : cases) {
        SCOPED_TRACE(path);
        EXPECT_EQ(resolvingExistingFileWhitespace(path), path);
    }
}

TEST_F(FileNameRepair, ComparesTheRequestedNameAfterNormalisationToo) {
    const auto plain = touch("a b.txt");
    EXPECT_EQ(resolvingExistingFileWhitespace(folder_ / "a\u00A0b.txt"), plain);
    EXPECT_EQ(resolvingExistingFileWhitespace(folder_ / "a\u00A0b.txt/"), plain);
}

} // namespace
