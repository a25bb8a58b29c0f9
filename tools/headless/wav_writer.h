// The headless runner's mixed output written as a 44100 Hz 16-bit stereo WAV
// while it plays: samples go to disk in blocks as they come, and the sizes in
// the header are filled in when the file is closed, so a run of any length
// keeps only one block in memory.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace quobble::headless {

class WavStream {
public:
    WavStream() = default;
    ~WavStream();
    WavStream(const WavStream&) = delete;
    WavStream& operator=(const WavStream&) = delete;

    // Creates the file with a header of zero sizes. False when it cannot be made.
    bool open(const std::string& path, int rate);
    // Appends interleaved stereo samples (left, right, ...).
    void write(const std::int16_t* samples, std::size_t count);
    // Writes what is buffered and the final sizes. False on any write error
    // since open, or when the data outgrew a WAV's 4 GiB.
    bool close();

private:
    void flush();
    std::FILE* file_ = nullptr;
    std::vector<std::uint8_t> block_;
    std::uint64_t data_bytes_ = 0;
    int rate_ = 0;
    bool failed_ = false;
};

}  // namespace quobble::headless
