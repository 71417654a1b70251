#include "FrameTestSupport.hpp"

#include <BrowserWatch/Crypto/WebBrowserCryptoError.hpp>
#include <BrowserWatch/Crypto/WebBrowserFrameSealer.hpp>
#include <BrowserWatch/Crypto/WebBrowserKeyAgreement.hpp>

#include <Platform/Foundation/DecodingError.hpp>
#include <Platform/Foundation/EncodingError.hpp>

#include <gtest/gtest.h>

#include <openssl/evp.h>

#include <atomic>
#include <functional>
#include <optional>
#include <thread>
#include <vector>

namespace BrowserWatch {
namespace {

using Bytes = std::vector<std::uint8_t>;
using Testing::Payload;
using CryptoCode = WebBrowserCryptoError::Code;

const WebBrowserFrame closeTab(Payload::command(WebBrowserCommand::closeTab({17})), WebBrowserFrame::contractVersion);

/// A public key of a fresh P-256 pair, as a peer sends it.
Bytes freshPeerKey() {
    EVP_PKEY* key = EVP_PKEY_Q_keygen(nullptr, nullptr, "EC", "P-256");
    Bytes encoded(65);
    std::size_t size = 0;
    EVP_PKEY_get_octet_string_param(key, "encoded-pub-key", encoded.data(), encoded.size(), &size);
    EVP_PKEY_free(key);
    EXPECT_EQ(size, 65u);
    return encoded;
}

WebBrowserSessionKey key(std::uint8_t fill) {
    return WebBrowserSessionKey(Bytes(32, fill));
}

template <typename Call> std::optional<CryptoCode> cryptoError(Call&& call) {
    try {
        call();
    } catch (const WebBrowserCryptoError& error) {
        return error.code();
    }
    return std::nullopt;
}

TEST(WebBrowserKeyAgreement, RefusesAnythingButAnUncompressedPointOnTheCurve) {
    const WebBrowserKeyAgreement agreement;
    Bytes valid = freshPeerKey();
    Bytes offCurve = valid;
    offCurve[64] ^= 0x01;
    std::vector<std::pair<const char*, Bytes>> cases{{"empty", {}},
                                                     {"64 bytes", Bytes(valid.begin(), valid.end() - 1)},
                                                     {"off the curve", offCurve},
                                                     {"all zero", Bytes(65, 0)}};
    for (const std::uint8_t first : {0x02, 0x03, 0x05}) {
        Bytes prefixed = valid;
        prefixed[0] = first;
        cases.emplace_back("wrong first byte", prefixed);
    }
    cases.emplace_back("compressed form", [&] {
        Bytes compressed(valid.begin(), valid.begin() + 33);
        compressed[0] = 0x02 | (valid[64] & 1);
        return compressed;
    }());
    for (const auto& [name, bytes] : cases) {
        SCOPED_TRACE(name);
        try {
            (void)agreement.agree(bytes);
            ADD_FAILURE() << "agreed";
        } catch (const WebBrowserKeyAgreement::Failure& failure) {
            EXPECT_EQ(failure.code(), WebBrowserKeyAgreement::Failure::Code::invalidPeerPublicKey);
        }
    }
    EXPECT_NO_THROW((void)agreement.agree(valid));
}

TEST(WebBrowserKeyAgreement, EveryAgreementHasItsOwnKeyPair) {
    const WebBrowserKeyAgreement agreement;
    const Bytes peer = freshPeerKey();
    const auto first = agreement.agree(peer);
    const auto second = agreement.agree(peer);
    EXPECT_EQ(first.localPublicKey.size(), 65u);
    EXPECT_EQ(first.localPublicKey[0], 0x04);
    EXPECT_EQ(first.sessionKey.bytes().size(), WebBrowserKeyAgreement::sessionKeyByteCount);
    EXPECT_NE(first.localPublicKey, second.localPublicKey);
    EXPECT_NE(first.sessionKey, second.sessionKey);
    EXPECT_EQ(WebBrowserKeyAgreement::derivationInfo().size(), 19u);
}

TEST(WebBrowserFrameSealer, SealsFreshNoncesThatOpenToTheFrame) {
    const WebBrowserFrameSealer sealer(WebBrowserFrameSealer::standardNonceSource());
    const auto first = sealer.seal(closeTab, key(7));
    const auto second = sealer.seal(closeTab, key(7));
    EXPECT_NE(first, second);
    EXPECT_EQ(first.size(), 28 + closeTab.jsonText().size());
    EXPECT_EQ(sealer.open(first, key(7)), closeTab);
    EXPECT_EQ(sealer.open(second, key(7)), closeTab);

    const WebBrowserFrame later(Payload::popupVisibility(WebBrowserPopupVisibility::hidden), 3);
    EXPECT_EQ(sealer.open(sealer.seal(later, key(7)), key(7)), later);
}

TEST(WebBrowserFrameSealer, ANonceOfAnotherLengthFailsBeforeTheFrameIsEncoded) {
    for (const std::size_t length : {0u, 11u, 13u}) {
        SCOPED_TRACE(length);
        int encoded = 0;
        const WebBrowserFrameSealer sealer([length] { return Bytes(length, 1); },
                                           [&encoded](const WebBrowserFrame& frame) {
                                               ++encoded;
                                               return frame.jsonText();
                                           });
        try {
            (void)sealer.seal(closeTab, key(1));
            ADD_FAILURE() << "sealed";
        } catch (const WebBrowserFrameSealer::Failure& failure) {
            EXPECT_EQ(failure.code(), WebBrowserFrameSealer::Failure::Code::invalidNonce);
        }
        EXPECT_EQ(encoded, 0);
    }
}

TEST(WebBrowserFrameSealer, EncodingComesBeforeEncryptionAndKeySizesPickTheCipher) {
    const WebBrowserFrameSealer sealer(WebBrowserFrameSealer::standardNonceSource());
    // An unwritable frame fails as the encoder does, even with a key no cipher takes.
    const WebBrowserFrame unwritable(Payload::chromeUsage({std::nan(""), 1, 1}), 2);
    EXPECT_THROW((void)sealer.seal(unwritable, WebBrowserSessionKey(Bytes(5))), Platform::Foundation::EncodingError);

    EXPECT_EQ(cryptoError([&] { (void)sealer.seal(closeTab, WebBrowserSessionKey(Bytes(31))); }),
              CryptoCode::incorrectKeySize);
    for (const std::size_t size : {16u, 24u, 32u}) {
        const WebBrowserSessionKey sized(Bytes(size, 3));
        EXPECT_EQ(sealer.open(sealer.seal(closeTab, sized), sized), closeTab) << size;
    }
}

TEST(WebBrowserFrameSealer, OpeningRefusesShortTamperedAndForeignFrames) {
    const WebBrowserFrameSealer sealer(WebBrowserFrameSealer::standardNonceSource());
    EXPECT_EQ(cryptoError([&] { (void)sealer.open(Bytes(27), key(1)); }), CryptoCode::incorrectParameterSize);
    EXPECT_EQ(cryptoError([&] { (void)sealer.open(Bytes(), key(1)); }), CryptoCode::incorrectParameterSize);

    const WebBrowserFrame small(Payload::popupVisibility(WebBrowserPopupVisibility::hidden), 2);
    const Bytes sealed = sealer.seal(small, key(1));
    EXPECT_EQ(cryptoError([&] { (void)sealer.open(sealed, key(2)); }), CryptoCode::authenticationFailure);
    for (std::size_t bit = 0; bit < sealed.size() * 8; ++bit) {
        Bytes flipped = sealed;
        flipped[bit / 8] ^= static_cast<std::uint8_t>(1u << (bit % 8));
        ASSERT_EQ(cryptoError([&] { (void)sealer.open(flipped, key(1)); }), CryptoCode::authenticationFailure)
            << "bit " << bit;
    }
}

TEST(WebBrowserFrameSealer, AnEmptyPlaintextPassesTheTagAndFailsAsJSON) {
    // A frame whose JSON is empty: the tag of the empty ciphertext, made by the sealer itself.
    const WebBrowserFrameSealer emptyWriter(WebBrowserFrameSealer::standardNonceSource(),
                                            [](const WebBrowserFrame&) { return std::string(); });
    const Bytes sealed = emptyWriter.seal(closeTab, key(4));
    ASSERT_EQ(sealed.size(), 28u);
    const WebBrowserFrameSealer sealer(WebBrowserFrameSealer::standardNonceSource());
    EXPECT_THROW((void)sealer.open(sealed, key(4)), Platform::Foundation::DecodingError);
}

TEST(WebBrowserFrameSealer, IsSharedByConcurrentCallers) {
    const WebBrowserFrameSealer sealer(WebBrowserFrameSealer::standardNonceSource());
    const WebBrowserKeyAgreement agreement;
    const Bytes peer = freshPeerKey();
    std::atomic<int> opened = 0;
    std::vector<std::thread> threads;
    for (int thread = 0; thread < 4; ++thread) {
        threads.emplace_back([&] {
            for (int round = 0; round < 20; ++round) {
                const auto result = agreement.agree(peer);
                if (sealer.open(sealer.seal(closeTab, result.sessionKey), result.sessionKey) == closeTab) {
                    ++opened;
                }
            }
        });
    }
    for (auto& thread : threads) {
        thread.join();
    }
    EXPECT_EQ(opened, 80);
}

} // namespace
} // namespace BrowserWatch
