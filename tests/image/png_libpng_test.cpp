// The PNG decoder against libpng: pictures of every colour type and bit depth,
// plain and interlaced, with and without transparency, odd sizes and the data
// split over several IDAT chunks, are written by libpng, read back by libpng
// as raw samples and by the decoder as pixels; the decoder's pixels must be
// libpng's samples under the decoder's conversion rules.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <tuple>

#include "png_decode_check.h"
#include "png_files.h"

namespace quobble::test {
namespace {

struct Format {
    int colour_type;
    int depth;
};

const Format kFormats[] = {{0, 1}, {0, 2}, {0, 4}, {0, 8}, {0, 16}, {2, 8},  {2, 16}, {3, 1},
                           {3, 2}, {3, 4}, {3, 8}, {4, 8}, {4, 16}, {6, 8}, {6, 16}};

struct Size {
    std::uint32_t width;
    std::uint32_t height;
};

const Size kSizes[] = {{1, 1}, {2, 1}, {1, 2}, {3, 3}, {5, 7}, {9, 4}, {17, 13}, {33, 2}, {2, 33}, {70, 23}};

// A picture with smooth stretches, edges and noise, so that every filter
// has something to win and the colour key hits some pixels.
LibpngImage make_image(const Format& format, const Size& size, bool interlaced, bool transparency,
                       std::uint32_t seed) {
    std::mt19937 random(seed);
    LibpngImage image;
    image.width = size.width;
    image.height = size.height;
    image.depth = format.depth;
    image.colour_type = format.colour_type;
    image.interlaced = interlaced;
    const int channels = channels_of(format.colour_type);
    std::uint32_t top = (1u << format.depth) - 1;
    if (format.colour_type == 3) {
        const std::uint32_t entries = std::min<std::uint32_t>(top + 1, 1 + random() % 256);
        for (std::uint32_t i = 0; i < entries * 3; ++i) image.palette_rgb.push_back(static_cast<std::uint8_t>(random()));
        top = entries - 1;  // indices stay inside the palette
        if (transparency) {
            for (std::uint32_t i = 0; i <= top / 2; ++i) image.palette_alpha.push_back(static_cast<std::uint8_t>(random()));
        }
    }
    for (std::uint32_t y = 0; y < size.height; ++y) {
        for (std::uint32_t x = 0; x < size.width; ++x) {
            for (int c = 0; c < channels; ++c) {
                std::uint32_t value = (x * (3 + static_cast<std::uint32_t>(c)) + y * 5) * (top / 31 + 1);
                if (random() % 4 == 0) value = random();
                if ((x / 4 + y / 3) % 5 == 0) value = static_cast<std::uint32_t>(c) * 77;
                image.samples.push_back(static_cast<std::uint16_t>(value % (top + 1)));
            }
        }
    }
    if (transparency && (format.colour_type == 0 || format.colour_type == 2)) {
        // The key is a colour the picture has.
        image.has_key = true;
        const std::size_t at = (size.height / 2 * size.width + size.width / 2) * static_cast<std::size_t>(channels);
        for (int c = 0; c < channels; ++c) image.key[c] = image.samples[at + static_cast<std::size_t>(c)];
    }
    return image;
}

using Case = std::tuple<int, bool, bool>;  // format index, interlaced, transparency

std::string case_name(const ::testing::TestParamInfo<Case>& param_info) {
    const auto& [format, interlaced, transparency] = param_info.param;
    return "type" + std::to_string(kFormats[format].colour_type) + "_depth" + std::to_string(kFormats[format].depth) +
           (interlaced ? "_adam7" : "_plain") + (transparency ? "_trns" : "");
}

class PngAgainstLibpng : public ::testing::TestWithParam<Case> {};

TEST_P(PngAgainstLibpng, DecodesToLibpngSamplesUnderTheConversionRules) {
    const auto& [format_index, interlaced, transparency] = GetParam();
    const Format& format = kFormats[format_index];
    std::uint32_t seed = 100;
    for (const Size& size : kSizes) {
        ++seed;
        SCOPED_TRACE(std::to_string(size.width) + "x" + std::to_string(size.height));
        const LibpngImage written = make_image(format, size, interlaced, transparency, seed);
        // Small IDAT chunks for every other size: the data spans several.
        const Bytes file = write_with_libpng(written, seed % 2 == 0 ? 8192 : 23);
        ASSERT_FALSE(file.empty()) << "libpng refused to write the picture";

        LibpngImage reference;
        ASSERT_TRUE(read_with_libpng(file, reference));
        ASSERT_EQ(reference.samples, written.samples) << "libpng's round trip itself differs";
        ASSERT_EQ(reference.has_key, written.has_key);

        const Decoded ours = decode(file);
        ASSERT_TRUE(ours.ok);
        EXPECT_EQ(ours.width, static_cast<std::int32_t>(size.width));
        EXPECT_EQ(ours.height, static_cast<std::int32_t>(size.height));
        const std::vector<std::uint32_t> expected = expected_pixels(reference);
        ASSERT_EQ(ours.pixels.size(), expected.size());
        for (std::size_t i = 0; i < expected.size(); ++i) {
            ASSERT_EQ(ours.pixels[i], expected[i]) << "pixel " << i % size.width << "," << i / size.width;
        }
        // Grey and RGB pixels are never 0 but for the key. The key is the
        // colour of the middle pixel, so it hides at least that one, except in
        // 16-bit RGB pictures, which ignore it.
        if (format.colour_type == 0 || format.colour_type == 2) {
            const bool key_applies = written.has_key && !(format.colour_type == 2 && format.depth == 16);
            const auto hidden = std::count(expected.begin(), expected.end(), 0u);
            EXPECT_EQ(hidden > 0, key_applies);
        }
    }
}

// Every format plain and interlaced, and again with tRNS where the colour
// type takes one (not grey + alpha or RGBA).
std::vector<Case> all_cases() {
    std::vector<Case> cases;
    for (int format = 0; format < static_cast<int>(std::size(kFormats)); ++format) {
        const bool takes_trns = kFormats[format].colour_type != 4 && kFormats[format].colour_type != 6;
        for (const bool interlaced : {false, true}) {
            cases.emplace_back(format, interlaced, false);
            if (takes_trns) cases.emplace_back(format, interlaced, true);
        }
    }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(EveryFormat, PngAgainstLibpng, ::testing::ValuesIn(all_cases()), case_name);

// Pictures whose inflated data is many times the decoder's window, among
// them rows wider than a match can reach back (4096 pixels of 16-bit RGBA
// make 32769 bytes a row): rows cut by the window's end, matches reaching
// back over a slide of the window, and passes ending inside a window.
TEST(PngAgainstLibpngLarge, PicturesLargerThanTheWindow) {
    const Format formats[] = {{6, 16}, {6, 8}, {2, 8}, {0, 1}, {3, 8}, {4, 16}};
    const Size sizes[] = {{4096, 5}, {701, 397}};
    std::uint32_t seed = 500;
    for (const Format& format : formats) {
        for (const Size& size : sizes) {
            for (const bool interlaced : {false, true}) {
                ++seed;
                SCOPED_TRACE("type " + std::to_string(format.colour_type) + " depth " + std::to_string(format.depth) +
                             " " + std::to_string(size.width) + "x" + std::to_string(size.height) +
                             (interlaced ? " adam7" : " plain"));
                const LibpngImage written = make_image(format, size, interlaced, false, seed);
                const Bytes file = write_with_libpng(written);
                ASSERT_FALSE(file.empty());
                LibpngImage reference;
                ASSERT_TRUE(read_with_libpng(file, reference));
                const Decoded ours = decode(file);
                ASSERT_TRUE(ours.ok) << png_error_text(ours.error);
                EXPECT_TRUE(ours.pixels == expected_pixels(reference));
            }
        }
    }
}

TEST(PngAgainstLibpngInterlace, InterlacedAndPlainGiveTheSamePixels) {
    for (const Format& format : kFormats) {
        SCOPED_TRACE("type " + std::to_string(format.colour_type) + " depth " + std::to_string(format.depth));
        for (const Size& size : {Size{3, 3}, Size{8, 8}, Size{13, 11}}) {
            const LibpngImage plain = make_image(format, size, false, true, 7);
            LibpngImage interlaced = plain;
            interlaced.interlaced = true;
            const Decoded a = decode(write_with_libpng(plain));
            const Decoded b = decode(write_with_libpng(interlaced));
            ASSERT_TRUE(a.ok && b.ok);
            EXPECT_EQ(a.pixels, b.pixels);
        }
    }
}

}  // namespace
}  // namespace quobble::test

namespace quobble::test {
namespace {

// Every picture of the generated data folder decodes as libpng reads it.
TEST(PngAgainstLibpngDataFolder, EveryGamePicture) {
    std::error_code error;
    int pictures = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(QUOBBLE_DATA_DIR, error)) {
        if (entry.path().extension() != ".png") continue;
        SCOPED_TRACE(entry.path().string());
        std::ifstream in(entry.path(), std::ios::binary);
        const Bytes file{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        LibpngImage reference;
        ASSERT_TRUE(read_with_libpng(file, reference));
        const Decoded ours = decode(file);
        ASSERT_TRUE(ours.ok);
        EXPECT_EQ(ours.pixels, expected_pixels(reference));
        ++pictures;
    }
    if (pictures == 0) GTEST_SKIP() << "no data folder at " << QUOBBLE_DATA_DIR;
}

}  // namespace
}  // namespace quobble::test
