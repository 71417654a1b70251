#pragma once

namespace Platform::Foundation {

/// Gives the memory that the allocator holds free back to the system. After a large structure is let go, the C
/// library keeps its pages for later allocations, and a process that has shown one long document holds them for
/// good. Takes some milliseconds on a large heap; does nothing where the C library has no such call.
void returnFreedMemory();

} // namespace Platform::Foundation
