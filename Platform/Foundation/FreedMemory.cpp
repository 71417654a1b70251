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

} // namespace Platform::Foundation
