#pragma once

namespace Platform::SQLite {

/// Makes SQLite's default file system, once for the process, one whose files opened on a thread that has a
/// `Platform::Foundation::FileServant` are reached through that servant for as long as they are open, so that a
/// mount that stops answering holds the servant's process rather than a thread of this one. Files opened on other
/// threads are the system's file system's, as before. The files are locked as the system's file system locks them,
/// so other programs share them as before. While a file is locked, and so written by no other program, it is read
/// through the servant's child in blocks of 64 KiB, kept until the lock goes (at most 4 MiB for each open file): the
/// pages SQLite then reads one at a time cost no call each.
void installServedFileSystem();

} // namespace Platform::SQLite
