#include "memory_counters_linux.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <limits>
#include <optional>

#include "unique_fd.h"

namespace pirkamero::linux {
namespace {

// "   2097152 kB" -> 2097152; anything else -> nothing.
std::optional<std::uint64_t> KilobyteField(std::string_view value) {
  while (!value.empty() && (value.front() == ' ' || value.front() == '\t')) value.remove_prefix(1);
  std::uint64_t kb = 0;
  const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), kb);
  if (ec != std::errc() || end == value.data()) return std::nullopt;
  std::string_view unit(end, static_cast<std::size_t>(value.data() + value.size() - end));
  while (!unit.empty() && (unit.back() == ' ' || unit.back() == '\t' || unit.back() == '\r')) {
    unit.remove_suffix(1);
  }
  if (unit != " kB") return std::nullopt;
  if (kb > std::numeric_limits<std::uint64_t>::max() / 1024) return std::nullopt;
  return kb;
}

}  // namespace

CounterSample ParseMeminfo(std::string_view text) {
  std::optional<std::uint64_t> totalKb;
  std::optional<std::uint64_t> availKb;
  std::size_t pos = 0;
  while (pos < text.size()) {
    std::size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view line = text.substr(pos, end - pos);
    pos = end + 1;
    const std::size_t colon = line.find(':');
    if (colon == std::string_view::npos) continue;
    const std::string_view key = line.substr(0, colon);
    std::optional<std::uint64_t>* slot = nullptr;
    if (key == "MemTotal") slot = &totalKb;
    if (key == "MemAvailable") slot = &availKb;
    if (slot == nullptr) continue;
    const auto kb = KilobyteField(line.substr(colon + 1));
    if (!kb)
      return CounterSample::Failed("Malformed " + std::string(key) + " line in /proc/meminfo");
    *slot = kb;
  }
  if (!totalKb) return CounterSample::Failed("No MemTotal line in /proc/meminfo");
  if (!availKb) return CounterSample::Failed("No MemAvailable line in /proc/meminfo");
  if (*totalKb == 0) return CounterSample::Failed("MemTotal is zero in /proc/meminfo");
  return CounterSample::Of({*totalKb * 1024, *availKb * 1024});
}

// The file stays open between ticks and is read again from its start with
// pread: the kernel regenerates /proc/meminfo at offset 0, and a tick then
// costs one system call instead of open, two reads and close.
CounterSample MemoryCountersLinux::Read() {
  if (!fd_) {
    fd_ = UniqueFd(::open(path_.c_str(), O_RDONLY | O_CLOEXEC));
    if (!fd_) return CounterSample::Failed("Cannot open " + path_ + ": " + std::strerror(errno));
  }
  CounterSample sample = ReadOpenFile();
  // A file that cannot be read is let go: the next tick opens the path
  // again, so a file put in its place meanwhile (replaced, mounted over or
  // unmounted) is the one read, and a broken one is not kept busy.
  if (!sample.counters) fd_.Close();
  return sample;
}

CounterSample MemoryCountersLinux::ReadOpenFile() {
  // The real file is a few kB; anything far larger is not a meminfo.
  constexpr std::size_t kLargest = std::size_t{1} << 20;
  if (text_.size() < 4096) text_.resize(4096);
  std::size_t length = 0;
  for (;;) {
    if (length == text_.size()) {
      if (text_.size() >= kLargest) {
        text_ = std::string();  // not kept at this size for the next tick
        return CounterSample::Failed(path_ + " is too large");
      }
      text_.resize(text_.size() * 2);
    }
    const ssize_t n = ::pread(fd_.get(), text_.data() + length, text_.size() - length,
                              static_cast<off_t>(length));
    if (n == 0) break;
    if (n < 0) {
      if (errno == EINTR) continue;
      return CounterSample::Failed("Cannot read " + path_ + ": " + std::strerror(errno));
    }
    length += static_cast<std::size_t>(n);
    // A read that leaves room is the whole text: /proc/meminfo is made in
    // one piece, and a file ends where a read comes up short. This spares
    // the second call that would only find the end.
    if (length < text_.size()) break;
  }
  return ParseMeminfo(std::string_view(text_.data(), length));
}

}  // namespace pirkamero::linux
