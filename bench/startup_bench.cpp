// Start-up of the program against a bare Qt window with the same bars and a text view: each
// iteration starts both probe processes (offscreen), which report how long after their start
// their first frame with text was painted and their peak resident memory at that moment.
#include "Settings.h"
#include "SettingsLocation.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <spawn.h>
#include <stdexcept>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

struct ProbeResult {
    double seconds;
    long peakRssKb;
};

long long monotonicNs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return now.tv_sec * 1'000'000'000LL + now.tv_nsec;
}

ProbeResult runProbe(const char* program) {
    int pipeFds[2];
    if (pipe(pipeFds) != 0)
        throw std::runtime_error("pipe");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    // Qt's offscreen warnings would mix with the table.
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);

    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        const std::string entry(*e);
        if (!entry.starts_with("QT_QPA_PLATFORM=") && !entry.starts_with("QUENMARK_PROBE_T0="))
            env.push_back(entry);
    }
    env.push_back("QT_QPA_PLATFORM=offscreen");
    env.push_back("QUENMARK_PROBE_T0=" + std::to_string(monotonicNs()));
    std::vector<char*> envp;
    for (auto& entry : env)
        envp.push_back(entry.data());
    envp.push_back(nullptr);
    char* argv[] = {const_cast<char*>(program), nullptr};

    pid_t child = 0;
    const int spawned = posix_spawn(&child, program, &actions, nullptr, argv, envp.data());
    posix_spawn_file_actions_destroy(&actions);
    close(pipeFds[1]);
    if (spawned != 0) {
        close(pipeFds[0]);
        throw std::runtime_error(std::string("cannot start ") + program);
    }
    std::string output;
    char buffer[256];
    for (ssize_t n; (n = read(pipeFds[0], buffer, sizeof buffer)) > 0;)
        output.append(buffer, static_cast<std::size_t>(n));
    close(pipeFds[0]);
    int status = 0;
    waitpid(child, &status, 0);

    long long micros = -1;
    long rss = -1;
    if (std::sscanf(output.c_str(), "first_frame_us=%lld peak_rss_kb=%ld", &micros, &rss) != 2 ||
        micros < 0)
        throw std::runtime_error(std::string(program) + " reported no first frame: " + output);
    return {static_cast<double>(micros) / 1e6, rss};
}

double percentile(std::vector<double> values, double fraction) {
    std::sort(values.begin(), values.end());
    return values[static_cast<std::size_t>(fraction * static_cast<double>(values.size() - 1))];
}

// The two programs take turns, so that both meet the same load on a shared machine. The
// iteration time is the program's; the counters hold both, in milliseconds and MiB.
void startup(benchmark::State& state) {
    runProbe(BASELINE_PROBE); // warms the file cache
    runProbe(QUENMARK_PROBE);
    std::vector<double> program, baseline, programRss, baselineRss;
    for (auto _ : state) {
        const ProbeResult base = runProbe(BASELINE_PROBE);
        const ProbeResult ours = runProbe(QUENMARK_PROBE);
        state.SetIterationTime(ours.seconds);
        baseline.push_back(base.seconds * 1e3);
        program.push_back(ours.seconds * 1e3);
        baselineRss.push_back(static_cast<double>(base.peakRssKb) / 1024.0);
        programRss.push_back(static_cast<double>(ours.peakRssKb) / 1024.0);
    }
    // The lower quartile is the least disturbed by other processes; the median is shown too.
    state.counters["ms_p25"] = percentile(program, 0.25);
    state.counters["base_ms_p25"] = percentile(baseline, 0.25);
    state.counters["ms_median"] = percentile(program, 0.5);
    state.counters["base_ms_median"] = percentile(baseline, 0.5);
    state.counters["time_ratio_p25"] = percentile(program, 0.25) / percentile(baseline, 0.25);
    state.counters["rss_MiB"] = percentile(programRss, 0.5);
    state.counters["base_rss_MiB"] = percentile(baselineRss, 0.5);
    state.counters["rss_ratio"] = percentile(programRss, 0.5) / percentile(baselineRss, 0.5);
}

} // namespace

int main(int argc, char** argv) {
    // The program reads its settings beside the executable; give it a first run's file so
    // that every run reads the same.
    const auto probeDir = std::filesystem::path(QUENMARK_PROBE).parent_path();
    quenmark::settings::saveSettings(probeDir / quenmark::settings::kSettingsFileName,
                                     quenmark::settings::Settings{});

    benchmark::RegisterBenchmark("startup_to_first_frame", startup)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond)
        ->Iterations(40);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
