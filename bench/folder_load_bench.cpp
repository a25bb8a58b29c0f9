// Loading each folder of the real data set, beside the time it takes only to
// read the same files: the difference is what loading adds (parsing game.txt,
// decoding the pictures, frames and sounds, resetting the runtime). Each
// folder loads its top-level pictures as its game does (one or two).
// BM_LoadOverRead does both in turn in every iteration, on the thread's own
// CPU clock, so that a busy machine slows both alike: its `ratio` counter is
// the load's time over the read's, the figure to keep at or below 2.
#include <benchmark/benchmark.h>
#include <time.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "base/memory.h"
#include "engine/engine.h"
#include "engine/game_loading.h"
#include "files/data_folder.h"

namespace quobble {
namespace {

constexpr const char* kFolders[] = {"intro", "title", "bangman", "chase", "choochoo", "gotroll"};

struct FolderLoad {
    Engine* engine;
    const char* folder;
    std::vector<std::string> picture_names;
    std::vector<PictureEntry> pictures;
};

void load_folder_forever(void* argument) {
    auto* load = static_cast<FolderLoad*>(argument);
    for (;;) {
        load_game_assets(*load->engine, load->folder, load->pictures.data(), std::int32_t(load->pictures.size()));
        load->engine->fiber.yield();
    }
}

std::filesystem::path folder_path(const char* folder) { return std::filesystem::path(QUOBBLE_DATA_DIR) / folder; }

// The folder's files relative to the data folder, sprites included.
std::vector<std::string> files_of(const char* folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder_path(folder))) {
        if (entry.is_regular_file())
            names.push_back(std::filesystem::relative(entry.path(), QUOBBLE_DATA_DIR).generic_string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

// An engine ready to load one folder again and again on its game fiber.
struct FolderLoader {
    std::unique_ptr<Engine> engine = std::make_unique<Engine>();
    FolderLoad load;

    explicit FolderLoader(const char* folder) : load{engine.get(), folder, {}, {}} {
        engine->data.path = QUOBBLE_DATA_DIR "/";
        for (const auto& entry : std::filesystem::directory_iterator(folder_path(folder))) {
            if (entry.path().extension() == ".png") load.picture_names.push_back(entry.path().filename().string());
        }
        std::sort(load.picture_names.begin(), load.picture_names.end());
        for (std::size_t i = 0; i < load.picture_names.size(); ++i)
            load.pictures.push_back(PictureEntry{std::uint32_t(5 + i), load.picture_names[i].c_str()});
        engine->fiber.create(&load_folder_forever, &load);  // loading runs on the game fiber, as in the game
    }

    // One whole load; false (with the message in the state) when it failed.
    bool run(benchmark::State& state) {
        engine->fiber.resume();
        if (!engine->fatal.raised) return true;
        state.SkipWithError(engine->fatal.message);
        return false;
    }
};

// Reads every file of the list once; returns the bytes read.
std::int64_t read_files(const DataFolder& data, const std::vector<std::string>& names) {
    std::int64_t bytes = 0;
    for (const std::string& name : names) {
        std::uint32_t size = 0;
        std::uint8_t* file = read_data_file(data, name.c_str(), &size);
        benchmark::DoNotOptimize(file);
        bytes += size;
        free_block(file);
    }
    return bytes;
}

void BM_LoadFolder(benchmark::State& state) {
    const char* folder = kFolders[state.range(0)];
    FolderLoader loader(folder);
    for (auto _ : state) {
        if (!loader.run(state)) break;
    }
    state.SetLabel(folder);
}
BENCHMARK(BM_LoadFolder)->DenseRange(0, 5)->Unit(benchmark::kMillisecond);

void BM_ReadFolderFiles(benchmark::State& state) {
    const char* folder = kFolders[state.range(0)];
    const std::vector<std::string> names = files_of(folder);
    DataFolder data;
    data.path = QUOBBLE_DATA_DIR "/";
    std::int64_t bytes = 0;
    for (auto _ : state) bytes += read_files(data, names);
    state.SetBytesProcessed(bytes);
    state.SetLabel(folder);
}
BENCHMARK(BM_ReadFolderFiles)->DenseRange(0, 5)->Unit(benchmark::kMillisecond);

double thread_seconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

// The load's time (the reported time) beside the read's, in turns.
void BM_LoadOverRead(benchmark::State& state) {
    const char* folder = kFolders[state.range(0)];
    const std::vector<std::string> names = files_of(folder);
    DataFolder data;
    data.path = QUOBBLE_DATA_DIR "/";
    FolderLoader loader(folder);
    double read_seconds = 0;
    double load_seconds = 0;
    for (auto _ : state) {
        const double start = thread_seconds();
        benchmark::DoNotOptimize(read_files(data, names));
        const double read = thread_seconds();
        if (!loader.run(state)) break;
        const double loaded = thread_seconds();
        read_seconds += read - start;
        load_seconds += loaded - read;
        state.SetIterationTime(loaded - read);
    }
    state.counters["read_ms"] = benchmark::Counter(read_seconds * 1e3, benchmark::Counter::kAvgIterations);
    state.counters["load_ms"] = benchmark::Counter(load_seconds * 1e3, benchmark::Counter::kAvgIterations);
    state.counters["ratio"] = read_seconds > 0 ? load_seconds / read_seconds : 0;
    state.SetLabel(folder);
}
BENCHMARK(BM_LoadOverRead)->DenseRange(0, 5)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace quobble
