#include "platform/core/FreedMemory.h"

// Tells which C library this is.
#include <cstdlib>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace FreedMemory {

void giveBack() {
#ifdef __GLIBC__
    malloc_trim(0);
#endif
}

} // namespace FreedMemory
