/*
 * Turns a libcurl result code into a URL-loading error kind. The lookup walks a constant table of
 * pairs from the top, takes the first row whose code matches, and falls back to a general kind
 * when no row does. It changes no shared state, so concurrent calls do not affect each other.
 */
#include <Platform/HTTP/CurlErrorMapping.hpp>

#include <algorithm>
#include <array>
#include <utility>

namespace Platform::HTTP::detail {

URLError::Code urlErrorCode(CURLcode result) {
    using Code = URLError::Code;
    // Many libcurl codes share one kind, so the table cannot be read backwards from a kind to a
    // code. A proxy name that does not resolve is kept apart from a host name that does not: the
    // first gives dnsLookupFailed, the second cannotFindHost. The array length is deduced, so a
    // new row needs no count changed.
    static constexpr auto table = std::to_array<std::pair<CURLcode, Code>>({
        {CURLE_UNSUPPORTED_PROTOCOL, Code::unsupportedURL},
        {CURLE_URL_MALFORMAT, Code::badURL},
        {CURLE_COULDNT_RESOLVE_PROXY, Code::dnsLookupFailed},
        {CURLE_COULDNT_RESOLVE_HOST, Code::cannotFindHost},
        {CURLE_COULDNT_CONNECT, Code::cannotConnectToHost},
        {CURLE_INTERFACE_FAILED, Code::notConnectedToInternet},
        {CURLE_OPERATION_TIMEDOUT, Code::timedOut},
        {CURLE_WEIRD_SERVER_REPLY, Code::badServerResponse},
        {CURLE_BAD_CONTENT_ENCODING, Code::badServerResponse},
        {CURLE_TOO_MANY_REDIRECTS, Code::badServerResponse},
        {CURLE_PARTIAL_FILE, Code::networkConnectionLost},
        {CURLE_GOT_NOTHING, Code::networkConnectionLost},
        {CURLE_SEND_ERROR, Code::networkConnectionLost},
        {CURLE_RECV_ERROR, Code::networkConnectionLost},
        {CURLE_HTTP2, Code::networkConnectionLost},
        {CURLE_HTTP2_STREAM, Code::networkConnectionLost},
        {CURLE_HTTP3, Code::networkConnectionLost},
        {CURLE_REMOTE_FILE_NOT_FOUND, Code::resourceUnavailable},
        {CURLE_FILESIZE_EXCEEDED, Code::resourceUnavailable},
        {CURLE_SSL_CONNECT_ERROR, Code::secureConnectionFailed},
        {CURLE_PEER_FAILED_VERIFICATION, Code::secureConnectionFailed},
        {CURLE_SSL_CERTPROBLEM, Code::secureConnectionFailed},
        {CURLE_SSL_CIPHER, Code::secureConnectionFailed},
        {CURLE_SSL_CACERT_BADFILE, Code::secureConnectionFailed},
        {CURLE_SSL_ISSUER_ERROR, Code::secureConnectionFailed},
        {CURLE_SSL_PINNEDPUBKEYNOTMATCH, Code::secureConnectionFailed},
        {CURLE_SSL_INVALIDCERTSTATUS, Code::secureConnectionFailed},
        {CURLE_SSL_CRL_BADFILE, Code::secureConnectionFailed},
        {CURLE_SSL_ENGINE_NOTFOUND, Code::secureConnectionFailed},
        {CURLE_SSL_ENGINE_SETFAILED, Code::secureConnectionFailed},
        {CURLE_SSL_ENGINE_INITFAILED, Code::secureConnectionFailed},
        {CURLE_USE_SSL_FAILED, Code::secureConnectionFailed},
        {CURLE_ABORTED_BY_CALLBACK, Code::cancelled},
        {CURLE_WRITE_ERROR, Code::cannotWriteToFile},
    });
    const auto found =
        std::find_if(table.begin(), table.end(), [&](const auto& entry) { return entry.first == result; });
    // CURLE_OK has no row, so it comes out as unknown too: test for success before calling.
    return found != table.end() ? found->second : Code::unknown;
}

} // namespace Platform::HTTP::detail
