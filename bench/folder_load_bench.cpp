// Loading each folder of the real data set, beside the time it takes only to
// read the same files: the difference is what loading adds (parsing game.txt,
// decoding the pictures, frames and sounds, resetting the runtime). Each
// folder loads its top-level pictures as its game does (one or two).
#include <benchmark/benchmark.h>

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

void BM_LoadFolder(benchmark::State& state) {
    const char* folder = kFolders[state.range(0)];
    auto engine = std::make_unique<Engine>();
    engine->data.path = QUOBBLE_DATA_DIR "/";
    FolderLoad load{engine.get(), folder, {}, {}};
    for (const auto& entry : std::filesystem::directory_iterator(folder_path(folder))) {
        if (entry.path().extension() == ".png") load.picture_names.push_back(entry.path().filename().string());
    }
    std::sort(load.picture_names.begin(), load.picture_names.end());
    for (std::size_t i = 0; i < load.picture_names.size(); ++i)
        load.pictures.push_back(PictureEntry{std::uint32_t(5 + i), load.picture_names[i].c_str()});
    engine->fiber.create(&load_folder_forever, &load);  // loading runs on the game fiber, as in the game
    for (auto _ : state) {
        engine->fiber.resume();
        if (engine->fatal.raised) {
            state.SkipWithError(engine->fatal.message);
            break;
        }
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
    for (auto _ : state) {
        for (const std::string& name : names) {
            std::uint32_t size = 0;
            std::uint8_t* file = read_data_file(data, name.c_str(), &size);
            benchmark::DoNotOptimize(file);
            bytes += size;
            free_block(file);
        }
    }
    state.SetBytesProcessed(bytes);
    state.SetLabel(folder);
}
BENCHMARK(BM_ReadFolderFiles)->DenseRange(0, 5)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace quobble
