// Runs a harness without libFuzzer (a g++ build, the tests): every file of the seed folders, then
// random mutations of them until the time is up. An input that crashes or runs past the timeout
// is written to the artifact prefix first, as libFuzzer would.
//
//   NAME_fuzz [-max_total_time=SECONDS] [-timeout=SECONDS] [-dict=FILE] [-artifact_prefix=P] DIR...

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

// Replays the seeds in order, then spends what is left of the time on mutated copies of randomly
// picked ones. Each input goes through runOne in main, which puts the bytes and their artifact
// path into two globals before it calls the harness; the signal handler takes no other data, so
// both must be set first. Nothing measures coverage, and a mutated input is dropped after its run,
// so the corpus never grows. The harness is bound at link time: one per program.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

std::vector<uint8_t> current;       // the input being run, for the crash handler
// Formatted before each run, so the handler has no string to build or memory to allocate.
char crashPath[4096] = "crash-input";

void saveAndDie(int sig) {
  int fd = open(crashPath, O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (fd >= 0) {
    if (write(fd, current.data(), current.size())) {}
    close(fd);
  }
  const char* what = sig == SIGALRM ? "standalone driver: input ran past its timeout, saved to " : "standalone driver: crash, input saved to ";
  if (write(2, what, strlen(what))) {}
  if (write(2, crashPath, strlen(crashPath))) {}
  if (write(2, "\n", 1)) {}
  // With the default action back, a crash signal raised again ends the process with that signal's
  // own status instead of coming back here.
  signal(sig, SIG_DFL);
  if (sig == SIGALRM) sig = SIGABRT;
  raise(sig);
}

std::string readFile(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// libFuzzer's dictionary format: one "quoted token" a line, # comments.
std::vector<std::string> readDictionary(const std::string& file) {
  std::vector<std::string> tokens;
  std::ifstream in(file);
  for (std::string line; std::getline(in, line);) {
    // First and last quote on the line, so kw="ab" gives ab and the name before it is ignored. A
    // lone quote makes a == b and the line is skipped.
    auto a = line.find('"'), b = line.rfind('"');
    if (line.starts_with("#") || a == std::string::npos || b <= a) continue;
    std::string t;
    for (size_t i = a + 1; i < b; ++i) {
      if (line[i] == '\\' && i + 1 < b) {
        ++i;
        if (line[i] == 'x' && i + 2 < b) {
          t += static_cast<char>(std::stoi(line.substr(i + 1, 2), nullptr, 16));
          i += 2;
          continue;
        }
      }
      t += line[i];
    }
    tokens.push_back(t);
  }
  return tokens;
}

// d must not be an element of corpus, since the splice inserts from a corpus entry into d; main
// passes a copy.
void mutate(std::vector<uint8_t>& d, std::mt19937& rng, const std::vector<std::vector<uint8_t>>& corpus,
            const std::vector<std::string>& dict) {
  const int rounds = 1 + static_cast<int>(rng() % 4);
  for (int r = 0; r < rounds; ++r) {
    // May equal the size, so that inserts can append. Cases that touch an existing byte wrap it:
    // with 5 bytes, 5 becomes index 0.
    const size_t at = d.empty() ? 0 : rng() % (d.size() + 1);
    switch (rng() % 7) {
      case 0:
        if (!d.empty()) d[at % d.size()] ^= static_cast<uint8_t>(1u << (rng() % 8));
        break;
      case 1:
        if (!d.empty()) d[at % d.size()] = static_cast<uint8_t>(rng());
        break;
      case 2:
        // Removes 1 to 16 bytes, stopping at the end: from index 8 of 10, at most 2 go.
        if (!d.empty()) d.erase(d.begin() + static_cast<long>(at % d.size()),
                                d.begin() + static_cast<long>(std::min(d.size(), at % d.size() + 1 + rng() % 16)));
        break;
      case 3:
        d.insert(d.begin() + static_cast<long>(at), static_cast<uint8_t>(rng()));
        break;
      case 4:
        if (!dict.empty()) {
          const std::string& t = dict[rng() % dict.size()];
          d.insert(d.begin() + static_cast<long>(at), t.begin(), t.end());
        }
        break;
      case 5:
        if (!corpus.empty()) {  // splice in a piece of another seed
          const auto& other = corpus[rng() % corpus.size()];
          if (!other.empty()) {
            size_t from = rng() % other.size(), n = 1 + rng() % 64;
            // Keeps the piece inside the other seed: from 8 of 10 bytes, at most 2 are copied.
            n = std::min(n, other.size() - from);
            d.insert(d.begin() + static_cast<long>(at), other.begin() + static_cast<long>(from),
                     other.begin() + static_cast<long>(from + n));
          }
        }
        break;
      default:  // a number made extreme
        if (!d.empty()) {
          static const char* const extremes[] = {"1e39", "-1e39", "1.8e19", "nan", "1e308", "-0", "99999999", "2147483648"};
          std::string e = extremes[rng() % std::size(extremes)];
          d.insert(d.begin() + static_cast<long>(at), e.begin(), e.end());
        }
        break;
    }
  }
  // Caps growth at 1 MiB by cutting the tail, once all rounds are done. Seeds run unmutated are
  // not cut.
  if (d.size() > (1u << 20)) d.resize(1u << 20);
}

}  // namespace

int main(int argc, char** argv) {
  double seconds = 10, timeout = 20;
  std::string prefix = "./", dictFile;
  std::vector<std::filesystem::path> inputs;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a.starts_with("-max_total_time=")) seconds = std::stod(a.substr(16));
    else if (a.starts_with("-timeout=")) timeout = std::stod(a.substr(9));
    else if (a.starts_with("-artifact_prefix=")) prefix = a.substr(17);
    else if (a.starts_with("-dict=")) dictFile = a.substr(6);
    else if (a.starts_with("-")) continue;  // other libFuzzer flags mean nothing here
    else inputs.emplace_back(a);
  }
  std::vector<std::vector<uint8_t>> corpus;
  for (const auto& in : inputs) {
    // With an error code a missing path doesn't throw here; it counts as a file and reads as an
    // empty seed.
    std::error_code ec;
    if (std::filesystem::is_directory(in, ec)) {
      for (const auto& e : std::filesystem::recursive_directory_iterator(in))
        if (e.is_regular_file()) {
          std::string b = readFile(e.path());
          corpus.emplace_back(b.begin(), b.end());
        }
    } else {
      std::string b = readFile(in);
      corpus.emplace_back(b.begin(), b.end());
    }
  }
  std::vector<std::string> dict = dictFile.empty() ? std::vector<std::string>{} : readDictionary(dictFile);
  for (int sig : {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL, SIGALRM}) signal(sig, saveAndDie);

  std::mt19937 rng(static_cast<unsigned>(std::random_device{}()));
  const auto start = std::chrono::steady_clock::now();
  auto elapsed = [&] { return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(); };
  uint64_t runs = 0;
  auto runOne = [&](const std::vector<uint8_t>& input) {
    current = input;
    std::snprintf(crashPath, sizeof crashPath, "%scrash-%llu", prefix.c_str(), static_cast<unsigned long long>(runs));
    // alarm takes whole seconds and 0 would cancel it, so the extra one keeps a timeout of 0.5
    // armed, at 1 second.
    alarm(static_cast<unsigned>(timeout) + 1);
    LLVMFuzzerTestOneInput(current.data(), current.size());
    alarm(0);
    ++runs;
  };
  // Every seed runs even if the time is already up, but the clock has started, so slow seeds leave
  // less for mutation.
  for (const auto& seed : corpus) runOne(seed);
  // The picks below take a remainder by the corpus size, which must not be zero. The empty entry
  // is then counted in seed_inputs.
  if (corpus.empty()) corpus.emplace_back();
  while (elapsed() < seconds) {
    std::vector<uint8_t> d = corpus[rng() % corpus.size()];
    mutate(d, rng, corpus, dict);
    runOne(d);
  }
  std::printf("stat::number_of_executed_units: %llu\n", static_cast<unsigned long long>(runs));
  std::printf("stat::seed_inputs: %zu\n", corpus.size());
  return 0;
}
