// Timing for the in-process benchmarks: processor time and the median of repeated runs.
#pragma once

#include <time.h>

#include <algorithm>
#include <cstddef>
#include <functional>
#include <vector>

namespace tilemo::bench {

/// The processor time of this process: on a machine shared with other work, the time spent
/// waiting for a core would otherwise swamp what is measured. Reads and page faults count, as
/// system time.
inline double ProcessorSeconds() {
  timespec now{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

/// Runs work until it has run at least minRuns times and for at least minSeconds (never more
/// than maxRuns times) and gives the median time of one run, in seconds.
inline double MedianSeconds(const std::function<void()>& work, int minRuns = 7, double minSeconds = 0.3,
                            int maxRuns = 500) {
  work();  // warm the page cache and the allocator
  std::vector<double> times;
  double total = 0;
  while ((static_cast<int>(times.size()) < minRuns || total < minSeconds) &&
         static_cast<int>(times.size()) < maxRuns) {
    const double start = ProcessorSeconds();
    work();
    const double seconds = ProcessorSeconds() - start;
    times.push_back(seconds);
    total += seconds;
  }
  std::nth_element(times.begin(), times.begin() + static_cast<std::ptrdiff_t>(times.size() / 2), times.end());
  return times[times.size() / 2];
}

/// Runs each piece of work once a round, in turn, for at least minRounds rounds and minSeconds
/// in all (never more than maxRounds), and gives the median time of one run of each. Taken
/// turn about, the pieces share whatever load the machine has, so the ratio of their medians
/// holds where medians taken one after the other drift apart.
inline std::vector<double> InterleavedMedianSeconds(const std::vector<std::function<void()>>& works, int minRounds,
                                                    double minSeconds, int maxRounds) {
  for (const auto& work : works) work();  // warm the page cache and the allocator
  std::vector<std::vector<double>> times(works.size());
  double total = 0;
  for (int round = 0; (round < minRounds || total < minSeconds) && round < maxRounds; ++round) {
    for (std::size_t i = 0; i < works.size(); ++i) {
      const double start = ProcessorSeconds();
      works[i]();
      const double seconds = ProcessorSeconds() - start;
      times[i].push_back(seconds);
      total += seconds;
    }
  }
  std::vector<double> medians;
  for (std::vector<double>& runs : times) {
    std::nth_element(runs.begin(), runs.begin() + static_cast<std::ptrdiff_t>(runs.size() / 2), runs.end());
    medians.push_back(runs[runs.size() / 2]);
  }
  return medians;
}

}  // namespace tilemo::bench
