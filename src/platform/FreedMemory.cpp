#include "platform/FreedMemory.h"

#include <cstdlib>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace FreedMemory {

void keepLittle() {
#if defined(__GLIBC__)
    // Setting it, even to its first value, stops the library raising it (to twice the largest block
    // freed, up to 64 MB).
    mallopt(M_TRIM_THRESHOLD, 128 * 1024);
#endif
}

void giveBack() {
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

} // namespace FreedMemory
