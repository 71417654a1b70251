#include <Platform/FileKeeper/FileKeeperError.hpp>
#include <Platform/FileKeeper/LinuxFileKeeperService.hpp>
#include <Platform/FileKeeper/Testing/RecordingFileKeeperService.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>

namespace Platform::FileKeeper {
namespace {

using Foundation::URL;

/// A tree to run the contract on: a real temporary folder, or the recording fake.
class Harness {
public:
    virtual ~Harness() = default;
    [[nodiscard]] virtual std::string root() const = 0;
    virtual FileKeeperServiceType& keeper() = 0;
    virtual FileSizingServiceType& sizer() = 0;
    virtual void makeFile(const std::string& relative, const std::string& contents) = 0;
    virtual void makeDirectory(const std::string& relative) = 0;
    virtual void makeLink(const std::string& relative, const std::string& target) = 0;

    [[nodiscard]] std::string path(const std::string& relative) const { return root() + "/" + relative; }
    [[nodiscard]] URL url(const std::string& relative) const { return URL::fileURL(path(relative)); }
};

class LinuxHarness final : public Harness {
public:
    LinuxHarness() {
        std::string pattern = (std::filesystem::temp_directory_path() / "filekeeper-XXXXXX").string();
        root_ = ::mkdtemp(pattern.data());
    }
    ~LinuxHarness() override { std::filesystem::remove_all(root_); }
    std::string root() const override { return root_; }
    FileKeeperServiceType& keeper() override { return keeper_; }
    FileSizingServiceType& sizer() override { return sizer_; }
    void makeFile(const std::string& relative, const std::string& contents) override {
        std::filesystem::create_directories(std::filesystem::path(path(relative)).parent_path());
        std::ofstream(path(relative), std::ios::binary) << contents;
    }
    void makeDirectory(const std::string& relative) override { std::filesystem::create_directories(path(relative)); }
    void makeLink(const std::string& relative, const std::string& target) override {
        std::filesystem::create_symlink(target, path(relative));
    }

private:
    std::string root_;
    LinuxFileKeeperService keeper_;
    LinuxFileSizingService sizer_;
};

class FakeHarness final : public Harness {
public:
    FakeHarness() { fake_.addDirectory(root()); }
    std::string root() const override { return "/tmp/tree"; }
    FileKeeperServiceType& keeper() override { return fake_; }
    FileSizingServiceType& sizer() override { return fake_; }
    void makeFile(const std::string& relative, const std::string& contents) override {
        fake_.addFile(path(relative), contents, Foundation::Date::now());
    }
    void makeDirectory(const std::string& relative) override { fake_.addDirectory(path(relative)); }
    void makeLink(const std::string& relative, const std::string& target) override {
        fake_.addSymbolicLink(path(relative), target);
    }

private:
    Testing::RecordingFileKeeperService fake_;
};

template <typename H> class FileKeeperContract : public ::testing::Test {
protected:
    H tree;
};

using Implementations = ::testing::Types<LinuxHarness, FakeHarness>;
class ImplementationNames {
public:
    template <typename T> static std::string GetName(int) {
        return std::is_same_v<T, LinuxHarness> ? "Linux" : "Recording";
    }
};
TYPED_TEST_SUITE(FileKeeperContract, Implementations, ImplementationNames);

TYPED_TEST(FileKeeperContract, ListsEveryEntryIncludingHiddenOnes) {
    auto& tree = this->tree;
    tree.makeFile("box/a", "1");
    tree.makeFile("box/.hidden", "2");
    tree.makeFile("box/sub/inner", "3");
    tree.makeLink("box/link", "a");

    auto names = tree.keeper().contentsOfDirectoryAtPath(tree.path("box"));
    ASSERT_TRUE(names);
    std::ranges::sort(*names);
    EXPECT_EQ(*names, (std::vector<std::string>{".hidden", "a", "link", "sub"}));

    for (const std::string relative : {"missing", "box/a"}) {
        std::exception_ptr error;
        EXPECT_FALSE(tree.keeper().contentsOfDirectoryAtPath(tree.path(relative), &error)) << relative;
        EXPECT_TRUE(Core::holds<FileKeeperError>(error)) << relative;
    }
}

TYPED_TEST(FileKeeperContract, ExistenceFollowsLinks) {
    auto& tree = this->tree;
    tree.makeFile("file", "x");
    tree.makeDirectory("folder");
    tree.makeLink("toFile", "file");
    tree.makeLink("toFolder", "folder");
    tree.makeLink("dangling", "nowhere");

    struct Case {
        const char* relative;
        bool exists;
        bool directory;
    };
    for (const Case& c : {Case{"file", true, false}, Case{"folder", true, true}, Case{"toFile", true, false},
                          Case{"toFolder", true, true}, Case{"dangling", false, false},
                          Case{"missing", false, false}}) {
        auto& keeper = tree.keeper();
        bool isDirectory = !c.directory;
        EXPECT_EQ(keeper.fileExistsAtPath(tree.path(c.relative)), c.exists) << c.relative;
        EXPECT_EQ(keeper.fileExistsAtPath(tree.path(c.relative), &isDirectory), c.exists) << c.relative;
        EXPECT_EQ(isDirectory, c.directory) << c.relative;
        EXPECT_EQ(keeper.isFileDirectoryAtPath(tree.path(c.relative)), c.directory) << c.relative;
        EXPECT_EQ(keeper.modificationDateAtPath(tree.path(c.relative)).has_value(), c.exists) << c.relative;
    }
}

TYPED_TEST(FileKeeperContract, AttributesDescribeTheItemItself) {
    auto& tree = this->tree;
    tree.makeFile("file", "hello");
    tree.makeDirectory("folder");
    tree.makeLink("link", "file");

    auto& keeper = tree.keeper();
    const auto file = keeper.attributesOfItemAtPath(tree.path("file"));
    ASSERT_TRUE(file);
    EXPECT_EQ(file->fileType, FileType::regular);
    EXPECT_EQ(file->size, 5U);
    EXPECT_EQ(file->referenceCount, 1U);
    EXPECT_EQ(keeper.attributesOfItemAtPath(tree.path("folder"))->fileType, FileType::directory);
    const auto link = keeper.attributesOfItemAtPath(tree.path("link"));
    ASSERT_TRUE(link);
    EXPECT_EQ(link->fileType, FileType::symbolicLink);
    EXPECT_EQ(link->size, 4U); // the length of the target text

    std::exception_ptr error;
    EXPECT_FALSE(keeper.attributesOfItemAtPath(tree.path("missing"), &error));
    EXPECT_TRUE(Core::holds<FileKeeperError>(error));
}

TYPED_TEST(FileKeeperContract, CreatesFoldersWithAndWithoutIntermediates) {
    auto& tree = this->tree;
    tree.makeFile("file", "x");
    auto& keeper = tree.keeper();

    std::exception_ptr error;
    EXPECT_FALSE(keeper.createDirectoryAt(tree.url("a/b/c"), false, &error));
    EXPECT_TRUE(Core::holds<FileKeeperError>(error));
    EXPECT_TRUE(keeper.createDirectoryAt(tree.url("a/b/c"), true));
    EXPECT_TRUE(keeper.isFileDirectoryAtPath(tree.path("a/b/c")));
    EXPECT_TRUE(keeper.createDirectoryAt(tree.url("a/b/c"), true)); // already there
    EXPECT_FALSE(keeper.createDirectoryAt(tree.url("a/b/c"), false));
    EXPECT_TRUE(keeper.createDirectoryAt(tree.url("a/d"), false));
    EXPECT_FALSE(keeper.createDirectoryAt(tree.url("file"), true));
    EXPECT_FALSE(keeper.createDirectoryAt(tree.url("file/below"), true));
}

TYPED_TEST(FileKeeperContract, ReadsData) {
    auto& tree = this->tree;
    tree.makeFile("file", std::string("a\0b", 3));
    const auto data = tree.keeper().dataAt(tree.url("file"));
    ASSERT_TRUE(data);
    EXPECT_EQ(data->bytes(), (std::vector<std::uint8_t>{'a', 0, 'b'}));

    std::exception_ptr error;
    EXPECT_FALSE(tree.keeper().dataAt(tree.url("missing"), &error));
    EXPECT_TRUE(Core::holds<FileKeeperError>(error));
}

TYPED_TEST(FileKeeperContract, RemovesFoldersWholeAndLinksWithoutTheirTargets) {
    auto& tree = this->tree;
    tree.makeFile("keep/inside", "x");
    tree.makeFile("gone/deep/file", "x");
    tree.makeLink("gone/toKeep", tree.path("keep"));
    tree.makeLink("alone", "keep");
    auto& keeper = tree.keeper();

    EXPECT_TRUE(keeper.removeItemAt(tree.url("gone")));
    EXPECT_TRUE(keeper.removeItemAt(tree.url("alone")));
    EXPECT_FALSE(keeper.fileExistsAtPath(tree.path("gone")));
    EXPECT_FALSE(keeper.attributesOfItemAtPath(tree.path("alone")));
    EXPECT_TRUE(keeper.fileExistsAtPath(tree.path("keep/inside")));

    std::exception_ptr error;
    EXPECT_FALSE(keeper.removeItemAt(tree.url("missing"), &error));
    EXPECT_TRUE(Core::holds<FileKeeperError>(error));
}

TYPED_TEST(FileKeeperContract, MovesOnlyOntoAFreeName) {
    auto& tree = this->tree;
    tree.makeFile("staging/pkg/info", "1");
    tree.makeFile("taken", "2");
    auto& keeper = tree.keeper();

    EXPECT_TRUE(keeper.moveItemAt(tree.url("staging/pkg"), tree.url("ready")));
    EXPECT_EQ(keeper.dataAt(tree.url("ready/info"))->bytes(), (std::vector<std::uint8_t>{'1'}));
    EXPECT_FALSE(keeper.fileExistsAtPath(tree.path("staging/pkg")));

    std::exception_ptr error;
    EXPECT_FALSE(keeper.moveItemAt(tree.url("ready"), tree.url("taken"), &error));
    EXPECT_TRUE(Core::holds<FileKeeperError>(error));
    EXPECT_TRUE(keeper.fileExistsAtPath(tree.path("ready/info")));
    EXPECT_EQ(keeper.dataAt(tree.url("taken"))->bytes(), (std::vector<std::uint8_t>{'2'}));
    EXPECT_FALSE(keeper.moveItemAt(tree.url("missing"), tree.url("elsewhere")));
}

TYPED_TEST(FileKeeperContract, ProtectsOnlyTheSystemFolders) {
    auto& tree = this->tree;
    struct Case {
        std::string path;
        bool isProtected;
    };
    for (const Case& c : {Case{"/proc", true}, Case{"/sys/kernel", true}, Case{"/dev/", true}, Case{"/boot/grub", true},
                          Case{"/usr/../proc/1", true}, Case{"/", false}, Case{"/procedures", false},
                          Case{tree.path("proc"), false}, Case{"/home/user/Documents", false}}) {
        EXPECT_EQ(tree.keeper().isProtectedFolderAtPath(c.path), c.isProtected) << c.path;
    }
}

TYPED_TEST(FileKeeperContract, SizesAFolderByItsWholeContentWithoutFollowingLinks) {
    auto& tree = this->tree;
    const std::string big(200'000, 'b');
    tree.makeFile("outside/big", big);
    tree.makeFile("box/one", std::string(10'000, '1'));
    tree.makeFile("box/sub/two", std::string(20'000, '2'));
    tree.makeLink("box/toBig", tree.path("outside/big"));
    tree.makeLink("box/toOutside", tree.path("outside"));
    auto& sizer = tree.sizer();

    SWCancellationFlag flag;
    EXPECT_GE(sizer.byteSizeAtURL(tree.url("outside/big"), flag), big.size());
    const std::uint64_t box = sizer.byteSizeAtURL(tree.url("box"), flag);
    EXPECT_GE(box, 30'000U);
    EXPECT_LT(box, big.size());
    EXPECT_GE(box, sizer.byteSizeAtURL(tree.url("box/sub"), flag) + sizer.byteSizeAtURL(tree.url("box/one"), flag));
    EXPECT_EQ(sizer.byteSizeAtURL(tree.url("missing"), flag), 0U);

    flag.cancel();
    EXPECT_EQ(sizer.byteSizeAtURL(tree.url("box"), flag), 0U);
}

TEST(SWCancellationFlag, StaysSetOnceCancelled) {
    SWCancellationFlag flag;
    EXPECT_FALSE(flag.isCancelled());
    flag.cancel();
    flag.cancel();
    EXPECT_TRUE(flag.isCancelled());
}

} // namespace
} // namespace Platform::FileKeeper
