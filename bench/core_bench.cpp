// The refresh tick against one read of the counters, and the log append
// with an empty and with a 1 GiB log, in one run. Prints the ratios.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>

#include "log_file_linux.h"
#include "memory_counters_linux.h"
#include "monitor.h"

namespace {

using pirkamero::CounterSample;
using pirkamero::Monitor;

// Being 64-bit, it makes the products below 64-bit too; 16384 * kMiB is 2^34, more than 32 bits
// hold.
constexpr std::uint64_t kMiB = 1024 * 1024;

void BM_Tick(benchmark::State& state) {
  Monitor monitor;
  monitor.ResetMinMax();
  monitor.ReadTotal({16384 * kMiB, 0});
  // Two samples in turn, so nothing can be carried over from the last tick.
  const CounterSample samples[] = {CounterSample::Of({16384 * kMiB, 6123 * kMiB + 12345}),
                                   CounterSample::Of({16384 * kMiB, 512 * kMiB})};
  std::size_t i = 0;
  for (auto _ : state) {
    // The low bit of i picks samples 0, 1, 0, 1 in turn.
    auto view = monitor.Tick(samples[i++ & 1], std::nullopt);
    // Keeps the compiler from dropping the work because its result is unused.
    benchmark::DoNotOptimize(view);
  }
}
BENCHMARK(BM_Tick);

void BM_ReadMeminfo(benchmark::State& state) {
  pirkamero::linux::MemoryCountersLinux counters;
  for (auto _ : state) {
    auto sample = counters.Read();
    benchmark::DoNotOptimize(sample);
  }
}
BENCHMARK(BM_ReadMeminfo);

// Appends to a log that starts empty or at 1 GiB (sparse).
void BM_Append(benchmark::State& state) {
  const auto dir =
      std::filesystem::temp_directory_path() / ("pirkamero-bench-" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  const std::string path = (dir / "mem.log").string();
  {
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0 || ftruncate(fd, state.range(0)) != 0) state.SkipWithError("cannot make the log");
    if (fd >= 0) close(fd);
  }
  pirkamero::linux::LogFileLinux log(path, "UTF-8");
  for (auto _ : state) {
    auto outcome = log.AppendLine("14:03:27 Szabad memória: 524288 kB (512.0 MB) 25%");
    benchmark::DoNotOptimize(outcome);
  }
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_Append)->Arg(0)->Arg(1LL << 30);

// Keeps each run's time per iteration for the ratios.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    // The base class prints the usual table; without this call it would be lost.
    ConsoleReporter::ReportRuns(runs);
    for (const auto& run : runs) {
      // Aggregate rows, such as the mean of repeated runs, are left out. A name reported again
      // overwrites its earlier time.
      if (run.run_type == Run::RT_Iteration && run.iterations > 0) {
        nanoseconds[run.benchmark_name()] = run.GetAdjustedRealTime();
      }
    }
  }
  std::map<std::string, double> nanoseconds;
};

// Both bounds are inclusive: 50 ns against 400 ns gives 0.125, which meets "at most 0.25". A
// missed target is only printed and leaves the exit code alone.
void Figure(const char* name, double value, double target, bool atMost) {
  const bool met = atMost ? value <= target : value >= target;
  std::printf("%-28s %10.4f ratio %8.4f target %s %.2f %s\n", name, value, value,
              atMost ? "<=" : ">=", target, met ? "met" : "NOT met");
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  auto& ns = reporter.nanoseconds;
  // Checked before any lookup, since operator[] would insert 0 for a benchmark left out by a
  // filter and spoil the ratios. The names carry the Arg value: 1LL << 30 is 1073741824.
  if (!ns.count("BM_Tick") || !ns.count("BM_ReadMeminfo") || !ns.count("BM_Append/0") ||
      !ns.count("BM_Append/1073741824")) {
    std::fprintf(stderr, "core_bench: a benchmark did not run\n");
    return 1;
  }
  std::printf("\nfigure                            value            (ratio)      target\n");
  std::printf("tick_ns %.1f  meminfo_read_ns %.1f  append_empty_ns %.1f  append_1GiB_ns %.1f\n",
              ns["BM_Tick"], ns["BM_ReadMeminfo"], ns["BM_Append/0"], ns["BM_Append/1073741824"]);
  Figure("tick/read", ns["BM_Tick"] / ns["BM_ReadMeminfo"], 0.25, true);
  Figure("append_1GiB/append_empty", ns["BM_Append/1073741824"] / ns["BM_Append/0"], 1.10, true);
  return 0;
}
