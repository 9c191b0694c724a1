#pragma once

namespace plat {

// Gives memory freed by the program back to the system where the allocator keeps it otherwise.
void ReturnFreedMemory();
// The most memory the process has held so far, in MiB: the peak resident set on the desktop, the
// size of the WebAssembly memory (which only grows) in the browser.
double PeakMemoryMegabytes();

}  // namespace plat
