// Timing shared by the benchmarks: the clock they read and the median of their runs.
#pragma once

#include <time.h>

#include <algorithm>
#include <chrono>
#include <vector>

namespace vrun::bench {

// Seconds: wall-clock time, or this process's processor time (steadier on a busy machine).
inline double Now(bool wall) {
  if (wall) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
  }
  timespec now{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

inline double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const std::size_t middle = values.size() / 2;
  return values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

}  // namespace vrun::bench
