#pragma once

namespace Platform::Foundation {

/// Gives the memory that the allocator holds free back to the system. After a large structure is let go, the C
/// library keeps its pages for later allocations, and a process that has shown one long document holds them for
/// good. Takes some milliseconds on a large heap; does nothing where the C library has no such call.
void returnFreedMemory();

/// Sets the C library's allocator up for a program that shows and lets go of long documents for hours: blocks of
/// 128 KiB and more are always mapped on their own and go back to the system as soon as they are freed. By default
/// the C library raises that size to the largest block freed so far (up to 32 MiB) and from then on carves such
/// blocks from its heaps, whose pages stay held, scattered among blocks still in use, long after the document that
/// took them is gone. Call it first in `main`, before any thread starts; does nothing where the C library has no
/// such setting.
void mapLargeBlocksApart();

} // namespace Platform::Foundation
