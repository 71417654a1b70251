#include <Platform/Foundation/FreedMemory.hpp>

// Any header of the C library says which C library it is.
#include <cstdlib>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace Platform::Foundation {

void returnFreedMemory() {
#if defined(__GLIBC__)
    (void)malloc_trim(0);
#endif
}

void mapLargeBlocksApart() {
#if defined(__GLIBC__)
    // The C library's own starting size, now fixed: setting it turns the raising off.
    (void)mallopt(M_MMAP_THRESHOLD, 128 * 1024);
#endif
}

} // namespace Platform::Foundation
