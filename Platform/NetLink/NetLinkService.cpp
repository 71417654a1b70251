/*
 * Sends HTTP requests over one session and answers with the body in memory or as a file on disk.
 * Both ways build the outgoing request alike and read the body chunk by chunk, but `data`
 * validates after reading, while `download` validates before it creates the file. The file object
 * deletes its file on destruction unless `keep` succeeded, so an exception while streaming leaves
 * nothing behind.
 */
#include <Platform/NetLink/NetLinkService.hpp>

#include <Platform/Concurrency/CancellationError.hpp>
#include <Platform/Foundation/UserFolders.hpp>
#include <Platform/HTTP/URLError.hpp>

#include <cerrno>
#include <system_error>
#include <utility>

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

namespace Platform::NetLink {

namespace {

// A missing status counts as 0 and is not accepted; 200 and 299 are inside the range, 199 and 300
// outside.
bool isAccepted(std::optional<std::int64_t> status) {
    const std::int64_t code = status.value_or(0);
    return code >= 200 && code <= 299;
}

/// A new file made with `mkstemp`, removed on destruction unless kept.
class DownloadFile {
public:
    explicit DownloadFile(const std::filesystem::path& folder) {
        std::filesystem::create_directories(folder);
        // `mkostemp` overwrites the six X characters in place, so it needs a writable string, and
        // the real name is known only after the call.
        std::string pattern = (folder / "download-XXXXXX").string();
        fd_ = ::mkostemp(pattern.data(), O_CLOEXEC);
        if (fd_ < 0) {
            throw std::system_error(errno, std::generic_category(),
                                    "cannot create a download file in " + folder.string());
        }
        path_ = pattern;
    }
    // A copy would close the same descriptor and remove the same path a second time.
    DownloadFile(const DownloadFile&) = delete;
    DownloadFile& operator=(const DownloadFile&) = delete;
    ~DownloadFile() {
        close();
        if (!kept_) {
            // The overload with an error code does not throw on a failed removal; an exception
            // leaving a destructor would end the program.
            std::error_code ignored;
            std::filesystem::remove(path_, ignored);
        }
    }

    void write(std::string_view bytes) {
        // `write` may take only part of the bytes: if 4 of 10 are written, the next pass sends the
        // other 6. An interrupted call wrote nothing and is repeated with the same bytes.
        while (!bytes.empty()) {
            const ssize_t written = ::write(fd_, bytes.data(), bytes.size());
            if (written < 0) {
                if (errno == EINTR) {
                    continue;
                }
                throw std::system_error(errno, std::generic_category(), "cannot write " + path_.string());
            }
            bytes.remove_prefix(static_cast<std::size_t>(written));
        }
    }

    /// Closes the file, reporting a failed final write, and keeps it on disk.
    [[nodiscard]] const std::filesystem::path& keep() {
        // The descriptor is set to -1 before the result is judged, so the destructor cannot close
        // a number that may since belong to another file. If this throws, `kept_` is still false
        // and the file is removed.
        if (::close(std::exchange(fd_, -1)) != 0 && errno != EINTR) {
            throw std::system_error(errno, std::generic_category(), "cannot write " + path_.string());
        }
        kept_ = true;
        return path_;
    }

private:
    void close() {
        if (fd_ >= 0) {
            ::close(std::exchange(fd_, -1));
        }
    }

    int fd_ = -1;
    std::filesystem::path path_;
    bool kept_ = false;
};

} // namespace

void URLSessionNetLinkService::defaultValidator(const NetLinkResponse& response) {
    if (!isAccepted(response.statusCode)) {
        // An empty body is reported as `nullopt`, not as an empty string.
        throw NetLinkServiceError(response.statusCode.value_or(0),
                                  response.body.empty() ? std::nullopt : std::optional(response.body));
    }
}

URLSessionNetLinkService::URLSessionNetLinkService(Platform::HTTP::URLSessionConfiguration configuration,
                                                   Validator validate,
                                                   std::optional<std::filesystem::path> downloadFolder)
    : session_(std::move(configuration)), validate_(std::move(validate)),
      downloadFolder_(downloadFolder ? std::move(*downloadFolder)
                                     : Platform::Foundation::UserFolders::current().cacheHome()) {}

Platform::HTTP::URLRequest URLSessionNetLinkService::outgoingRequest(const NetLinkRequest& request,
                                                                     const RequestConfigurator& config) const {
    Platform::HTTP::URLRequest outgoing;
    outgoing.url = request.url;
    outgoing.method = request.method == NetLinkRequest::Method::post ? "POST" : "GET";
    outgoing.setValue("application/json", "Accept");
    if (request.body) {
        outgoing.body = *request.body;
        outgoing.setValue("application/json", "Content-Type");
    } else if (request.method == NetLinkRequest::Method::post) {
        outgoing.body = std::string(); // an empty POST still states its length
    }
    // Runs last, so the configurator can replace the headers, method or body set above.
    if (config) {
        config(outgoing);
    }
    return outgoing;
}

NetLinkResponse URLSessionNetLinkService::data(const NetLinkRequest& request, const RequestConfigurator& config,
                                               const DataReceiver& onDidReceiveData) {
    const auto outgoing = outgoingRequest(request, config);
    NetLinkResponse response;
    try {
        auto answer = session_.bytes(outgoing);
        response.statusCode = answer.response.statusCode;
        while (auto chunk = answer.body.next()) {
            // The callback gets the chunk before it is added to the body, and also for a status
            // that is refused later, since validation waits for the end of the body.
            if (onDidReceiveData) {
                onDidReceiveData(*chunk);
            }
            response.body += *chunk;
        }
    } catch (const Platform::Concurrency::CancellationError&) {
        throw Platform::HTTP::URLError(Platform::HTTP::URLError::Code::cancelled);
    }
    validate_(response);
    return response;
}

Platform::Foundation::URL URLSessionNetLinkService::download(const NetLinkRequest& request,
                                                             const RequestConfigurator& config) {
    const auto outgoing = outgoingRequest(request, config);
    try {
        auto answer = session_.bytes(outgoing);
        NetLinkResponse response;
        response.statusCode = answer.response.statusCode;
        const bool accepted = isAccepted(response.statusCode);
        // The body of a status outside 200 to 299 is read first because the validator may put it
        // into its error.
        if (!accepted) {
            while (auto chunk = answer.body.next()) {
                response.body += *chunk;
            }
        }
        validate_(response);
        // Created only after the validator has returned, so a refusal touches no disk.
        DownloadFile file(downloadFolder_);
        if (accepted) {
            while (auto chunk = answer.body.next()) {
                file.write(*chunk);
            }
        } else {
            // Reached only when a custom validator lets such a status through; the stream is used
            // up by then, so the body comes from memory.
            file.write(response.body);
        }
        return Platform::Foundation::URL::fileURL(file.keep());
    } catch (const Platform::Concurrency::CancellationError&) {
        throw Platform::HTTP::URLError(Platform::HTTP::URLError::Code::cancelled);
    }
}

} // namespace Platform::NetLink
