/*
 * Checks process handles, executable identities and socket peers against the test process itself,
 * a child that has ended, and a pipe.
 */
#include <Platform/ProcessIdentity/ExecutableIdentity.hpp>
#include <Platform/ProcessIdentity/PeerCredentials.hpp>
#include <Platform/ProcessIdentity/ProcessHandle.hpp>

#include <gtest/gtest.h>

#include <cerrno>

#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

namespace Platform::ProcessIdentity {
namespace {

TEST(ProcessIdentity, ThisProcess) {
    const auto handle = ProcessHandle::open(::getpid());
    ASSERT_TRUE(handle);
    // Two routes to one binary: the handle's directory and the caller's own link must give the
    // same device and inode.
    EXPECT_EQ(handle->executable(), ExecutableIdentity::of("/proc/self/exe"));
    EXPECT_NE(handle->executable(), ExecutableIdentity::of("/bin/sh"));
    EXPECT_EQ(handle->users(), (ProcessUsers{::getuid(), ::geteuid()}));
    EXPECT_EQ(ExecutableIdentity::of("/nonexistent"), std::unexpected(ENOENT));
}

TEST(ProcessIdentity, GoneProcesses) {
    const pid_t child = ::fork();
    if (child == 0) {
        ::_exit(0);
    }
    int status = 0;
    // The child must be reaped first; until then it still holds its process id.
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_EQ(ProcessHandle::open(child).error(), ESRCH);
    EXPECT_EQ(ProcessHandle::open(0).error(), ESRCH);
}

TEST(ProcessIdentity, PeerCredentialsNameThePairsCreator) {
    int pair[2];
    ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, pair), 0);
    // Both ends were made here, so the peer is this process although nothing connected.
    EXPECT_EQ(peerCredentials(pair[1]), (PeerCredentials{::getpid(), ::getuid(), ::getgid()}));
    ::close(pair[0]);
    ::close(pair[1]);
    int ends[2];
    ASSERT_EQ(::pipe(ends), 0);
    EXPECT_EQ(peerCredentials(ends[0]), std::unexpected(ENOTSOCK));
    ::close(ends[0]);
    ::close(ends[1]);
}

} // namespace
} // namespace Platform::ProcessIdentity
