/*
 * Gives the benchmark programs a median helper, round-by-round floor and subject samples, and a
 * console reporter that also checks figures against targets. As Google Benchmark reports runs,
 * SummaryReporter keeps each run's name and counter values. Afterwards printSummary matches those
 * names against the registered prefixes and prints one verdict line per matching target.
 * runBenchmarks fixes the order: it initialises, runs with the reporter, shuts down, and only then
 * prints the summary, which reads what ReportRuns collected.
 */
#include "bench/BenchSupport.h"

#include <algorithm>
#include <cstdio>
#include <iomanip>
#include <iostream>

namespace navlore::bench {

// Takes the values by copy because nth_element reorders them. Example {4, 1, 3, 2}: mid is 2, so 3
// lands at index 2 with smaller values before it; the largest of those is 2, giving 2.5.
double median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    const auto mid = values.size() / 2;
    std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(mid),
                     values.end());
    const double upper = values[mid];
    if (values.size() % 2 == 1)
        return upper;
    const double lower =
        *std::max_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(mid));
    return (lower + upper) / 2;
}

void SideBySide::add(double floor, double subject)
{
    m_floor.push_back(floor);
    m_subject.push_back(subject);
    // A zero floor would divide by zero, so that round's ratio is recorded as 0 and still counts
    // in the median.
    m_ratio.push_back(floor > 0 ? subject / floor : 0);
}

void SummaryReporter::expect(const std::string& benchmarkPrefix, Target target)
{
    // A multimap, so one prefix can carry several targets, each with its own summary line.
    m_targets.emplace(benchmarkPrefix, std::move(target));
}

void SummaryReporter::ReportRuns(const std::vector<Run>& runs)
{
    for (const auto& run : runs) {
        std::map<std::string, double> counters;
        for (const auto& [name, counter] : run.counters)
            counters[name] = counter.value;
        m_results.emplace_back(run.benchmark_name(), std::move(counters));
    }
    ConsoleReporter::ReportRuns(runs);
}

int SummaryReporter::printSummary(std::ostream& out) const
{
    int failures = 0;
    out << "\nSummary (each figure against its target)\n";
    for (const auto& [name, counters] : m_results) {
        for (const auto& [prefix, target] : m_targets) {
            // A starts-with test: "Tallomar4/save/money" matches the prefix "Tallomar4/save/". A
            // run that matches no prefix prints nothing.
            if (name.rfind(prefix, 0) != 0)
                continue;
            const auto it = counters.find(target.counter);
            // A run that lacks the target's counter is skipped and does not count as a failure.
            if (it == counters.end())
                continue;
            const bool holds = it->second <= target.limit;
            failures += holds ? 0 : 1;
            out << "  " << std::left << std::setw(44) << name << std::setw(12) << target.counter
                << std::right << std::fixed << std::setprecision(2) << std::setw(9) << it->second
                << ' ' << std::left << std::setw(3) << target.unit << " target <= " << target.limit
                << ' ' << target.unit << (holds ? "  ok" : "  MISSED") << '\n';
        }
    }
    return failures == 0 ? 0 : 1;
}

int runBenchmarks(int argc, char** argv, SummaryReporter& reporter)
{
    benchmark::Initialize(&argc, argv);
    // Exit code 2 tells unknown arguments apart from a missed target, which gives 1.
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 2;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return reporter.printSummary(std::cout);
}

} // namespace navlore::bench
