// Helpers for the runtime tests: a heap-allocated Runtime (it is large),
// images whose pixels the fixture owns, and an event sink that records.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "runtime/events.h"
#include "runtime/runtime.h"

namespace quobble::test {

inline constexpr std::uint32_t kOpaque = 0xFF000000u;

class RuntimeTest : public ::testing::Test {
protected:
    std::unique_ptr<Runtime> owned = std::make_unique<Runtime>();
    Runtime& rt = *owned;

    // An image of one colour; the fixture keeps its pixels alive.
    Image make_image(std::int32_t width, std::int32_t height, std::uint32_t argb) {
        return make_image(width, height, std::vector<std::uint32_t>(static_cast<std::size_t>(width * height), argb));
    }

    Image make_image(std::int32_t width, std::int32_t height, std::vector<std::uint32_t> pixels) {
        storage_.push_back(std::move(pixels));
        return Image{width, height, storage_.back().data()};
    }

    // Appends a frame image and returns its number.
    std::int32_t add_frame(const Image& image) {
        const std::int32_t k = rt.screens.frame_count + 1;
        rt.screens.frames[k] = image;
        rt.screens.frame_count = k;
        return k;
    }

    void load_picture(std::int32_t slot, const Image& image) {
        rt.screens.pictures[slot].image = image;
        rt.screens.pictures[slot].loaded = true;
    }

    std::uint32_t pixel(std::int32_t screen, std::int32_t x, std::int32_t y) const {
        return rt.screens.pixels[screen][y * kScreenWidth + x];
    }

    void fill_screen(std::int32_t screen, std::uint32_t color) {
        for (auto& p : rt.screens.pixels[screen]) p = color;
    }

private:
    std::deque<std::vector<std::uint32_t>> storage_;
};

class RecordingSink : public EventSink {
public:
    void on_fade(std::int32_t ticks_per_step) override { fades.push_back(ticks_per_step); }
    std::vector<std::int32_t> fades;
};

}  // namespace quobble::test
