#pragma once

// Memory freed by the program handed back to the system. The C library keeps what was freed for
// later allocations, in an arena for each thread that used it, and by default keeps more the larger
// the blocks freed before: after a reading on several threads, the engines' freed buffers held
// some five megabytes in each thread's arena, seventy on a machine of fifteen cores.
namespace FreedMemory {

// From now on each arena gives back what is freed at its end beyond the library's first bound (128 KB),
// however large the blocks freed before: for the whole process, called before threads that free
// much start.
void keepLittle();

// Every arena's free pages given back now (those at the end of an arena are kept to keepLittle()'s
// bound).
void giveBack();

} // namespace FreedMemory
