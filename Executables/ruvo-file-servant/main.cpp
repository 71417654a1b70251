// The child of a file servant: makes the file calls that come on its socket, one at a time, and answers each. It
// holds nothing but the socket and its standard streams on /dev/null, and sleeps in the receive between calls.

#include <Platform/Foundation/FileCalls.hpp>

#include <cerrno>
#include <cstring>

#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/types.h>

namespace {

using namespace Platform::Foundation::FileCalls;

alignas(Request) char in[requestLimit];
alignas(Reply) char out[replyLimit];

/// The path of `size` bytes at `at`, or null when the request carries none; false when it does not end with its zero.
bool pathAt(const char* at, unsigned size, const char*& path) {
    path = size == 0 ? nullptr : at;
    return size == 0 || at[size - 1] == '\0';
}

} // namespace

int main() {
    ::prctl(PR_SET_NAME, "file servant");
    for (;;) {
        const ssize_t got = ::recv(socketDescriptor, in, sizeof in, 0);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < static_cast<ssize_t>(sizeof(Request))) {
            return 0; // the program closed its end or is gone
        }
        Request request;
        std::memcpy(&request, in, sizeof request);
        const char* path = nullptr;
        const char* path2 = nullptr;
        if (sizeof request + std::size_t{request.pathSize} + request.path2Size + request.dataSize !=
                static_cast<std::size_t>(got) ||
            request.pathSize > pathLimit || request.path2Size > pathLimit || request.outSize > partSize ||
            !pathAt(in + sizeof request, request.pathSize, path) ||
            !pathAt(in + sizeof request + request.pathSize, request.path2Size, path2)) {
            return 1;
        }
        const char* const data = in + sizeof request + request.pathSize + request.path2Size;
        const Reply reply = make(request, path, path2, data, out + sizeof(Reply));
        std::memcpy(out, &reply, sizeof reply);
        while (::send(socketDescriptor, out, sizeof reply + reply.dataSize, MSG_NOSIGNAL) < 0) {
            if (errno != EINTR) {
                return 0; // the program is gone
            }
        }
    }
}
