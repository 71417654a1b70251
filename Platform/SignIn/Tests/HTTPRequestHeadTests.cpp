/*
 * Checks the pieces that receive a browser's redirect: the request head parser, the query decoder,
 * the PKCE and base64url helpers, and the loopback listener. The first three are tested as plain
 * functions on literal input. The listener tests use real sockets, with the blocking wait on a
 * second thread while the test thread acts as the client or closes the listener.
 */
#include <Platform/SignIn/HTTPRequestHead.hpp>
#include <Platform/SignIn/LoopbackRedirectListener.hpp>
#include <Platform/SignIn/PKCE.hpp>

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace Platform::SignIn {
namespace {

using Status = HTTPRequestHeadParser::Status;

TEST(HTTPRequestHeadParser, readsAStrictRequestHead) {
    const std::string text = "GET /oauth2redirect?code=a%2Fb&state=s HTTP/1.1\r\nHost: 127.0.0.1:5000\r\n"
                             "User-Agent:  browser 1.0 \r\n\r\nbody";
    const auto result = HTTPRequestHeadParser::parse(text);
    ASSERT_EQ(result.status, Status::complete);
    // The length covers the head with its closing empty line and leaves out the 4 bytes of "body",
    // so a caller can tell where the head ends.
    EXPECT_EQ(result.length, text.size() - 4);
    EXPECT_EQ(result.head.method, "GET");
    EXPECT_EQ(result.head.path(), "/oauth2redirect");
    EXPECT_EQ(result.head.query(), "code=a%2Fb&state=s");
    EXPECT_EQ(result.head.version, "HTTP/1.1");
    const std::vector<std::pair<std::string, std::string>> fields{{"Host", "127.0.0.1:5000"},
                                                                  {"User-Agent", "browser 1.0"}};
    // Blanks around a field value are dropped, so "  browser 1.0 " becomes "browser 1.0", while
    // the inner space, the order of fields and the case of names stay.
    EXPECT_EQ(result.head.fields, fields);
}

TEST(HTTPRequestHeadParser, waitsForTheEmptyLineAndRefusesWhatIsNotStrictHTTP) {
    struct Case {
        std::string text;
        Status status;
    };
    // Incomplete is for text that more bytes could still turn into a valid head; malformed is for
    // text that no further bytes can repair, such as a bare line feed. The NUL case passes its
    // length, 24, because a plain literal would end at the NUL. The last case has no line end but
    // exceeds the size limit, so the parser must refuse it and not ask for more.
    const std::vector<Case> cases{
        {"", Status::incomplete},
        {"GET / HTTP/1.1\r", Status::incomplete},
        {"GET / HTTP/1.1\r\nHost: x\r\n", Status::incomplete},
        {"GET / HTTP/1.0\r\n\r\n", Status::complete},
        {"GET / HTTP/1.1\n\n", Status::malformed},
        {"GET / HTTP/1.1\r\nHost: x\n\r\n", Status::malformed},
        {"GET / HTTP/1.1\r\nHost: a\rb\r\n\r\n", Status::malformed},
        {"GET  / HTTP/1.1\r\n\r\n", Status::malformed},
        {"GET / HTTP/2\r\n\r\n", Status::malformed},
        {"GET http://evil/ HTTP/1.1\r\n\r\n", Status::malformed},
        {"GET * HTTP/1.1\r\n\r\n", Status::malformed},
        {"GET /a#b HTTP/1.1\r\n\r\n", Status::malformed},
        {"GET /\x7f HTTP/1.1\r\n\r\n", Status::malformed},
        {"G(T / HTTP/1.1\r\n\r\n", Status::malformed},
        {"GET / HTTP/1.1\r\nHost x\r\n\r\n", Status::malformed},
        {"GET / HTTP/1.1\r\nBad Name: x\r\n\r\n", Status::malformed},
        {"GET / HTTP/1.1\r\nA: x\r\n folded\r\n\r\n", Status::malformed},
        {"GET / HTTP/1.1\r\nA: \x01\r\n\r\n", Status::malformed},
        {std::string("GET / HTTP/1.1\r\nA: \0\r\n\r\n", 24), Status::malformed},
        {"GET /" + std::string(HTTPRequestHeadParser::maximumHeadSize, 'a'), Status::malformed},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(HTTPRequestHeadParser::parse(c.text).status, c.status) << c.text;
    }
    std::string many = "GET / HTTP/1.1\r\n";
    // The <= makes one field more than the maximum, so the head is refused for its field count
    // although each line is well formed.
    for (std::size_t i = 0; i <= HTTPRequestHeadParser::maximumFieldCount; ++i) {
        many += "A" + std::to_string(i) + ": x\r\n";
    }
    EXPECT_EQ(HTTPRequestHeadParser::parse(many + "\r\n").status, Status::malformed);
}

TEST(QueryParameters, decodeFormTextAndRefuseRepeatedOrBrokenNames) {
    // "%2F" decodes to a slash and "+" to a space, the empty piece between the two ampersands is
    // skipped, and "flag" without an equals sign gets an empty value.
    const auto parameters = parseQueryParameters("code=4%2F0A+b&state=xyz&&empty=&flag");
    ASSERT_TRUE(parameters);
    const std::map<std::string, std::string> expected{
        {"code", "4/0A b"}, {"state", "xyz"}, {"empty", ""}, {"flag", ""}};
    EXPECT_EQ(*parameters, expected);
    // A repeated name refuses the whole query, so there is no choice between two values of
    // `state`. An empty name, "%zz" and the cut-off "%2" are refused the same way.
    EXPECT_FALSE(parseQueryParameters("state=a&state=b"));
    EXPECT_FALSE(parseQueryParameters("=value"));
    EXPECT_FALSE(parseQueryParameters("code=%zz"));
    EXPECT_FALSE(parseQueryParameters("code=%2"));
    // The values hold characters that have a meaning in form text. The literal plus in "x+y" has
    // to be escaped by the encoder, or it would come back as "x y".
    const std::vector<std::pair<std::string, std::string>> form{{"redirect_uri", "http://127.0.0.1:5/a b?c=d&e"},
                                                                {"scope", "x+y"}};
    const auto decoded = parseQueryParameters(formEncoded(form));
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->at("redirect_uri"), form[0].second);
    EXPECT_EQ(decoded->at("scope"), form[1].second);
}

TEST(PKCE, makesAnS256ChallengeOverARandomVerifier) {
    // Computed independently: base64.urlsafe_b64encode(hashlib.sha256(verifier).digest()), padding dropped.
    EXPECT_EQ(PKCE::challenge("dBjftJeZ4CVP-mA92u6vk4y5UR68pg0tlSCjLl9zKvc"),
              "BIou2AKHTwiQ4_IhsPhsnW0yPS0b0pQEL0onRBNmYh8");
    const PKCE first = PKCE::make();
    const PKCE second = PKCE::make();
    // 43 characters are what 32 bytes give in unpadded base64url: 30 bytes make 40 characters and
    // the last 2 make 3. It is also the shortest verifier that RFC 7636 allows.
    EXPECT_EQ(first.codeVerifier.size(), 43u);
    EXPECT_NE(first.codeVerifier, second.codeVerifier);
    EXPECT_EQ(first.codeChallenge, PKCE::challenge(first.codeVerifier));
    EXPECT_EQ(first.codeVerifier.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_"),
              std::string::npos);
    // These bits split into the 6-bit values 62, 63, 60 and 0, so the text has both characters in
    // which base64url differs from plain base64: "-" for "+" and "_" for "/". The decoder refuses
    // the plain forms.
    const std::vector<unsigned char> bytes{0xfb, 0xff, 0x00};
    EXPECT_EQ(base64URLEncoded(bytes), "-_8A");
    EXPECT_EQ(base64URLDecoded("-_8A"), bytes);
    EXPECT_FALSE(base64URLDecoded("+/8A"));
}

/// One request to the listener's port, the raw answer back.
std::string exchange(int port, const std::string& request) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    std::string answer;
    // A failed connection gives an empty answer, just like a listener that closes without
    // replying. MSG_NOSIGNAL makes a send on a broken connection fail instead of raising SIGPIPE,
    // which would end the test process.
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0) {
        (void)!::send(fd, request.data(), request.size(), MSG_NOSIGNAL);
        ::shutdown(fd, SHUT_WR);
        char buffer[1024];
        // Reads until the listener closes the connection or an error occurs, since an answer may
        // arrive in several pieces.
        for (ssize_t read; (read = ::recv(fd, buffer, sizeof buffer, 0)) > 0;) {
            answer.append(buffer, static_cast<std::size_t>(read));
        }
    }
    ::close(fd);
    return answer;
}

TEST(LoopbackRedirectListener, answersOnlyTheRedirectPathAndKeepsWaitingForIt) {
    LoopbackRedirectListener listener("/oauth2redirect");
    EXPECT_EQ(listener.redirectURI(), "http://127.0.0.1:" + std::to_string(listener.port()) + "/oauth2redirect");
    std::optional<std::string> delivered;
    // waitForRedirect blocks until the redirect arrives, so it needs its own thread. That thread
    // writes `delivered`, which the test may read only after the join.
    std::thread waiter([&] {
        delivered = listener.waitForRedirect([](std::string_view query) {
            return LoopbackRedirectListener::Reply{302, "https://example.com/done?" + std::string(query), ""};
        });
    });
    const int port = listener.port();
    EXPECT_TRUE(exchange(port, "GET /other HTTP/1.1\r\n\r\n").starts_with("HTTP/1.1 404 "));
    // The path has to match as a whole; beginning with the redirect path is not enough.
    EXPECT_TRUE(exchange(port, "GET /oauth2redirect/x HTTP/1.1\r\n\r\n").starts_with("HTTP/1.1 404 "));
    EXPECT_TRUE(exchange(port, "GET /oauth2redirect HTTP/1.1\n\n").starts_with("HTTP/1.1 400 "));
    EXPECT_TRUE(exchange(port, "POST /oauth2redirect HTTP/1.1\r\n\r\n").starts_with("HTTP/1.1 405 "));
    // A client that connects and goes away without a word does not end the wait either.
    EXPECT_EQ(exchange(port, ""), "");
    const auto answer = exchange(port, "GET /oauth2redirect?code=c&state=s HTTP/1.1\r\nHost: x\r\n\r\n");
    waiter.join();
    EXPECT_TRUE(answer.starts_with("HTTP/1.1 302 Found\r\n")) << answer;
    EXPECT_NE(answer.find("\r\nLocation: https://example.com/done?code=c&state=s\r\n"), std::string::npos);
    // The wait returns the raw query, still undecoded, the same text that the reply callback was
    // given.
    EXPECT_EQ(delivered, "code=c&state=s");
}

TEST(LoopbackRedirectListener, closeEndsTheWaitWithNothing) {
    LoopbackRedirectListener listener("/r");
    // Starting from a value makes the check below meaningful: `delivered` can be empty only if the
    // wait itself returned nothing.
    std::optional<std::string> delivered = "unset";
    std::thread waiter([&] {
        delivered = listener.waitForRedirect([](std::string_view) { return LoopbackRedirectListener::Reply{}; });
    });
    // The waiter may or may not have entered its wait by now; the result has to be the same either
    // way, and the join would hang if the close were missed.
    listener.close();
    waiter.join();
    EXPECT_EQ(delivered, std::nullopt);
    // Closed before the wait: nothing at once.
    EXPECT_EQ(listener.waitForRedirect([](std::string_view) { return LoopbackRedirectListener::Reply{}; }),
              std::nullopt);
}

} // namespace
} // namespace Platform::SignIn
