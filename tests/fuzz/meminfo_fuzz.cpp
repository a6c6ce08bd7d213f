// /proc/meminfo as containers and odd kernels may give it: any bytes parse
// without harm, and MemTotal and MemAvailable, wherever they stand among
// other lines, give exactly their figures.
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "fuzz_check.h"
#include "memory_counters_linux.h"

using pirkamero::CounterSample;
using pirkamero::fuzz::Hash;
using pirkamero::linux::ParseMeminfo;

namespace {

std::vector<std::string_view> SplitLines(std::string_view text) {
  std::vector<std::string_view> lines;
  std::size_t pos = 0;
  while (pos < text.size()) {
    std::size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    lines.push_back(text.substr(pos, end - pos));
    pos = end + 1;
  }
  return lines;
}

bool StartsWith(std::string_view s, std::string_view prefix) {
  return s.substr(0, prefix.size()) == prefix;
}

// The kernel's layout: the key, a colon, spaces to column 16, the figure,
// " kB"; sometimes a tab or a carriage return on the way.
std::string Line(std::string_view key, std::uint64_t kb, std::uint64_t style) {
  std::string line(key);
  line += ':';
  const std::size_t pad = style % 20;
  line.append(pad, (style >> 5) % 4 == 0 ? '\t' : ' ');
  line += std::to_string(kb);
  line += " kB";
  if ((style >> 8) % 8 == 0) line += '\r';
  return line;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);

  // Anything: no crash, and a sample that succeeds is a sane one.
  const CounterSample any = ParseMeminfo(text);
  if (any.counters) {
    FUZZ_CHECK(any.counters->totalBytes > 0);
    FUZZ_CHECK(any.counters->totalBytes % 1024 == 0);
    FUZZ_CHECK(any.counters->availBytes % 1024 == 0);
    FUZZ_CHECK(any.error.empty());
  } else {
    FUZZ_CHECK(!any.error.empty());
  }

  // The input's other lines around two known figures, in either order.
  std::vector<std::string_view> others;
  for (const std::string_view line : SplitLines(text)) {
    if (!StartsWith(line, "MemTotal:") && !StartsWith(line, "MemAvailable:")) {
      others.push_back(line);
    }
  }
  const std::uint64_t h = Hash(text);
  const std::uint64_t limit = std::numeric_limits<std::uint64_t>::max() / 1024;
  // Small figures, the kernel's, and the edge of what bytes can hold.
  const std::uint64_t totalKb = (h >> 2) % 4 == 0 ? limit - (h >> 40) % 3 : 1 + (h >> 8) % limit;
  const std::uint64_t availKb = Hash(text, 1) % (h % 2 == 0 ? 4096 : limit + 1);
  const std::size_t totalAt = others.empty() ? 0 : Hash(text, 2) % (others.size() + 1);
  const std::size_t availAt = others.empty() ? 0 : Hash(text, 3) % (others.size() + 1);
  std::string composed;
  for (std::size_t i = 0; i <= others.size(); ++i) {
    if (i == totalAt) composed += Line("MemTotal", totalKb, Hash(text, 4)) + "\n";
    if (i == availAt) composed += Line("MemAvailable", availKb, Hash(text, 5)) + "\n";
    if (i < others.size()) composed.append(others[i]).append("\n");
  }
  const CounterSample sample = ParseMeminfo(composed);
  if (!sample.counters) {
    std::fprintf(stderr, "failed: %s\n", sample.error.c_str());
  }
  FUZZ_CHECK(sample.counters.has_value());
  FUZZ_CHECK(sample.counters->totalBytes == totalKb * 1024);
  FUZZ_CHECK(sample.counters->availBytes == availKb * 1024);
  return 0;
}
