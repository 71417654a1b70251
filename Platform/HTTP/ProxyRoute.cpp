/*
 * Decides from the host and the process environment which proxy a request takes, and renders a
 * proxy address for messages. The loopback test runs before the environment is read, so no
 * variable can send a loopback request through a proxy. The environment is read anew for each
 * other host, and nothing is cached.
 */
#include <Platform/HTTP/ProxyRoute.hpp>

#include <arpa/inet.h>
#include <curl/curl.h>
#include <netinet/in.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>

namespace Platform::HTTP::detail {
namespace {

std::string lowercased(std::string_view text) {
    std::string result(text);
    std::ranges::transform(result, result.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return result;
}

const char* environmentValue(const std::string& name) {
    return std::getenv(name.c_str());
}

} // namespace

bool isLoopbackHost(std::string_view host) {
    std::string name = lowercased(host);
    // A fully qualified name may end in a dot: "localhost." becomes "localhost".
    if (name.ends_with('.')) {
        name.pop_back();
    }
    if (name == "localhost") {
        return true;
    }
    if (name.size() > 2 && name.front() == '[' && name.back() == ']') {
        name = name.substr(1, name.size() - 2);
    }
    in_addr v4{};
    if (::inet_pton(AF_INET, name.c_str(), &v4) == 1) {
        return (ntohl(v4.s_addr) >> 24) == 127;
    }
    in6_addr v6{};
    if (::inet_pton(AF_INET6, name.c_str(), &v6) == 1) {
        return IN6_IS_ADDR_LOOPBACK(&v6) || (IN6_IS_ADDR_V4MAPPED(&v6) && v6.s6_addr[12] == 127);
    }
    return false;
}

std::string proxyFor(std::string_view scheme, std::string_view host) {
    if (isLoopbackHost(host)) {
        return {};
    }
    const std::string variable = lowercased(scheme) + "_proxy";
    const char* value = environmentValue(variable);
    // Upper-case HTTP_PROXY is left alone: a web server's CGI environment sets it from a request's "Proxy" field.
    if (!value && variable != "http_proxy") {
        std::string upper = variable;
        std::ranges::transform(upper, upper.begin(),
                               [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
        value = environmentValue(upper);
    }
    // A variable that is set but empty is not null: it ends the search and yields no proxy.
    if (!value) {
        value = environmentValue("all_proxy");
    }
    if (!value) {
        value = environmentValue("ALL_PROXY");
    }
    return value ? std::string(value) : std::string();
}

std::string proxyName(const std::string& proxy) {
    std::string name = "(unreadable proxy address)";
    CURLU* parsed = curl_url();
    if (!parsed) {
        return name;
    }
    char* scheme = nullptr;
    char* host = nullptr;
    char* port = nullptr;
    // Guessing the scheme lets an address without one, such as proxy:3128, parse; the other flag
    // admits schemes libcurl does not support.
    if (curl_url_set(parsed, CURLUPART_URL, proxy.c_str(), CURLU_GUESS_SCHEME | CURLU_NON_SUPPORT_SCHEME) ==
            CURLUE_OK &&
        curl_url_get(parsed, CURLUPART_SCHEME, &scheme, 0) == CURLUE_OK &&
        curl_url_get(parsed, CURLUPART_HOST, &host, 0) == CURLUE_OK) {
        name = std::string(scheme) + "://" + host;
        if (curl_url_get(parsed, CURLUPART_PORT, &port, 0) == CURLUE_OK) {
            name += ':';
            name += port;
        }
    }
    // Pointers that were not filled in are still null, which curl_free accepts.
    curl_free(port);
    curl_free(host);
    curl_free(scheme);
    curl_url_cleanup(parsed);
    return name;
}

} // namespace Platform::HTTP::detail
