#pragma once

// Memory the program has freed, given back to the system. glibc keeps freed blocks in its heap for
// later use, so after a long ledger was closed the program would stay as large as it was with the
// ledger open; other C libraries give such memory back by themselves.
namespace FreedMemory {

// Worth a few milliseconds after a large table was freed, not after every small one.
void giveBack();

} // namespace FreedMemory
