#pragma once
// This process's mappings of library code and read-only data, given back once they have served.
//
// Starting a software GL runs code from all over its compiler library (LLVM registers every pass
// and target at load), other libraries run their start-up code, and the kernel maps library code
// a whole cached folio at a time, so about 40 MB of code that ran once stays mapped and counts in
// the process's memory, and so do the read-only tables it read (about 8 MB of the compiler's).
// Unmapping them costs nothing lasting: the pages stay in the shared page cache, and whatever runs
// again is mapped back on its first use.

#include <cstddef>
#include <string_view>
#include <vector>

namespace bp {

struct CodePagesReleased {
  size_t mappings = 0;  // mappings given back
  size_t bytes = 0;  // of resident pages they had
};

// Unmaps the resident pages of every private, read-only file mapping (code, or the data of a
// library whose writable data is mapped, so the loader is done with it) whose path contains one
// of `libraries`. A mapping with a page of its own (written since it was mapped, as a
// debugger's breakpoint is) is left as it is, since giving it back would lose what was written.
// Does nothing where the system has no /proc/self/smaps.
CodePagesReleased releaseCodePages(const std::vector<std::string_view>& libraries);

}  // namespace bp
