#pragma once

#include <benchmark/benchmark.h>

#include <chrono>
#include <map>
#include <string>
#include <vector>

namespace navlore::bench {

using Clock = std::chrono::steady_clock;

inline double secondsSince(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// The middle value (the mean of the two middle ones for an even count); 0 for none.
double median(std::vector<double> values);

// Samples of one side-by-side measurement: in every round the floor and the subject run one after
// the other, so that a slow moment of the machine falls on both.
class SideBySide final {
public:
    void add(double floor, double subject);
    double floorMedian() const { return median(m_floor); }
    double subjectMedian() const { return median(m_subject); }
    // The median of the per-round ratios subject / floor.
    double ratio() const { return median(m_ratio); }

private:
    std::vector<double> m_floor, m_subject, m_ratio;
};

// One line of the closing summary: a ratio (or an absolute figure) against its target.
struct Target {
    std::string counter; // name of the benchmark counter that holds the figure
    double limit = 0;    // the figure must not exceed this
    std::string unit;    // "x" for a ratio, or the unit of an absolute figure
};

// Prints the usual console table, then one summary line per target of every benchmark run:
// the figure, the limit and whether it holds; printSummary() returns 0 when all of them hold.
class SummaryReporter final : public benchmark::ConsoleReporter {
public:
    void expect(const std::string& benchmarkPrefix, Target target);
    void ReportRuns(const std::vector<Run>& runs) override;
    int printSummary(std::ostream& out) const;

private:
    std::multimap<std::string, Target> m_targets;
    std::vector<std::pair<std::string, std::map<std::string, double>>> m_results;
};

// Runs the registered benchmarks with the summary reporter; returns 0 when every target holds.
int runBenchmarks(int argc, char** argv, SummaryReporter& reporter);

} // namespace navlore::bench
