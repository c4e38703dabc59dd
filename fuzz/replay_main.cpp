// Runs a fuzz target over every file of the folders given (its seed corpus
// and its regression inputs), as an ordinary test.
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

// The largest images a target accepts take a few seconds under the sanitizers
// on a slow machine; what took minutes before a mend must fail.
constexpr double kMaxSeconds = 20;

int main(int argc, char** argv) {
  size_t count = 0;
  bool slow = false;
  for (int i = 1; i < argc; ++i) {
    if (!std::filesystem::is_directory(argv[i])) continue;
    for (const auto& entry : std::filesystem::directory_iterator(argv[i])) {
      if (!entry.is_regular_file()) continue;
      std::ifstream in(entry.path(), std::ios::binary);
      std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      const auto start = std::chrono::steady_clock::now();
      LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
      ++count;
      // A hang is a finding too: no input may take seconds.
      const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
      if (seconds > kMaxSeconds) {
        std::printf("%s took %.1f s\n", entry.path().c_str(), seconds);
        slow = true;
      }
    }
  }
  std::printf("%zu inputs replayed\n", count);
  return slow ? 1 : 0;
}
