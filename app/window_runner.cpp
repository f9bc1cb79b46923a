#include "app/window_runner.h"

#include <cstdio>

namespace bp {

int runWindowed(Engine&, const Options&) {
  std::fprintf(stderr, "baypark: no window backend is built yet; use --headless\n");
  return 2;
}

}  // namespace bp
