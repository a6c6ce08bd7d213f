// The counters agree with the host's own figures (Wine reads them from
// /proc/meminfo, which the Z: drive shows).
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "memory_counters_win.h"

namespace pirkamero::win {
namespace {

std::map<std::string, double> HostMeminfoBytes() {
  std::map<std::string, double> values;
  std::ifstream in("Z:\\proc\\meminfo");
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    std::string name;
    double kb = 0;
    if (fields >> name >> kb) values[name.substr(0, name.size() - 1)] = kb * 1024;
  }
  return values;
}

TEST(MemInfoWinTest, CountersAgreeWithTheHost) {
  const auto host = HostMeminfoBytes();
  if (!host.count("MemTotal")) GTEST_SKIP() << "no /proc/meminfo on this host";

  const CounterSample sample = MemoryCountersWin().Read();
  ASSERT_TRUE(sample.counters) << sample.error;
  const double total = static_cast<double>(sample.counters->totalBytes);
  const double avail = static_cast<double>(sample.counters->availBytes);

  EXPECT_NEAR(total, host.at("MemTotal"), host.at("MemTotal") * 0.01);
  EXPECT_LE(avail, total);
  // Available memory moves while we look; a few per cent of the total.
  const double hostAvail = host.at("MemFree") + host.at("Buffers") + host.at("Cached");
  EXPECT_NEAR(avail, hostAvail, total * 0.05);
}

TEST(MemInfoWinTest, TotalsAboveFourGibibytesStayWhole) {
  const CounterSample sample = MemoryCountersWin().Read();
  ASSERT_TRUE(sample.counters);
  const auto host = HostMeminfoBytes();
  if (!host.count("MemTotal") || host.at("MemTotal") <= 4294967295.0) {
    GTEST_SKIP() << "host has no more than 4 GiB";
  }
  EXPECT_GT(sample.counters->totalBytes, 0xFFFFFFFFull);
}

}  // namespace
}  // namespace pirkamero::win
