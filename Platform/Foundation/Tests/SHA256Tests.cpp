#include <Platform/Foundation/SHA256.hpp>

#include <gtest/gtest.h>

#include <string>

namespace {

using Platform::Foundation::SHA256;

// FIPS 180-4 example vectors, and bytes taken as they are: the two spellings of "é" digest differently.
TEST(SHA256, DigestsMatchPublishedVectors) {
    struct Case {
        std::string input;
        std::string hex;
    };
    const Case cases[] = {
        {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
         "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
        {std::string(1'000'000, 'a'), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
        {std::string("a\0b", 3), "59b271ae1bbcb1d31d41929817f4b16fb439eb4f31520b5ad1d5ce98920a7138"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.input.substr(0, 20));
        EXPECT_EQ(SHA256::hexDigest(c.input), c.hex);
    }
    EXPECT_EQ(SHA256::hash("abc")[0], 0xBA);
    EXPECT_NE(SHA256::hexDigest("\u00E9"), SHA256::hexDigest("e\u0301"));
}

} // namespace
