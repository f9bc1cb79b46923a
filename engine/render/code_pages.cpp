#include "engine/render/code_pages.h"

#include <cctype>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace bp {

CodePagesReleased releaseCodePages(const std::vector<std::string_view>& libraries) {
  CodePagesReleased released;
#if defined(__linux__)
  struct Mapping {
    uintptr_t begin = 0, end = 0;
    size_t rssKb = 0, ownKb = 0;
    bool wanted = false;
    bool data = false;  // read-only data, not code
    std::string path;
  };
  std::vector<Mapping> found;
  // Libraries whose writable data is mapped: the loader has placed all their segments.
  std::set<std::string> placed;
  std::ifstream smaps("/proc/self/smaps");
  std::string line;
  while (std::getline(smaps, line)) {
    // A mapping's header: "begin-end perms offset dev inode path"; its counters follow.
    const size_t dash = line.find('-');
    if (dash != std::string::npos && dash > 0 && line.find(':') > dash && std::isxdigit(static_cast<unsigned char>(line[0]))) {
      std::istringstream head(line);
      std::string range, perms, offset, dev, inode, path;
      head >> range >> perms >> offset >> dev >> inode;
      std::getline(head >> std::ws, path);
      Mapping m;
      m.begin = std::stoull(range.substr(0, dash), nullptr, 16);
      m.end = std::stoull(range.substr(dash + 1), nullptr, 16);
      if ((perms == "r-xp" || perms == "r--p") && !path.empty() && path.front() == '/')
        for (std::string_view lib : libraries) m.wanted = m.wanted || path.find(lib) != std::string::npos;
      if (perms == "rw-p") placed.insert(path);
      m.data = perms == "r--p";
      if (m.data && m.wanted) m.path = path;
      found.push_back(m);
      continue;
    }
    if (found.empty()) continue;
    // Copy-on-write pages count as anonymous; a clean code mapping has none.
    size_t kb = 0;
    if (std::sscanf(line.c_str(), "Rss: %zu kB", &kb) == 1) found.back().rssKb = kb;
    else if (std::sscanf(line.c_str(), "Anonymous: %zu kB", &kb) == 1) found.back().ownKb = kb;
  }
  for (const Mapping& m : found) {
    if (!m.wanted || m.ownKb > 0 || m.rssKb == 0) continue;
    // While a library is being loaded its first mapping spans the whole file, read-only, and the
    // loader maps its code and data over parts of it: only once the data is there are the
    // read-only ranges final.
    if (m.data && !placed.count(m.path)) continue;
    if (madvise(reinterpret_cast<void*>(m.begin), m.end - m.begin, MADV_DONTNEED) != 0) continue;
    ++released.mappings;
    released.bytes += m.rssKb * 1024;
  }
#else
  (void)libraries;
#endif
  return released;
}

}  // namespace bp
