// A process that starts the worker as its skill server would, hands its end of the socket pair to a child, and then
// becomes the expected skill server itself (handover-peer <skill server> <demo host>). The child calls "scan_junk"
// over the end it was handed and writes the call's outcome to standard output in one line. The skill server reads
// standard input, so the caller ends it by closing that.
#include <CleanupLinkCore/Client/CleanupBridgeClient.hpp>
#include <CleanupLinkCore/Transport/SocketPairClientTransport.hpp>

#include <cstring>
#include <string>

#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

using namespace CleanupLinkCore;

void sendDescriptor(int socket, int descriptor) {
    char byte = 0;
    iovec vector{&byte, 1};
    alignas(cmsghdr) char control[CMSG_SPACE(sizeof(int))] = {};
    msghdr message{};
    message.msg_iov = &vector;
    message.msg_iovlen = 1;
    message.msg_control = control;
    message.msg_controllen = sizeof control;
    cmsghdr* header = CMSG_FIRSTHDR(&message);
    header->cmsg_level = SOL_SOCKET;
    header->cmsg_type = SCM_RIGHTS;
    header->cmsg_len = CMSG_LEN(sizeof(int));
    std::memcpy(CMSG_DATA(header), &descriptor, sizeof descriptor);
    if (::sendmsg(socket, &message, 0) != 1) {
        ::_exit(3);
    }
}

int receiveDescriptor(int socket) {
    char byte = 0;
    iovec vector{&byte, 1};
    alignas(cmsghdr) char control[CMSG_SPACE(sizeof(int))] = {};
    msghdr message{};
    message.msg_iov = &vector;
    message.msg_iovlen = 1;
    message.msg_control = control;
    message.msg_controllen = sizeof control;
    if (::recvmsg(socket, &message, MSG_CMSG_CLOEXEC) != 1) {
        ::_exit(4);
    }
    const cmsghdr* header = CMSG_FIRSTHDR(&message);
    if (header == nullptr || header->cmsg_type != SCM_RIGHTS) {
        ::_exit(5);
    }
    int descriptor = -1;
    std::memcpy(&descriptor, CMSG_DATA(header), sizeof descriptor);
    return descriptor;
}

[[noreturn]] void callOverHandedEnd(int handover) {
    const int end = receiveDescriptor(handover);
    auto transport =
        std::make_shared<SocketPairClientTransport>([end]() -> std::expected<WorkerConnection, WorkerStartFailure> {
            return WorkerConnection{FrameChannel::make(end), [] {}};
        });
    std::string line;
    {
        CleanupBridgeClient client(transport, HelloLimits(), [](const std::string&) {});
        line = client.invoke("scan_junk", Platform::Foundation::JSONObject{}, {}, {}, {}).description() + "\n";
    }
    const bool written = ::write(STDOUT_FILENO, line.data(), line.size()) == static_cast<ssize_t>(line.size());
    ::_exit(written ? 0 : 6);
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        return 2;
    }
    int ends[2];
    int handover[2];
    int gate[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0 ||
        ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, handover) != 0 || ::pipe2(gate, O_CLOEXEC) != 0) {
        return 1;
    }
    if (::fork() == 0) {
        for (const int descriptor : {ends[0], ends[1], handover[0], gate[0], gate[1]}) {
            ::close(descriptor);
        }
        callOverHandedEnd(handover[1]);
    }
    if (::fork() == 0) {
        // The worker starts once its parent runs the skill server: the gate's writing end closes on that exec.
        ::close(gate[1]);
        char byte = 0;
        while (::read(gate[0], &byte, 1) > 0) {
        }
        if (::dup2(ends[1], 3) != 3) {
            ::_exit(126);
        }
        char* arguments[] = {argv[2],
                             const_cast<char*>("--noUI"),
                             const_cast<char*>("rskill-worker"),
                             const_cast<char*>("--fd"),
                             const_cast<char*>("3"),
                             nullptr};
        ::execv(argv[2], arguments);
        ::_exit(127);
    }
    ::close(ends[1]);
    ::close(gate[0]);
    sendDescriptor(handover[0], ends[0]);
    ::close(ends[0]);
    ::close(handover[0]);
    ::close(handover[1]);
    const int quiet = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (quiet < 0 || ::dup2(quiet, STDOUT_FILENO) != STDOUT_FILENO) {
        return 1;
    }
    char* arguments[] = {argv[1], const_cast<char*>("--stdio"), nullptr};
    ::execv(argv[1], arguments);
    return 127;
}
