#include <Platform/Foundation/PrivateFolder.hpp>

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include <stdlib.h>
#include <sys/stat.h>

namespace {

namespace fs = std::filesystem;
using Platform::Foundation::makePrivateFile;
using Platform::Foundation::makePrivateFolders;

/// The mode of `path` (a link itself, not followed) as octal text, or "missing".
std::string mode(const fs::path& path) {
    struct stat status {};
    if (::lstat(path.c_str(), &status) != 0) {
        return "missing";
    }
    char text[8];
    std::snprintf(text, sizeof text, "%03o", static_cast<unsigned>(status.st_mode & 07777));
    return text;
}

class PrivateFolderTest : public testing::Test {
protected:
    PrivateFolderTest() {
        std::string pattern = (fs::temp_directory_path() / "private-XXXXXX").string();
        folder_ = ::mkdtemp(pattern.data());
    }
    ~PrivateFolderTest() override { fs::remove_all(folder_); }

    /// Runs `make` under the umask `mask`.
    template <typename Make> static void under(mode_t mask, Make make) {
        const mode_t saved = ::umask(mask);
        make();
        ::umask(saved);
    }

    fs::path folder_;
};

TEST_F(PrivateFolderTest, TheFoldersMadeAreTheUsersAloneWhateverTheUmaskAndThoseThereAreLeft) {
    const auto home = folder_ / "home";
    fs::create_directory(home);
    ASSERT_EQ(::chmod(home.c_str(), 0755), 0);
    // A shared group's umask, which would make them 0775; and one that would take the user's own bits too.
    for (const mode_t mask : {mode_t{002}, mode_t{0277}}) {
        SCOPED_TRACE(mask);
        const auto top = home / ("umask-" + std::to_string(mask));
        const auto data = top / ".local" / "share" / "RuvoChat";
        under(mask, [&] { makePrivateFolders(data / ""); });
        for (const auto& made : {top, top / ".local", top / ".local" / "share", data}) {
            EXPECT_EQ(mode(made), "700") << made;
        }
    }
    EXPECT_EQ(mode(home), "755");
    // A name taken by a file is no folder.
    std::ofstream(home / "file") << "x";
    EXPECT_THROW(makePrivateFolders(home / "file" / "RuvoChat"), fs::filesystem_error);
}

TEST_F(PrivateFolderTest, AFileIsMadeOrSetBackToTheUsersAloneAndNothingElseIsTouched) {
    const auto file = [&](const char* name) { return folder_ / name; };
    std::ofstream(file("open to all")) << "chat";
    ASSERT_EQ(::chmod(file("open to all").c_str(), 0664), 0);
    std::ofstream(file("read-only")) << "chat";
    ASSERT_EQ(::chmod(file("read-only").c_str(), 0400), 0);
    std::ofstream(file("elsewhere")) << "kept";
    ASSERT_EQ(::chmod(file("elsewhere").c_str(), 0644), 0);
    fs::create_symlink(file("elsewhere"), file("link"));
    under(002, [&] {
        for (const char* name : {"missing", "open to all", "read-only", "link"}) {
            makePrivateFile(file(name));
        }
    });
    EXPECT_EQ(mode(file("missing")), "600");
    EXPECT_EQ(fs::file_size(file("missing")), 0U);
    EXPECT_EQ(mode(file("open to all")), "600");
    EXPECT_EQ(fs::file_size(file("open to all")), 4U);
    EXPECT_EQ(mode(file("read-only")), "400");
    // A link is no file of the user's: what it leads to is left.
    EXPECT_EQ(mode(file("elsewhere")), "644");
}

} // namespace
