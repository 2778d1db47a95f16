// Start-up of the program against a bare Qt window with the same bars and a text view: each
// iteration starts a probe process (offscreen), which reports how long after its start its
// first frame with text was painted and its peak resident memory at that moment.
#include "settings/Settings.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <stdexcept>
#include <string>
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

void startup(benchmark::State& state, const char* program) {
    runProbe(program); // warms the file cache
    double rssTotal = 0;
    for (auto _ : state) {
        const ProbeResult result = runProbe(program);
        state.SetIterationTime(result.seconds);
        rssTotal += static_cast<double>(result.peakRssKb);
    }
    state.counters["peak_rss_MiB"] =
        benchmark::Counter(rssTotal / 1024.0 / static_cast<double>(state.iterations()));
}

} // namespace

int main(int argc, char** argv) {
    // The program reads its settings beside the executable; give it a first run's file so
    // that every run reads the same.
    const auto probeDir = std::filesystem::path(QUENMARK_PROBE).parent_path();
    quenmark::settings::saveSettings(probeDir / quenmark::settings::kSettingsFileName,
                                     quenmark::settings::Settings{});

    benchmark::RegisterBenchmark("startup/baseline_window", startup, BASELINE_PROBE)
        ->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);
    benchmark::RegisterBenchmark("startup/quenmark", startup, QUENMARK_PROBE)
        ->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
