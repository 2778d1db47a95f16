// The settings file: load and save as the program does them, each beside the least that the
// same work costs (reading or replacing a file of the same bytes).
#include "Settings.h"
#include "SettingsLocation.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace quenmark::settings;
using namespace quenmark::files;

namespace {

// A settings file as a second run finds it, with another program's section in front.
struct SettingsFolder {
    fs::path dir;
    fs::path file;
    std::string bytes;
    SettingsFolder() {
        dir = fs::temp_directory_path() / ("quenmark-bench-" + std::to_string(::getpid()));
        fs::create_directories(dir);
        file = dir / kSettingsFileName;
        std::ofstream(file, std::ios::binary) << "[Other]\r\nKept=1\r\n";
        saveSettings(file, Settings{});
        std::ifstream in(file, std::ios::binary);
        std::ostringstream all;
        all << in.rdbuf();
        bytes = all.str();
    }
    ~SettingsFolder() { fs::remove_all(dir); }
};

SettingsFolder& folder() {
    static SettingsFolder instance;
    return instance;
}

void settings_load(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(loadSettings(folder().file));
}

void baseline_read_same_file(benchmark::State& state) {
    for (auto _ : state) {
        std::ifstream in(folder().file, std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        benchmark::DoNotOptimize(bytes);
    }
}

void settings_save(benchmark::State& state) {
    Settings values;
    for (auto _ : state) {
        values.fontSize = values.fontSize == 16 ? 17 : 16;
        saveSettings(folder().file, values);
    }
}

// What any save that cannot lose the old file needs: a new file, synced, renamed over the old,
// and the folder synced.
void baseline_replace_same_bytes_synced(benchmark::State& state) {
    const fs::path temp = folder().dir / "replace.tmp";
    const fs::path target = folder().dir / "replace.ini";
    for (auto _ : state) {
        const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
        if (::write(fd, folder().bytes.data(), folder().bytes.size()) < 0 || ::fsync(fd) != 0)
            state.SkipWithError("write failed");
        ::close(fd);
        std::rename(temp.c_str(), target.c_str());
        const int dirFd = ::open(folder().dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        ::fsync(dirFd);
        ::close(dirFd);
    }
}

void baseline_write_same_bytes_unsynced(benchmark::State& state) {
    const fs::path target = folder().dir / "plain.ini";
    for (auto _ : state)
        std::ofstream(target, std::ios::binary) << folder().bytes;
}

// A settings file at the start of `mebibytes` of another program's lines, all real data.
fs::path largeFile(std::size_t mebibytes) {
    fs::path file = folder().dir / ("large-" + std::to_string(mebibytes) + "-template.ini");
    if (!fs::exists(file)) {
        std::ofstream out(file, std::ios::binary);
        out << "[Quenmark]\r\nColor=0\r\n";
        std::string block;
        while (block.size() < (std::size_t{1} << 20))
            block += "[Other]\r\nKey=a line of another program's, real data\r\n";
        for (std::size_t written = 0; written < mebibytes; ++written)
            out << block;
    }
    return file;
}

// A save over a large file, from a fresh copy each time (the first save cuts a huge one).
void settings_save_large_file(benchmark::State& state) {
    const auto mebibytes = static_cast<std::size_t>(state.range(0));
    const fs::path target = folder().dir / "large.ini";
    Settings values;
    std::uintmax_t before = 0;
    for (auto _ : state) {
        state.PauseTiming();
        fs::copy_file(largeFile(mebibytes), target, fs::copy_options::overwrite_existing);
        before = fs::file_size(target);
        state.ResumeTiming();
        try {
            saveSettings(target, values);
        } catch (const FileWriteError& error) {
            if (error.problem() != WriteProblem::EndLeftOut)
                state.SkipWithError(error.what());
        }
    }
    state.counters["MiB before"] = static_cast<double>(before) / (1 << 20);
    state.counters["MiB after"] = static_cast<double>(fs::file_size(target)) / (1 << 20);
    fs::remove(target);
}

// What a save that kept every byte would cost at the least: the whole file copied, synced.
void baseline_copy_whole_file_synced(benchmark::State& state) {
    const fs::path source = largeFile(static_cast<std::size_t>(state.range(0)));
    const fs::path target = folder().dir / "copy.ini";
    std::string buffer(std::size_t{1} << 20, '\0');
    for (auto _ : state) {
        const int from = ::open(source.c_str(), O_RDONLY | O_CLOEXEC);
        const int to = ::open(target.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
        ssize_t count = 0;
        while ((count = ::read(from, buffer.data(), buffer.size())) > 0)
            if (::write(to, buffer.data(), static_cast<std::size_t>(count)) != count)
                state.SkipWithError("write failed");
        if (::fsync(to) != 0)
            state.SkipWithError("fsync failed");
        ::close(from);
        ::close(to);
    }
    fs::remove(target);
}

} // namespace

BENCHMARK(settings_save_large_file)
    ->Arg(1)
    ->Arg(1024)
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(baseline_copy_whole_file_synced)
    ->Arg(1)
    ->Arg(1024)
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(settings_load)->Unit(benchmark::kMicrosecond);
BENCHMARK(baseline_read_same_file)->Unit(benchmark::kMicrosecond);
BENCHMARK(settings_save)->Unit(benchmark::kMicrosecond);
BENCHMARK(baseline_replace_same_bytes_synced)->Unit(benchmark::kMicrosecond);
BENCHMARK(baseline_write_same_bytes_unsynced)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
