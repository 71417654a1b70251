#include <RuvoFoundationExtensions/URLExtensions.hpp>

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

using Platform::Foundation::UniformType;
using Platform::Foundation::URL;

namespace {

class TemporaryFolder {
public:
    TemporaryFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "url-extensions-XXXXXX").string();
        path_ = ::mkdtemp(pattern.data());
    }
    ~TemporaryFolder() { std::filesystem::remove_all(path_); }
    std::filesystem::path write(const std::string& name, std::string_view bytes) const {
        std::ofstream(path_ / name, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        return path_ / name;
    }
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

TEST(URLValidated, AcceptsWebAddressesAsUsersTypeThem) {
    struct Case {
        const char* text;
        std::optional<std::string> url;
    };
    const Case cases[] = {
        {"  example.com ", "https://example.com"},
        {"\texample.com/path?q=1\n", "https://example.com/path?q=1"},
        {"localhost", "https://localhost"},
        {"localhost:8080/api", "https://localhost:8080/api"},
        {"http://example.com/a", "http://example.com/a"},
        {" HTTPS://Example.com ", "HTTPS://Example.com"},
        {"http://intranet", "http://intranet"},
        {"word", std::nullopt},
        {"", std::nullopt},
        {" \u3000\n ", std::nullopt},
        {"ftp://files.example.com", std::nullopt},
        {"http://", std::nullopt},
        {"exa mple.com", std::nullopt},
        // Another scheme is prefixed too, so its text reads as user information before a host.
        {"mailto:ada@example.com", "https://mailto:ada@example.com"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const auto url = RuvoFoundationExtensions::validated(c.text);
        ASSERT_EQ(url.has_value(), c.url.has_value());
        if (url) {
            EXPECT_EQ(url->absoluteString(), *c.url);
        }
    }
}

TEST(URLIsType, ReadsTheContentTypeOfFileURLsOnly) {
    TemporaryFolder folder;
    constexpr char png[] = "\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\0\x01\0\0\0\x01\x08\x06\0\0\0\x1f\x15\xc4\x89"
                           "\0\0\0\0IEND\xae"
                           "B`\x82";
    const auto image = URL::fileURL(folder.write("image without extension", std::string_view(png, sizeof(png) - 1)));
    const auto text = URL::fileURL(folder.write("notes.png", "plain words\n"));

    EXPECT_TRUE(RuvoFoundationExtensions::isType(image, UniformType::image()));
    EXPECT_TRUE(RuvoFoundationExtensions::isType(image, UniformType::png()));
    EXPECT_FALSE(RuvoFoundationExtensions::isType(image, UniformType::text()));
    EXPECT_TRUE(RuvoFoundationExtensions::isType(text, UniformType::text()));
    EXPECT_FALSE(RuvoFoundationExtensions::isType(text, UniformType::image()));
    EXPECT_TRUE(RuvoFoundationExtensions::isType(URL::fileURL(folder.path(), true), UniformType::folder()));
    EXPECT_FALSE(RuvoFoundationExtensions::isType(URL::fileURL(folder.path() / "missing.png"), UniformType::image()));
    EXPECT_FALSE(RuvoFoundationExtensions::isType(*URL::parse("https://example.com/a.png"), UniformType::image()));
}

TEST(URLResolvingExistingFileWhitespace, RepairsFileURLsAndLeavesOthersAlone) {
    TemporaryFolder folder;
    const auto onDisk = folder.write("Screenshot 10.24.13\u202FPM.png", "x");
    std::filesystem::create_directory(folder.path() / "Shots\u202FMay");

    const auto typed = URL::fileURL(folder.path() / "Screenshot 10.24.13 PM.png");
    EXPECT_EQ(RuvoFoundationExtensions::resolvingExistingFileWhitespace(typed), URL::fileURL(onDisk));
    EXPECT_EQ(RuvoFoundationExtensions::resolvingExistingFileWhitespace(URL::fileURL(folder.path() / "Shots May")),
              URL::fileURL(folder.path() / "Shots\u202FMay", true));

    const URL unchanged[] = {
        URL::fileURL(onDisk),
        URL::fileURL(folder.path() / "nothing like it.png"),
        *URL::parse("https://example.com/Screenshot%2010.24.13%20PM.png"),
    };
    for (const auto& url : unchanged) {
        SCOPED_TRACE(url.absoluteString());
        EXPECT_EQ(RuvoFoundationExtensions::resolvingExistingFileWhitespace(url), url);
    }
}

} // namespace
