// The PNG decoder on files built by hand: exact pixels for small cases, the
// transparency rules, the row filters, the chunk walk, and every reason to
// refuse a file.
#include <gtest/gtest.h>

#include <zlib.h>

#include <algorithm>
#include <random>
#include <string>

#include "deflate_writer.h"
#include "image/png_pixels.h"
#include "png_decode_check.h"
#include "png_files.h"

namespace quobble::test {
namespace {

// Scanlines of filter 0 rows.
Bytes plain_rows(const std::vector<Bytes>& rows) {
    Bytes out;
    for (const Bytes& row : rows) {
        // The leading zero is the row's filter byte, so rows {1, 2, 3} and {4, 5, 6} become 0 1 2
        // 3 0 4 5 6, and a row takes one byte more than its samples.
        out.push_back(0);
        out.insert(out.end(), row.begin(), row.end());
    }
    return out;
}

// Sets just the header fields and the scanlines; palette, transparency and interlace keep their
// defaults until the caller sets them on the result. The scanlines must already carry their filter
// bytes. Nothing here checks that their length fits the size and format, which the refusal tests
// rely on to build files that disagree with their own header.
HandPng picture(std::uint32_t width, std::uint32_t height, std::uint8_t depth, std::uint8_t colour_type,
                const Bytes& scanlines) {
    HandPng png;
    png.width = width;
    png.height = height;
    png.depth = depth;
    png.colour_type = colour_type;
    png.scanlines = scanlines;
    return png;
}

// ---- pixels ----

TEST(PngPixels, OneRgbaPixel) {
    const Decoded out = decode(hand_png(picture(1, 1, 8, 6, plain_rows({{10, 20, 30, 40}}))));
    ASSERT_TRUE(out.ok);
    EXPECT_EQ(out.width, 1);
    EXPECT_EQ(out.height, 1);
    // Pixels are 32-bit words with alpha on top, then red, green and blue: 40 is 0x28, and 10, 20,
    // 30 are 0x0A, 0x14, 0x1E. Colour is not multiplied by alpha.
    EXPECT_EQ(out.pixels, std::vector<std::uint32_t>{0x280A141Eu});
}

// A sample is stretched to the full 0..255 range: times 255 at one bit, 85 at two and 17 at four.
// The 4-bit sample 7 thus becomes 119, which is 0x77. Samples are packed from the high bits of a
// byte down.
TEST(PngPixels, LowDepthGreyIsScaled) {
    struct Case {
        std::uint8_t depth;
        Bytes row;
        std::vector<std::uint32_t> expected;
    };
    const Case cases[] = {
        {1, {0b10100000}, {0xFFFFFFFF, 0xFF000000, 0xFFFFFFFF}},
        {2, {0b00011011}, {0xFF000000, 0xFF555555, 0xFFAAAAAA, 0xFFFFFFFF}},
        {4, {0x0F, 0x71}, {0xFF000000, 0xFFFFFFFF, 0xFF777777, 0xFF111111}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("depth " + std::to_string(c.depth));
        // The width comes from the number of expected pixels, so the one-bit case reads three bits
        // of its byte and the other five are padding that must not turn into pixels.
        const auto width = static_cast<std::uint32_t>(c.expected.size());
        const Decoded out = decode(hand_png(picture(width, 1, c.depth, 0, plain_rows({c.row}))));
        ASSERT_TRUE(out.ok);
        EXPECT_EQ(out.pixels, c.expected);
    }
}

// The high byte alone decides, for alpha as well as colour: alpha 0x807F gives 0x80. RGB has no
// alpha sample, so its pixel is opaque.
TEST(PngPixels, SixteenBitSamplesByTheirHighByte) {
    // Grey + alpha and RGBA at 16 bits: no rounding of 0x12FF up to 0x13.
    const Decoded ga = decode(hand_png(picture(1, 1, 16, 4, plain_rows({{0x12, 0xFF, 0x80, 0x7F}}))));
    ASSERT_TRUE(ga.ok);
    EXPECT_EQ(ga.pixels, std::vector<std::uint32_t>{0x80121212u});
    const Decoded rgba = decode(hand_png(picture(1, 1, 16, 6, plain_rows({{1, 255, 2, 255, 3, 255, 4, 255}}))));
    ASSERT_TRUE(rgba.ok);
    EXPECT_EQ(rgba.pixels, std::vector<std::uint32_t>{0x04010203u});
    const Decoded rgb = decode(hand_png(picture(1, 1, 16, 2, plain_rows({{0xAB, 0, 0xCD, 0x99, 0xEF, 0xFF}}))));
    ASSERT_TRUE(rgb.ok);
    EXPECT_EQ(rgb.pixels, std::vector<std::uint32_t>{0xFFABCDEFu});
}

TEST(PngPixels, PaletteIndicesAndAlphas) {
    {
        SCOPED_TRACE("an index past a two-entry palette is opaque black");
        HandPng png = picture(3, 1, 8, 3, plain_rows({{0, 1, 5}}));
        // Two entries, 0x0A141E and 0x28323C. Index 5 has no entry, and the picture must still
        // decode rather than be refused.
        png.palette = {10, 20, 30, 40, 50, 60};
        const Decoded out = decode(hand_png(png));
        ASSERT_TRUE(out.ok);
        EXPECT_EQ(out.pixels, (std::vector<std::uint32_t>{0xFF0A141E, 0xFF28323C, 0xFF000000}));
    }
    {
        SCOPED_TRACE("one tRNS byte hides entry 0 only, keeping its colour");
        HandPng png = picture(3, 1, 8, 3, plain_rows({{0, 1, 2}}));
        png.palette = {10, 20, 30, 40, 50, 60, 70, 80, 90};
        // The alpha list may be shorter than the palette; entries 1 and 2 have no alpha byte and
        // stay opaque. Entry 0 keeps its red, green and blue under alpha 0, unlike a pixel hidden
        // by a colour key, which becomes 0 as a whole.
        png.transparency = {0};
        const Decoded out = decode(hand_png(png));
        ASSERT_TRUE(out.ok);
        EXPECT_EQ(out.pixels, (std::vector<std::uint32_t>{0x000A141E, 0xFF28323C, 0xFF46505A}));
    }
    {
        SCOPED_TRACE("2-bit indices, unscaled");
        // The leftmost pixel sits in the top two bits, so the byte reads as indices 3, 2, 1, 0.
        // Index 3 picks colour 4, 4, 4 and alpha 0x40; scaling it like grey would make it 255, far
        // past the palette.
        HandPng png = picture(4, 1, 2, 3, plain_rows({{0b11100100}}));
        png.palette = {1, 1, 1, 2, 2, 2, 3, 3, 3, 4, 4, 4};
        png.transparency = {0x10, 0x20, 0x30, 0x40, 0x50};  // one more than entries: ignored
        const Decoded out = decode(hand_png(png));
        ASSERT_TRUE(out.ok);
        EXPECT_EQ(out.pixels, (std::vector<std::uint32_t>{0x40040404, 0x30030303, 0x20020202, 0x10010101}));
    }
    {
        SCOPED_TRACE("a palette of more than 256 entries keeps the first 256");
        HandPng png = picture(1, 1, 8, 3, plain_rows({{255}}));
        png.palette.assign(300 * 3, 7);
        // Changes the red of entry 255 only. The expected 0xFF090707 then shows that the last kept
        // entry was really read, since its neighbours are 7, 7, 7 and an index past the palette
        // would give black.
        png.palette[255 * 3] = 9;
        const Decoded out = decode(hand_png(png));
        ASSERT_TRUE(out.ok);
        EXPECT_EQ(out.pixels, std::vector<std::uint32_t>{0xFF090707u});
    }
}

TEST(PngPixels, ColourKeys) {
    struct Case {
        const char* what;
        std::uint8_t depth;
        std::uint8_t colour_type;
        Bytes key;
        Bytes row;
        std::vector<std::uint32_t> expected;
    };
    // A matching pixel becomes 0x00000000, colour included. In the first case 0x1234 and 0x12FF
    // share the high byte that ends up in the pixel, yet only the first is hidden, so the
    // comparison has to come before the low byte is dropped. In the 16-bit RGB case the samples
    // equal the key exactly and the pixel still comes out opaque, black because the high bytes are
    // 0.
    const Case cases[] = {
        {"16-bit grey: the whole sample must match", 16, 0, {0x12, 0x34},
         {0x12, 0x34, 0x12, 0xFF, 0x34, 0x12}, {0x00000000, 0xFF121212, 0xFF343434}},
        {"8-bit grey: the key's low byte", 8, 0, {0x01, 0x07}, {7, 1, 8}, {0x00000000, 0xFF010101, 0xFF080808}},
        {"2-bit grey: compared after scaling", 2, 0, {0x00, 0x02}, {0b10011000}, {0x00000000, 0xFF555555, 0x00000000, 0xFF000000}},
        {"2-bit grey: a key beyond the depth hides nothing", 2, 0, {0x00, 0x05}, {0b11111111},
         {0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF}},
        {"1-bit grey", 1, 0, {0x00, 0x01}, {0b01000000}, {0xFF000000, 0x00000000}},
        {"8-bit RGB: the low bytes of the key", 8, 2, {0x01, 0xAA, 0x02, 0xBB, 0x03, 0xCC},
         {0xAA, 0xBB, 0xCC, 0xAA, 0xBB, 0xCD}, {0x00000000, 0xFFAABBCD}},
        {"16-bit RGB ignores the key", 16, 2, {0x00, 0x10, 0x00, 0x20, 0x00, 0x30},
         {0x00, 0x10, 0x00, 0x20, 0x00, 0x30}, {0xFF000000}},
        {"grey: a tRNS of one byte is ignored", 8, 0, {0x07}, {7}, {0xFF070707}},
        {"RGB: a tRNS of five bytes is ignored", 8, 2, {0, 1, 0, 2, 0}, {1, 2, 0}, {0xFF010200}},
        {"RGBA ignores tRNS", 8, 6, {0, 1, 0, 2, 0, 3}, {1, 2, 3, 0}, {0x00010203}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HandPng png = picture(static_cast<std::uint32_t>(c.expected.size()), 1, c.depth, c.colour_type, plain_rows({c.row}));
        // Set for whichever colour type the case has, so the cases where the chunk has no effect
        // go through the same path as those where it hides pixels.
        png.transparency = c.key;
        const Decoded out = decode(hand_png(png));
        ASSERT_TRUE(out.ok);
        EXPECT_EQ(out.pixels, c.expected);
    }
}

// 8-bit RGB rows of every width from 0 to 70 pixels, through both builds of
// the row loop, against the plain statement of the conversion: the wide
// build takes sixteen pixels a pass and leaves the rest to the narrow one.
TEST(PngPixels, RgbRowsOfEveryWidthInBothBuilds) {
    std::mt19937 random(24);
    PngInfo info;
    info.colour_type = 2;
    info.bit_depth = 8;
    // Widths 0 to 63 give zero to three groups of sixteen with every remainder from 0 to 15, and
    // 64 to 70 add a fourth group. Width 0 must write nothing at all.
    for (std::size_t count = 0; count <= 70; ++count) {
        Bytes row(3 * count);
        for (std::uint8_t& byte : row) byte = static_cast<std::uint8_t>(random());
        // The extra last element keeps the fill value here and in the output below, so comparing
        // the whole vectors also catches a loop that writes one pixel too many.
        std::vector<std::uint32_t> expected(count + 1, 0x5A5A5A5Au);
        for (std::size_t i = 0; i < count; ++i)
            expected[i] = 0xFF000000u | (row[3 * i] << 16) | (row[3 * i + 1] << 8) | row[3 * i + 2];
        for (const FastLoop loop : {FastLoop::widest_available, FastLoop::baseline}) {
            std::vector<std::uint32_t> out(count + 1, 0x5A5A5A5Au);  // one guard pixel past the row
            // Called directly, without a file around it, because this is where the build of the
            // loop can be chosen. The row holds exactly 3 * count bytes, so a wide read near the
            // end must not count on bytes behind it.
            convert_png_row(info, row.data(), out.data(), count, 1, loop);
            EXPECT_EQ(out, expected) << count << " pixels, " << (loop == FastLoop::baseline ? "baseline" : "widest");
        }
    }
}

// ---- row filters ----

std::uint8_t paeth(int a, int b, int c) {
    // Worked out in int because the estimate leaves the byte range: 255 + 1 - 0 is 256, and 0 + 0
    // - 255 is -255. In eight bits it would wrap and pick the wrong neighbour.
    const int p = a + b - c;
    const int pa = std::abs(p - a);
    const int pb = std::abs(p - b);
    const int pc = std::abs(p - c);
    // The order of the tests and the <= settle ties: left first, then above, then upper-left. For
    // a = 11, b = 8, c = 10 the estimate is 9 and the distances are 2, 1 and 1, so above wins with
    // 8.
    if (pa <= pb && pa <= pc) return static_cast<std::uint8_t>(a);
    if (pb <= pc) return static_cast<std::uint8_t>(b);
    return static_cast<std::uint8_t>(c);
}

// Filters raw rows as an encoder would, with the given filter for each row.
Bytes filtered_rows(const std::vector<Bytes>& rows, const std::vector<int>& filters, std::size_t distance) {
    Bytes out;
    // The first row is predicted from a row of zeros. It takes its length from rows[0], so there
    // must be at least one row, no row may be longer than the first, and filters needs an entry
    // for each.
    Bytes previous(rows[0].size(), 0);
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const Bytes& row = rows[r];
        out.push_back(static_cast<std::uint8_t>(filters[r]));
        for (std::size_t i = 0; i < row.size(); ++i) {
            // The distance is the size of a whole pixel in bytes, or 1 when pixels are smaller
            // than a byte. The first pixel has nothing to its left, so its left and upper-left
            // neighbours count as 0.
            const int a = i >= distance ? row[i - distance] : 0;
            const int b = previous[i];
            const int c = i >= distance ? previous[i - distance] : 0;
            int predicted = 0;
            switch (filters[r]) {
                case 1: predicted = a; break;
                case 2: predicted = b; break;
                // The sum is taken in int before halving: 255 and 255 give 255, where a sum cut to
                // a byte would give 127.
                case 3: predicted = (a + b) / 2; break;
                case 4: predicted = paeth(a, b, c); break;
                default: break;
            }
            // The difference wraps modulo 256, and the decoder's addition wraps back: a byte of 5
            // predicted as 200 is stored as 61, and 61 + 200 = 261 is 5 again.
            out.push_back(static_cast<std::uint8_t>(row[i] - predicted));
        }
        // The next row is predicted from the raw bytes of this one, not from the filtered bytes
        // just written, because the decoder has only restored rows to work from.
        previous = row;
    }
    return out;
}

TEST(PngFilters, EveryFilterOnEveryPixelSize) {
    struct Format {
        std::uint8_t depth;
        std::uint8_t colour_type;
        std::size_t distance;
    };
    // The third number is the filter distance: channels times depth over 8, and at least 1. RGB at
    // 16 bits gives 6; one-bit grey gives 1.
    const Format formats[] = {{1, 0, 1}, {4, 3, 1}, {8, 0, 1}, {8, 4, 2}, {8, 2, 3}, {8, 6, 4},
                              {16, 0, 2}, {16, 4, 4}, {16, 2, 6}, {16, 6, 8}};
    // Each filter first (above the zero row) and after each other filter.
    const std::vector<int> filters = {0, 1, 2, 3, 4, 4, 3, 2, 1, 0, 2, 2, 4, 1, 3, 1, 4, 0, 3, 0, 0};
    for (const Format& f : formats) {
        for (int first = 0; first <= 4; ++first) {
            SCOPED_TRACE("depth " + std::to_string(f.depth) + " type " + std::to_string(f.colour_type) +
                         " first filter " + std::to_string(first));
            const std::uint32_t width = 7;
            // Small depths round up to whole bytes: seven pixels take 1 byte at one bit and 4
            // bytes at four bits (28 bits). From 8 bits on, the distance is also the pixel size,
            // so 16-bit RGBA takes 56.
            const std::size_t bytes = f.depth < 8 ? (width * f.depth + 7) / 8 : width * f.distance;
            std::vector<Bytes> rows;
            std::vector<int> row_filters = filters;
            // Only the top row's filter varies. It has no row above it, so this is what tries each
            // filter against the zero row; the rows below keep the fixed sequence.
            row_filters[0] = first;
            for (std::size_t r = 0; r < row_filters.size(); ++r) {
                Bytes row(bytes);
                for (std::size_t i = 0; i < bytes; ++i) row[i] = static_cast<std::uint8_t>((r * 31 + i * 57 + r * i * 13) ^ (i % 5 == 0 ? 0xC3 : 0));
                rows.push_back(row);
            }
            HandPng png = picture(width, static_cast<std::uint32_t>(rows.size()), f.depth, f.colour_type,
                                  filtered_rows(rows, row_filters, f.distance));
            // Four-bit indices reach 15, so sixteen entries cover them. The fill below climbs by 5
            // a byte up to 235 without wrapping, which makes the entries differ, so a wrongly
            // restored index shows up as another colour.
            if (f.colour_type == 3) png.palette = Bytes(16 * 3, 0);
            for (std::size_t i = 0; i < png.palette.size(); ++i) png.palette[i] = static_cast<std::uint8_t>(i * 5);
            const Decoded filtered = decode(hand_png(png));
            // The same picture again with unfiltered rows. Only the filtering differs between the
            // two decodes, so no expected pixels have to be written out for the ten formats.
            png.scanlines = plain_rows(rows);
            const Decoded unfiltered = decode(hand_png(png));
            ASSERT_TRUE(filtered.ok && unfiltered.ok);
            EXPECT_EQ(filtered.pixels, unfiltered.pixels);
        }
    }
}

TEST(PngFilters, PaethTiesGoToLeftThenAbove) {
    // (left, above, upper-left) triples where two distances tie and the
    // tied neighbours differ; the second pixel of the second row sees them.
    struct Case {
        std::uint8_t left;
        std::uint8_t above;
        std::uint8_t upper_left;
    };
    // The first case ties above with upper-left, the second left with upper-left. In {200, 0, 100}
    // left and above tie at 100 but upper-left is at distance 0 and wins. The two cases with 255
    // put the estimate at 256, past a byte.
    const Case cases[] = {{11, 8, 10}, {8, 11, 10}, {200, 0, 100}, {0, 200, 100}, {5, 5, 5}, {255, 1, 0}, {1, 255, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.left) + " " + std::to_string(c.above) + " " + std::to_string(c.upper_left));
        const std::vector<Bytes> rows = {{c.upper_left, c.above}, {c.left, 77}};
        // The encoder side stores 77 minus the neighbour it picked, so a decoder that picks
        // another one misses 77: for {11, 8, 10} the stored byte is 69, and adding 10 instead of 8
        // gives 79.
        const Decoded out = decode(hand_png(picture(2, 2, 8, 0, filtered_rows(rows, {0, 4}, 1))));
        // Must stop the test on failure, as a refused file leaves the pixel vector empty and the
        // next line indexes it.
        ASSERT_TRUE(out.ok);
        EXPECT_EQ(out.pixels[3], 0xFF4D4D4Du);  // 77
    }
}

TEST(PngFilters, FilterBytesAboveFourActAsNone) {
    const std::vector<Bytes> rows = {{10, 20, 30}, {40, 50, 60}};
    for (const std::uint8_t filter : {5, 7, 128, 255}) {
        SCOPED_TRACE("filter " + std::to_string(filter));
        Bytes scanlines = plain_rows(rows);
        // A row is one filter byte and three samples, so the second row starts at offset 4.
        scanlines[4] = filter;  // the second row's filter byte
        const Decoded odd = decode(hand_png(picture(3, 2, 8, 0, scanlines)));
        const Decoded plain = decode(hand_png(picture(3, 2, 8, 0, plain_rows(rows))));
        ASSERT_TRUE(odd.ok && plain.ok);
        EXPECT_EQ(odd.pixels, plain.pixels);
        // Checked against a fixed value as well, 50 in the middle of the second row, so that two
        // equally wrong decodes do not pass.
        EXPECT_EQ(odd.pixels[4], 0xFF323232u);
    }
}

// ---- the chunk walk ----

Bytes idat_of(const Bytes& scanlines) { return png_chunk("IDAT", zlib_of(scanlines)); }

TEST(PngChunks, WalkRules) {
    const Bytes header = png_chunk("IHDR", ihdr_data(2, 1, 8, 0));
    const Bytes rows = plain_rows({{1, 2}});
    const Bytes compressed = zlib_of(rows);
    // The cut after five bytes falls inside the compressed stream, past its two-byte zlib header.
    // Neither half decodes alone; the decoder has to join them as one stream.
    const Bytes first_half = png_chunk("IDAT", Bytes(compressed.begin(), compressed.begin() + 5));
    const Bytes second_half = png_chunk("IDAT", Bytes(compressed.begin() + 5, compressed.end()));
    const Bytes iend = png_chunk("IEND", {});
    Bytes bad_crc = idat_of(rows);
    // The last byte of a chunk belongs to its CRC, so the data stays intact.
    bad_crc.back() ^= 0xFF;
    Bytes odd_methods = ihdr_data(2, 1, 8, 0);
    odd_methods[10] = 7;  // compression method
    odd_methods[11] = 9;  // filter method
    Bytes long_header = ihdr_data(2, 1, 8, 0);
    long_header.push_back(0xAA);
    struct Case {
        const char* what;
        std::vector<Bytes> chunks;
        bool ok;
    };
    // Cases expected to decode share the same two pixels. For the later IHDR this proves which
    // header counts: the 9 x 9 one would need 90 bytes of rows, and the data has 3. The bytes
    // after IEND would read as a chunk of 0x01020304 bytes if the walk went on. A skipped short
    // IHDR leaves the picture without a size, so that file fails.
    const Case cases[] = {
        {"plain", {header, idat_of(rows), iend}, true},
        {"no IEND", {header, idat_of(rows)}, true},
        {"IDAT split with other chunks between", {header, first_half, png_chunk("tEXt", {'a', 0, 'b'}), second_half, iend}, true},
        {"CRCs are not checked", {header, bad_crc, iend}, true},
        {"compression and filter method bytes are not checked", {png_chunk("IHDR", odd_methods), idat_of(rows), iend}, true},
        {"an IHDR longer than 13 bytes", {png_chunk("IHDR", long_header), idat_of(rows), iend}, true},
        {"an IHDR shorter than 13 bytes is skipped", {png_chunk("IHDR", Bytes(12, 1)), idat_of(rows), iend}, false},
        {"IDAT after IEND is not read", {header, first_half, iend, second_half}, false},
        {"anything after IEND is ignored", {header, idat_of(rows), iend, Bytes{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13}}, true},
        {"no IDAT", {header, png_chunk("tEXt", Bytes(20, 'x')), iend}, false},
        {"only empty IDAT", {header, png_chunk("IDAT", {}), png_chunk("tEXt", Bytes(20, 'x')), iend}, false},
        {"empty IDAT before the data", {header, png_chunk("IDAT", {}), idat_of(rows), iend}, true},
        {"a later IHDR wins", {png_chunk("IHDR", ihdr_data(9, 9, 8, 0)), header, idat_of(rows), iend}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Decoded out = decode(png_file(c.chunks));
        EXPECT_EQ(out.ok, c.ok);
        if (c.ok) {
            EXPECT_EQ(out.pixels, (std::vector<std::uint32_t>{0xFF010101, 0xFF020202}));
        }
    }
}

TEST(PngChunks, TruncatedFiles) {
    // One IDAT chunk: every cut before the end of its data fails (the chunk
    // runs past the end); from there on the file decodes, with or without
    // its CRC and IEND.
    HandPng png = picture(5, 4, 8, 2, plain_rows({Bytes(15, 1), Bytes(15, 2), Bytes(15, 3), Bytes(15, 4)}));
    const Bytes file = hand_png(png);
    // An empty chunk is 12 bytes: length, type and CRC of 4 each. What remains ends right behind
    // the last compressed byte.
    const std::size_t data_end = file.size() - 12 - 4;  // IEND, then the IDAT's CRC
    for (std::size_t cut = 0; cut <= file.size(); ++cut) {
        const Bytes prefix(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(cut));
        // Comparing both ways pins the exact boundary. Cuts inside the IDAT's CRC or inside IEND
        // must still decode, and so must the whole file, which the loop reaches at cut ==
        // file.size().
        ASSERT_EQ(decode(prefix).ok, cut >= data_end) << "cut at " << cut;
    }
}

// Compressed data many times the decoder's piece of input, split over IDAT
// chunks of every size and with other chunks between them: stored blocks
// (level 0) and codes cross the chunk seams and the pieces' ends, and the
// pixels are the rows' bytes. The same data cut short fails as it does in
// one chunk, naming the inflate fault.
TEST(PngChunks, DataOverManyChunksAndPieces) {
    constexpr std::uint32_t kSide = 600;
    std::mt19937 random(77);
    Bytes scanlines;
    std::vector<std::uint32_t> expected;
    for (std::uint32_t y = 0; y < kSide; ++y) {
        scanlines.push_back(0);
        for (std::uint32_t x = 0; x < kSide; ++x) {
            // Stretches of noise and of runs, so both sizes of data matter.
            const auto grey = static_cast<std::uint8_t>((x / 50 + y / 50) % 2 ? random() : x / 10);
            scanlines.push_back(grey);
            // Multiplying by 0x010101 copies the grey into red, green and blue: 0x3B becomes
            // 0x3B3B3B.
            expected.push_back(0xFF000000u | grey * 0x010101u);
        }
    }
    const Bytes header = png_chunk("IHDR", ihdr_data(kSide, kSide, 8, 0));
    for (const int level : {0, 6}) {
        const Bytes compressed = zlib_compress(scanlines, level, 15, Z_DEFAULT_STRATEGY);
        // Makes sure that even the largest chunk size below splits the data over at least two IDAT
        // chunks.
        ASSERT_GT(compressed.size(), 150000u);
        for (const std::size_t chunk_size : {std::size_t{1}, std::size_t{13}, std::size_t{8192}, std::size_t{65537},
                                             std::size_t{150000}}) {
            SCOPED_TRACE("level " + std::to_string(level) + " chunks of " + std::to_string(chunk_size));
            std::vector<Bytes> chunks = {header};
            for (std::size_t at = 0; at < compressed.size(); at += chunk_size) {
                const std::size_t to = std::min(compressed.size(), at + chunk_size);
                chunks.push_back(png_chunk("IDAT", Bytes(compressed.begin() + static_cast<std::ptrdiff_t>(at),
                                                         compressed.begin() + static_cast<std::ptrdiff_t>(to))));
                // Both fillers also follow the first piece, where at is 0. Empty IDAT chunks in
                // the middle of the data must neither end the stream nor disturb it.
                if (at % 3 == 0) chunks.push_back(png_chunk("IDAT", {}));
                if (at % 5 == 0) chunks.push_back(png_chunk("tEXt", {'k', 0, 'v'}));
            }
            // Taken before IEND is added. It counts the header and the fillers too, so the cuts
            // below are fractions of the chunk list, not of the compressed bytes.
            const std::size_t chunks_of_data = chunks.size();
            chunks.push_back(png_chunk("IEND", {}));
            const Decoded out = decode(png_file(chunks));
            ASSERT_TRUE(out.ok) << png_error_text(out.error) << ": " << inflate_error_text(out.inflate_error);
            // Compared inside EXPECT_TRUE so that a mismatch does not print two vectors of 360000
            // pixels.
            EXPECT_TRUE(out.pixels == expected);

            // Cut after about a third and two thirds of the chunks.
            for (const std::size_t kept : {chunks_of_data / 3, 2 * chunks_of_data / 3}) {
                // Some data is kept, but never all of it. Level 0 in chunks of 150000 gives ten
                // entries, the header and three times data, empty IDAT and tEXt; keeping 3 leaves
                // one data chunk and keeping 6 leaves two. That is why the error is about the data
                // ending and not about missing data.
                std::vector<Bytes> cut(chunks.begin(), chunks.begin() + static_cast<std::ptrdiff_t>(kept));
                // The shortened file still ends properly, so the only thing wrong with it is the
                // missing data.
                cut.push_back(png_chunk("IEND", {}));
                const Decoded short_data = decode(png_file(cut));
                EXPECT_FALSE(short_data.ok);
                EXPECT_EQ(short_data.error, PngError::BadPictureData) << png_error_text(short_data.error);
                EXPECT_EQ(short_data.inflate_error, InflateError::InputEnded)
                    << inflate_error_text(short_data.inflate_error);
            }
        }
    }
}

TEST(PngChunks, ChunkLengthsPastTheEnd) {
    Bytes file = hand_png(picture(1, 1, 8, 0, plain_rows({{9}})));
    // The IDAT's length field claims more than the file holds, up to 2^32 - 1.
    const std::size_t idat_at = 8 + 25;
    // The first length is just more than this tiny file holds. The last would wrap a 32-bit sum:
    // adding the 12 bytes around a chunk's data gives 11, which would seem to fit.
    for (const std::uint32_t length : {0x100u, 0x7FFFFFFFu, 0xFFFFFFFFu}) {
        Bytes bad = file;
        // Chunk lengths are stored high byte first: i = 0 takes the top eight bits, i = 3 the
        // lowest. The field starts at 33, behind the 8-byte signature and the 25-byte IHDR chunk.
        for (int i = 0; i < 4; ++i) bad[idat_at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(length >> (24 - 8 * i));
        EXPECT_FALSE(decode(bad).ok) << length;
    }
}

// ---- refusals ----

TEST(PngRefusals, FormatsAndSizes) {
    struct Case {
        const char* what;
        std::uint32_t width;
        std::uint32_t height;
        std::uint8_t depth;
        std::uint8_t colour_type;
        bool ok;
    };
    const Case cases[] = {
        {"4097 wide", 4097, 1, 1, 0, false},      {"4097 high", 1, 4097, 1, 0, false},
        {"0 wide", 0, 1, 8, 0, false},            {"0 high", 1, 0, 8, 0, false},
        {"2^31 wide", 0x80000000u, 1, 8, 0, false}, {"4096 wide", 4096, 1, 1, 0, true},
        {"grey depth 3", 2, 2, 3, 0, false},      {"grey depth 0", 2, 2, 0, 0, false},
        {"grey depth 32", 2, 2, 32, 0, false},    {"RGB depth 4", 2, 2, 4, 2, false},
        {"RGB depth 1", 2, 2, 1, 2, false},       {"palette depth 16", 2, 2, 16, 3, false},
        {"palette depth 3", 2, 2, 3, 3, false},   {"palette depth 5", 2, 2, 5, 3, false},
        {"palette depth 6", 2, 2, 6, 3, false},   {"palette depth 7", 2, 2, 7, 3, false},
        {"palette depth 0", 2, 2, 0, 3, false},   {"grey + alpha depth 4", 2, 2, 4, 4, false},
        {"RGBA depth 2", 2, 2, 2, 6, false},      {"colour type 1", 2, 2, 8, 1, false},
        {"colour type 5", 2, 2, 8, 5, false},     {"colour type 7", 2, 2, 8, 7, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Scanlines of the size the format would need if it were allowed
        // (eight bits a sample where the depth is odd).
        const std::size_t channels = c.colour_type == 0 || c.colour_type == 3 ? 1 : c.colour_type == 2 ? 3
                                     : c.colour_type == 4 ? 2 : 4;
        const std::size_t bits = std::max<std::size_t>(c.depth, 1) * channels;
        // The width is capped so that the 2^31 case does not ask the test itself for a huge
        // buffer. 4096 one-bit pixels give 512 bytes.
        const std::size_t row = (std::min<std::size_t>(c.width, 4096) * bits + 7) / 8;
        const Bytes scanlines(std::min<std::size_t>(c.height, 4096) * (1 + row), 0);
        const Decoded out = decode(hand_png(picture(c.width, c.height, c.depth, c.colour_type, scanlines)));
        EXPECT_EQ(out.ok, c.ok);
        const bool sized = c.width >= 1 && c.width <= 4096 && c.height >= 1 && c.height <= 4096;
        // A refused case with both sides within 1..4096 must be refused for its format, and any
        // other for its size. Telling them apart keeps a case from passing for the wrong reason.
        EXPECT_EQ(out.error, c.ok ? PngError::None : sized ? PngError::UnsupportedFormat : PngError::BadSize)
            << png_error_text(out.error);
        if (!c.ok) {
            // These are the helper's own starting values: it copies the size only after a
            // successful decode.
            EXPECT_EQ(out.width, -1);
            EXPECT_EQ(out.height, -1);
        }
    }
}

TEST(PngRefusals, LargestPictureDecodes) {
    // 4096 x 4096 one-bit grey: 513 bytes a row.
    Bytes scanlines(4096 * 513, 0);
    // Row y gets one set bit, at pixel y. Its byte is y / 8 past the filter byte, and its bit
    // counts from the top: for y = 10 that is 0x20 in the second data byte.
    for (std::size_t y = 0; y < 4096; ++y) scanlines[y * 513 + 1 + y / 8] = static_cast<std::uint8_t>(0x80 >> (y % 8));
    const Decoded out = decode(hand_png(picture(4096, 4096, 1, 0, scanlines)));
    ASSERT_TRUE(out.ok);
    EXPECT_EQ(out.width, 4096);
    EXPECT_EQ(out.height, 4096);
    // A white diagonal on black.
    EXPECT_EQ(out.pixels[0], 0xFFFFFFFFu);
    EXPECT_EQ(out.pixels[1], 0xFF000000u);
    // The last pixel of the last row, at row * width + column. It and its black left neighbour
    // show that the far corner was decoded and not merely allocated.
    EXPECT_EQ(out.pixels[4095 * 4096 + 4095], 0xFFFFFFFFu);
    EXPECT_EQ(out.pixels[4095 * 4096 + 4094], 0xFF000000u);
}

TEST(PngRefusals, InflatedSizeMustBeExact) {
    const Bytes rows = plain_rows({{1, 2, 3}, {4, 5, 6}});
    for (const int change : {-1, 0, 1}) {
        SCOPED_TRACE("bytes off: " + std::to_string(change));
        Bytes scanlines = rows;
        // Removes the final sample of the last row, so the zlib stream itself is valid and
        // complete and only its length disagrees with the header.
        if (change < 0) scanlines.pop_back();
        if (change > 0) scanlines.push_back(0);
        const Decoded out = decode(hand_png(picture(3, 2, 8, 0, scanlines)));
        EXPECT_EQ(out.ok, change == 0);
        // Too little data inflates short; too much overflows the picture's room.
        EXPECT_EQ(out.error, change < 0 ? PngError::WrongDataSize : change > 0 ? PngError::BadPictureData : PngError::None);
        // Short data leaves no inflate fault, because that stream ends normally; the mismatch is
        // noticed afterwards. One byte too many is stopped by inflate itself when the output is
        // full.
        EXPECT_EQ(out.inflate_error, change > 0 ? InflateError::OutputFull : InflateError::None);
    }
    // The same holds when the data is many windows long: the last rows come
    // short, or a byte follows them.
    const Bytes long_rows(600 * (1 + 1200 * 4), 7);
    // The data is 600 rows of 4801 bytes, 2880600 in all, against a deflate window of 32 KiB.
    // Every byte is 7, the filter bytes too, which counts as no filter.
    for (const int change : {-1, 0, 1}) {
        SCOPED_TRACE("1200 x 600, bytes off: " + std::to_string(change));
        Bytes scanlines = long_rows;
        if (change < 0) scanlines.pop_back();
        if (change > 0) scanlines.push_back(0);
        const Decoded out = decode(hand_png(picture(1200, 600, 8, 6, scanlines)));
        EXPECT_EQ(out.ok, change == 0);
        EXPECT_EQ(out.error, change < 0 ? PngError::WrongDataSize : change > 0 ? PngError::BadPictureData : PngError::None);
        EXPECT_EQ(out.inflate_error, change > 0 ? InflateError::OutputFull : InflateError::None);
    }
    // The same rule holds for the sum over Adam7 passes: a 3 x 3 grey
    // picture has passes 1, 4, 5, 6 and 7 (1x1, 1x1, 2x1, 1x2 and 3x1
    // pixels); passes 2 and 3 miss it.
    const Bytes interlaced_rows = {0, 1, 0, 2, 0, 3, 4, 0, 5, 0, 6, 0, 7, 8, 9};
    // The passes take 2, 2, 3, 4 and 4 bytes with their filter bytes, 15 in all, where the same
    // picture without interlacing would take 12.
    for (const int change : {-1, 0, 1}) {
        SCOPED_TRACE("interlaced, bytes off: " + std::to_string(change));
        Bytes scanlines = interlaced_rows;
        if (change < 0) scanlines.pop_back();
        if (change > 0) scanlines.push_back(0);
        HandPng png = picture(3, 3, 8, 0, scanlines);
        png.interlace = 1;
        const Decoded out = decode(hand_png(png));
        EXPECT_EQ(out.ok, change == 0);
        if (change == 0) {
            // Samples are numbered in the order they are stored, so the result shows where each
            // pass lands: 1 and 2 in the top corners, 3 and 4 in the bottom corners, 5 and 6 in
            // the middle column, and 7, 8, 9 across the middle row.
            EXPECT_EQ(out.pixels, (std::vector<std::uint32_t>{0xFF010101, 0xFF050505, 0xFF020202,  //
                                                              0xFF070707, 0xFF080808, 0xFF090909,  //
                                                              0xFF030303, 0xFF060606, 0xFF040404}));
        }
    }
}

TEST(PngRefusals, ShortFilesAndSignatures) {
    const Bytes good = hand_png(picture(1, 1, 8, 0, plain_rows({{9}})));
    ASSERT_TRUE(decode(good).ok);
    for (std::size_t i = 0; i < 8; ++i) {
        Bytes bad = good;
        // Flipping one bit always changes the byte, so each of the eight signature bytes is shown
        // to be compared.
        bad[i] ^= 0x20;
        EXPECT_EQ(decode(bad).error, PngError::NotPng) << "signature byte " << i;
    }
    // Fewer than 33 bytes fails even when the rest would make sense.
    Bytes tiny = png_file({png_chunk("IHDR", ihdr_data(1, 1, 8, 0))});
    // 8 bytes of signature and 25 of IHDR chunk. One byte less is refused as no PNG; at exactly 33
    // the file is walked and found to have no picture data.
    ASSERT_EQ(tiny.size(), 33u);
    EXPECT_EQ(decode(Bytes(tiny.begin(), tiny.end() - 1)).error, PngError::NotPng);
    EXPECT_EQ(decode({}).error, PngError::NotPng);
    EXPECT_EQ(decode(tiny).error, PngError::NoPictureData);
    // The size claims 100 bytes, so the null pointer itself has to be noticed before a byte is
    // read.
    const PngDecode no_file = decode_png_file(nullptr, 100);
    EXPECT_EQ(no_file.error, PngError::NotPng);
    EXPECT_FALSE(no_file.pixels);
}

TEST(PngRefusals, CorruptDataFailsWithNoPixelsAndNoSize) {
    Bytes file = hand_png(picture(4, 4, 8, 6, plain_rows({Bytes(16, 1), Bytes(16, 2), Bytes(16, 3), Bytes(16, 4)})));
    // The offset is the signature, the IHDR chunk, the IDAT's length and type, and the two-byte
    // zlib header: byte 43, the first of the deflate data. Inverting it changes the first block's
    // final flag and type.
    file[8 + 25 + 8 + 2] ^= 0xFF;  // inside the deflate data
    // Calls the decoder directly, since the helper would show its own -1 for the size and hide
    // that the decoder leaves 0 in both fields.
    const PngDecode named = decode_png_file(file.data(), file.size());
    EXPECT_EQ(named.error, PngError::BadPictureData);
    // Which fault comes up depends on how the changed bits happen to read, so the test asks only
    // that one is named.
    EXPECT_NE(named.inflate_error, InflateError::None);
    EXPECT_FALSE(named.pixels);
    EXPECT_EQ(named.width, 0);
    EXPECT_EQ(named.height, 0);
}

TEST(PngRefusals, HugeClaimsAreRefusedBeforeAnythingIsAllocated) {
    // A small file that claims 4096 x 4096 pixels of 16-bit RGBA (128 MiB of
    // data) cannot hold enough compressed data to fill them: deflate writes at
    // most 1032 bytes per byte it reads.
    const Bytes huge_claim = png_file({png_chunk("IHDR", ihdr_data(4096, 4096, 16, 6)), png_chunk("IDAT", {0x78, 0x9C, 0}),
                                       png_chunk("IEND", {})});
    EXPECT_LT(huge_claim.size(), 64u);
    // The file is 60 bytes, which at 1032 to one could give at most 61920 bytes, against 134217728
    // claimed. This error, and not one about bad data, shows that the refusal came before
    // inflating.
    EXPECT_EQ(decode(huge_claim).error, PngError::TooLittleData);

    // The largest one-bit picture is about 2 MiB of data, and zlib packs that
    // flat picture far above the limit: it still decodes (LargestPictureDecodes).
    // A budget refuses a picture whose pixels would cross it, before decoding.
    const Bytes small = hand_png(picture(4, 4, 8, 6, plain_rows({Bytes(16, 1), Bytes(16, 2), Bytes(16, 3), Bytes(16, 4)})));
    // The budget counts bytes of finished pixels: 4 x 4 pixels of 4 bytes are 64. Meeting it
    // exactly is allowed, and 63 is refused.
    const PngDecode fits = decode_png_file(small.data(), small.size(), 4 * 4 * 4);
    EXPECT_EQ(fits.error, PngError::None);
    EXPECT_EQ(decode_png_file(small.data(), small.size(), 4 * 4 * 4 - 1).error, PngError::OverBudget);
}

}  // namespace
}  // namespace quobble::test
