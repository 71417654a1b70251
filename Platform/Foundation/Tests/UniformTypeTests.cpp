#include <Platform/Foundation/MIMETypeHierarchy.hpp>
#include <Platform/Foundation/UniformType.hpp>

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

using Platform::Foundation::MIMETypeHierarchy;
using Platform::Foundation::UniformType;

namespace {

class TemporaryFolder {
public:
    TemporaryFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "uniform-type-XXXXXX").string();
        path_ = ::mkdtemp(pattern.data());
    }
    ~TemporaryFolder() { std::filesystem::remove_all(path_); }
    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path write(const std::string& name, std::string_view bytes) const {
        std::ofstream(path_ / name, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        return path_ / name;
    }

private:
    std::filesystem::path path_;
};

// A 1x1 PNG.
constexpr char pngData[] = "\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\0\x01\0\0\0\x01\x08\x06\0\0\0\x1f\x15\xc4\x89"
                           "\0\0\0\rIDATx\x9c"
                           "c\xf8\xff\xff?\0\x05\xfe\x02\xfe\xa7\x35\x81\x84"
                           "\0\0\0\0IEND\xae"
                           "B`\x82";
constexpr std::string_view pngBytes(pngData, sizeof(pngData) - 1);

TEST(UniformType, ConformanceFollowsAliasesParentsAndImplicitRules) {
    TemporaryFolder database;
    database.write("aliases", "application/x-json application/json\n# comment line\n");
    database.write("subclasses", "application/json application/javascript\n"
                                 "application/javascript text/plain\n"
                                 "image/svg+xml application/xml\n"
                                 "application/xml text/plain\n");
    const auto hierarchy = MIMETypeHierarchy::load({database.path(), database.path() / "missing"});
    struct Case {
        const char* type;
        UniformType target;
        bool conforms;
    };
    const Case cases[] = {
        {"image/png", UniformType::image(), true},
        {"image/png", UniformType::png(), true},
        {"IMAGE/PNG", UniformType::png(), true},
        {"image/png", UniformType::jpeg(), false},
        {"image/png", UniformType::text(), false},
        {"image/png", UniformType::data(), true},
        {"image/svg+xml", UniformType::image(), true},
        {"image/svg+xml", UniformType::text(), true},
        {"application/x-json", UniformType::json(), true},
        {"application/x-json", UniformType::text(), true},
        {"application/json", UniformType("application/x-json"), true},
        {"text/x-csrc", UniformType::text(), true},
        {"text/x-csrc", UniformType::image(), false},
        {"inode/directory", UniformType::folder(), true},
        {"inode/directory", UniformType::data(), false},
        {"application/pdf", UniformType::image(), false},
        {"imagex/png", UniformType::image(), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.type) + " -> " + c.target.mimeType());
        EXPECT_EQ(UniformType(c.type).conforms(c.target, hierarchy), c.conforms);
    }
}

TEST(UniformType, ReadsTheContentTypeOfAFileFromItsBytes) {
    TemporaryFolder folder;
    const auto png = folder.write("picture.txt", pngBytes);
    const auto text = folder.write("notes.png", "plain words\n");

    ASSERT_EQ(UniformType::ofFile(png), UniformType::png());
    EXPECT_TRUE(UniformType::ofFile(png)->conforms(UniformType::image()));
    ASSERT_TRUE(UniformType::ofFile(text));
    EXPECT_TRUE(UniformType::ofFile(text)->conforms(UniformType::text()));
    EXPECT_FALSE(UniformType::ofFile(text)->conforms(UniformType::image()));
    EXPECT_EQ(UniformType::ofFile(folder.path()), UniformType::folder());
    EXPECT_EQ(UniformType::ofFile(folder.path() / "missing.png"), std::nullopt);
}

} // namespace
