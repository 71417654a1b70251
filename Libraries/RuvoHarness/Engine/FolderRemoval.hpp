#pragma once

#include <filesystem>
#include <future>
#include <vector>

namespace RuvoHarness {

/// Removes `folders` with everything in them, in order, by `program -rf -- folders...` in a process of its own that
/// a thread of its own reaps: on a file system that does not answer, the child waits in the kernel, and neither the
/// caller nor the program's end waits with it. The child has its standard streams on /dev/null, no other descriptor
/// of the program, an empty environment, no signal blocked and every signal at its default.
///
/// Answers at once with the removal's end: true when the child ended with status 0 (a missing folder is no error).
/// While a removal of the same folders is under way, it is answered again rather than started once more. A child
/// that cannot be started is thrown (`SessionFileError` on the first folder).
std::shared_future<bool> removeInChild(const std::vector<std::filesystem::path>& folders,
                                       const std::filesystem::path& program = "/bin/rm");

} // namespace RuvoHarness
