#include "PeerProcess.hpp"

#include <BrowserWatch/Crypto/WebBrowserFrameSealer.hpp>
#include <BrowserWatch/Crypto/WebBrowserKeyAgreement.hpp>

#include <Platform/Foundation/JSONReader.hpp>
#include <Platform/Foundation/JSONWriter.hpp>

#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

namespace BrowserWatch {
namespace {

using Octets = std::vector<std::uint8_t>;
using Platform::Foundation::JSONReader;
using Platform::Foundation::JSONValue;
using Testing::peers;
using Testing::run;

std::string hex(const Octets& bytes) {
    static constexpr char digits[] = "0123456789abcdef";
    std::string text;
    for (const std::uint8_t byte : bytes) {
        text += digits[byte >> 4];
        text += digits[byte & 0xf];
    }
    return text;
}

std::string hex(const std::string& text) {
    return hex(Octets(text.begin(), text.end()));
}

Octets unhex(const std::string& text) {
    Octets bytes;
    for (std::size_t index = 0; index + 1 < text.size(); index += 2) {
        bytes.push_back(static_cast<std::uint8_t>(std::stoi(text.substr(index, 2), nullptr, 16)));
    }
    return bytes;
}

std::string member(const JSONValue& object, const std::string& name) {
    return *object.objectValue()->find(name)->stringValue();
}

/// The extension's WebCrypto agrees our key in both directions and reads and writes our sealed frames.
TEST(ExtensionPeerCrypto, WebCryptoAgreesTheKeyAndExchangesSealedFrames) {
    if (!run("command -v node >/dev/null 2>&1")) {
        GTEST_SKIP() << "Node.js is not on PATH; the extension peer test needs it";
    }
    const WebBrowserKeyAgreement agreement;
    const WebBrowserFrameSealer sealer(WebBrowserFrameSealer::standardNonceSource());
    const WebBrowserFrame ours(WebBrowserFrame::Payload::command(WebBrowserCommand::closeTab({17})),
                               WebBrowserFrame::contractVersion);
    const WebBrowserFrame theirs(
        WebBrowserFrame::Payload::tabSnapshot({Platform::Foundation::Date(12.5), {{{4}, 1, "https://example.org/é"}}}),
        WebBrowserFrame::contractVersion);

    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        const auto pair = run("cd '" + peers + "' && node extension-crypto.mjs keypair");
        ASSERT_TRUE(pair);
        const JSONValue keys = JSONReader::read(*pair);
        const auto result = agreement.agree(unhex(member(keys, "publicKey")));

        const std::string jwk = Platform::Foundation::JSONWriter::write(*keys.objectValue()->find("privateKey"));
        const auto session = run("cd '" + peers + "' && node extension-crypto.mjs session " + hex(jwk) + " " +
                                 hex(result.localPublicKey) + " " + hex(sealer.seal(ours, result.sessionKey)) + " " +
                                 hex(theirs.jsonText()));
        ASSERT_TRUE(session);
        const JSONValue answer = JSONReader::read(*session);
        EXPECT_EQ(member(answer, "sessionKey"), hex(result.sessionKey.bytes()));
        EXPECT_EQ(WebBrowserFrame::fromJSONText(member(answer, "opened")), ours);
        EXPECT_EQ(sealer.open(unhex(member(answer, "sealed")), result.sessionKey), theirs);
    }
}

} // namespace
} // namespace BrowserWatch
