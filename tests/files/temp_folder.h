// A scratch data folder for tests: a fresh directory under the system's temp
// folder, removed again with everything in it, plus writers for the files a
// data folder holds (plain bytes, sparse files of a given size, PNG pictures
// written by libpng).
#pragma once

#include <png.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace quobble::test {

class TempFolder {
public:
    TempFolder() {
        static std::atomic<int> serial{0};
        path_ = std::filesystem::temp_directory_path() /
                ("quobble-files-" + std::to_string(getpid()) + "-" + std::to_string(serial++));
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~TempFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    // The folder as the engine wants it: ending with a separator.
    std::string data_path() const { return path_.string() + "/"; }
    std::filesystem::path at(const std::string& relative) const { return path_ / relative; }

    std::filesystem::path write(const std::string& relative, const std::string& bytes) const {
        const std::filesystem::path file = prepare(relative);
        std::ofstream(file, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        return file;
    }

    // A file of `size` bytes that takes (almost) no disk space: every byte zero.
    std::filesystem::path write_sparse(const std::string& relative, std::uintmax_t size) const {
        const std::filesystem::path file = prepare(relative);
        std::ofstream(file, std::ios::binary).close();
        std::filesystem::resize_file(file, size);
        return file;
    }

    // An RGBA picture; pixels are 0xAARRGGBB, rows top to bottom.
    bool write_png(const std::string& relative, std::int32_t width, std::int32_t height,
                   const std::vector<std::uint32_t>& pixels) const {
        const std::filesystem::path file = prepare(relative);
        png_image image{};
        image.version = PNG_IMAGE_VERSION;
        image.width = static_cast<png_uint_32>(width);
        image.height = static_cast<png_uint_32>(height);
        // 0xAARRGGBB held little-endian is the byte order B, G, R, A.
        image.format = PNG_FORMAT_BGRA;
        const int written = png_image_write_to_file(&image, file.c_str(), 0, pixels.data(), 0, nullptr);
        png_image_free(&image);
        return written != 0;
    }

private:
    std::filesystem::path prepare(const std::string& relative) const {
        const std::filesystem::path file = path_ / relative;
        std::filesystem::create_directories(file.parent_path());
        return file;
    }

    std::filesystem::path path_;
};

}  // namespace quobble::test
