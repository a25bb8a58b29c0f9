/*
 * Builds WAV files in memory with WavBuilder and checks what decode_wav_file and
 * find_samples_in_file make of them. Most tests go through decode, which copies the file into a
 * tight block, checks that samples and error agree, and returns a plain copy to compare. The
 * expected samples are computed here on their own, by widening or cutting each sample to 16 bits
 * and averaging the channels. The in-place search is then held to the decoder's answer: whatever
 * it finds must equal what decoding the same bytes gives. Files cut at every length cover the
 * bounds checks in both paths.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "sound/wav.h"
#include "wav/wav_builder.h"

namespace quobble {
namespace {

using test::WavBuilder;
using Bytes = std::vector<std::uint8_t>;

// A failed decode leaves rate and count at -1, so it cannot be mistaken for a sound with no
// samples, whose count is 0.
struct Decoded {
    bool ok = false;
    WavError error = WavError::None;
    std::int32_t rate = -1;
    std::int32_t count = -1;
    std::vector<std::int16_t> samples;
};

// Decodes from a block of exactly the file's size, so that the sanitizer
// build catches any read past its end.
Decoded decode(const Bytes& file) {
    // An empty file still gets one byte, so the decoder sees a valid pointer with length 0 rather
    // than null, which has its own test.
    const std::unique_ptr<std::uint8_t[]> exact(new std::uint8_t[file.size() ? file.size() : 1]);
    // The data() of an empty vector may be null, which memcpy must not be given even for 0 bytes.
    if (!file.empty()) std::memcpy(exact.get(), file.data(), file.size());
    Decoded result;
    const WavDecode decoded = decode_wav_file(exact.get(), file.size());
    result.error = decoded.error;
    // Every decode in these tests checks this rule: samples are present exactly when the error is
    // None. It is an EXPECT because ASSERT cannot be used in a function that returns a value.
    EXPECT_EQ(decoded.samples.get() != nullptr, decoded.error == WavError::None) << wav_error_text(decoded.error);
    if (!decoded.samples) return result;
    result.ok = true;
    result.rate = decoded.rate;
    result.count = decoded.count;
    result.samples.assign(decoded.samples.get(), decoded.samples.get() + result.count);
    return result;
}

// WAV stores the low byte first, so -2 becomes 0xFE, 0xFF. Going through uint16_t keeps the sign
// out of the shift.
Bytes pcm16(std::initializer_list<std::int16_t> values) {
    Bytes out;
    for (std::int16_t v : values) {
        out.push_back(std::uint8_t(std::uint16_t(v)));
        out.push_back(std::uint8_t(std::uint16_t(v) >> 8));
    }
    return out;
}

Bytes mono16(std::initializer_list<std::int16_t> values, std::uint32_t rate = 22050) {
    return WavBuilder().fmt(1, 1, rate, 16).data(pcm16(values)).bytes();
}

// ---------------------------------------------------------------------------
// Sample conversion over every accepted depth and channel count.

// One stored sample of `bits` bits (8-bit: the unsigned byte), drawn at
// random after the extremes.
std::int64_t draw_sample(std::mt19937& random, int bits, std::size_t index) {
    // The index counts frames, not samples, so all channels of a frame get the same extreme. With
    // eight channels at -32768 the sum is -262144, which a 16-bit total could not hold.
    if (bits == 8) {
        const std::int64_t extremes[] = {0, 255, 128, 127};
        if (index < 4) return extremes[index];
        return std::int64_t(random() % 256);
    }
    const std::int64_t lowest = -(std::int64_t(1) << (bits - 1));
    const std::int64_t highest = (std::int64_t(1) << (bits - 1)) - 1;
    const std::int64_t extremes[] = {lowest, highest, 0, -1};
    if (index < 4) return extremes[index];
    // For 32 bits the range has 2^32 values, one more than a 32-bit unsigned number can hold, so
    // the modulo is taken in 64 bits.
    return lowest + std::int64_t(std::uint64_t(random()) % std::uint64_t(highest - lowest + 1));
}

// Writes the low bits / 8 bytes, lowest first. A negative value turns into two's complement on the
// way, so -2 in 24 bits is stored as FE FF FF.
void store_sample(Bytes& out, std::int64_t value, int bits) {
    const auto raw = std::uint64_t(value);
    for (int i = 0; i < bits / 8; ++i) out.push_back(std::uint8_t(raw >> (8 * i)));
}

// The 16-bit view of one sample: 8-bit data is offset binary, wider data keeps
// its top 16 bits.
std::int64_t as_16_bits(std::int64_t value, int bits) {
    // The unsigned byte 128 is silence: 0 gives -32768 and 255 gives 127 * 256 = 32512, not 32767.
    if (bits == 8) return (value - 128) * 256;
    // The shift rounds down, so a 24-bit -1 stays -1, where dividing by 256 would give 0. Only the
    // average of the channels rounds toward zero.
    return value >> (bits - 16);
}

TEST(DecodeWav, EveryDepthAndChannelCountAveragesTheChannels) {
    // The fixed seed gives the same samples on each run, so a failure can be repeated.
    std::mt19937 random(1234);
    for (int bits : {8, 16, 24, 32}) {
        for (int channels = 1; channels <= 8; ++channels) {
            SCOPED_TRACE("bits " + std::to_string(bits) + ", channels " + std::to_string(channels));
            // The first four frames hold the extremes and 37 are random. The odd count also gives
            // 8-bit mono a data chunk of 41 bytes plus a pad byte, which must not be decoded as a
            // 42nd sample.
            const std::size_t frames = 41;
            Bytes data;
            std::vector<std::int16_t> expected;
            std::size_t drawn = 0;
            for (std::size_t f = 0; f < frames; ++f) {
                std::int64_t sum = 0;
                for (int c = 0; c < channels; ++c) {
                    // Dividing the running count by the channel count gives the frame number: with
                    // three channels, draws 0, 1 and 2 all use index 0.
                    const std::int64_t value = draw_sample(random, bits, drawn++ / std::size_t(channels));
                    store_sample(data, value, bits);
                    sum += as_16_bits(value, bits);
                }
                expected.push_back(std::int16_t(sum / channels));  // C++ division truncates toward zero
            }
            const Decoded d = decode(WavBuilder().fmt(1, std::uint16_t(channels), 44100, std::uint16_t(bits)).data(data).bytes());
            ASSERT_TRUE(d.ok);
            EXPECT_EQ(d.rate, 44100);
            EXPECT_EQ(d.count, std::int32_t(frames));
            EXPECT_EQ(d.samples, expected);
        }
    }
}

TEST(DecodeWav, KnownConversions) {
    const Decoded eight = decode(WavBuilder().fmt(1, 1, 8000, 8).data({0, 128, 255}).bytes());
    ASSERT_TRUE(eight.ok);
    EXPECT_EQ(eight.samples, (std::vector<std::int16_t>{-32768, 0, 32512}));

    const Decoded stereo = decode(WavBuilder().fmt(1, 2, 22050, 16).data(pcm16({1000, -3001})).bytes());
    ASSERT_TRUE(stereo.ok);
    EXPECT_EQ(stereo.samples, (std::vector<std::int16_t>{-1000}));  // -2001 / 2 truncates toward zero

    // The bytes are 0x123456 with the lowest first; the top 16 bits are kept and 0x56 is dropped.
    const Decoded deep = decode(WavBuilder().fmt(1, 1, 48000, 24).data({0x56, 0x34, 0x12}).bytes());
    ASSERT_TRUE(deep.ok);
    EXPECT_EQ(deep.samples, (std::vector<std::int16_t>{0x1234}));

    // This is 0x8000FFFF. Its low half is as large as it can be, so rounding instead of cutting
    // would give -32767.
    const Decoded widest = decode(WavBuilder().fmt(1, 1, 48000, 32).data({0xFF, 0xFF, 0x00, 0x80}).bytes());
    ASSERT_TRUE(widest.ok);
    EXPECT_EQ(widest.samples, (std::vector<std::int16_t>{-32768}));
}

TEST(DecodeWav, RateIsKeptAsStored) {
    // The last rate is the largest that the signed 32-bit result can hold; the format table checks
    // that one more is refused.
    for (std::uint32_t rate : {8000u, 11025u, 22050u, 32000u, 44100u, 48000u, 96000u, 2147483647u}) {
        const Decoded d = decode(mono16({1, 2, 3}, rate));
        ASSERT_TRUE(d.ok) << rate;
        EXPECT_EQ(d.rate, std::int32_t(rate));
        EXPECT_EQ(d.count, 3);
    }
}

// ---------------------------------------------------------------------------
// Formats accepted and refused.

struct FormatCase {
    const char* name;
    Bytes file;
    WavError expected;  // None: accepted
};

// The size must not exceed the 18 bytes that fmt_body makes, or the copy would read past the end
// of the body.
Bytes fmt_cut_to(std::size_t size) {
    const Bytes body = WavBuilder::fmt_body(1, 1, 22050, 16);
    return Bytes(body.begin(), body.begin() + std::ptrdiff_t(size));
}

// Some rows stand in pairs around a limit: 8 and 9 channels, a fmt chunk of 16 and of 15 bytes.
// Others fix which error wins: ADPCM with 4 bits is NotPcm, not BadSampleSize. Data reached before
// any fmt chunk is NotPcm even if one follows, and "FMT " is not recognised because chunk types
// are compared with their case.
std::vector<FormatCase> format_cases() {
    // These 4 bytes are two frames only as 16-bit mono; rows with another layout reuse them where
    // the format is refused anyway.
    const Bytes two_frames = pcm16({100, 200});
    return {
        {"integer PCM", WavBuilder().fmt(1, 1, 22050, 16).data(two_frames).bytes(), WavError::None},
        {"float", WavBuilder().fmt(3, 1, 22050, 32).data(Bytes(8, 0)).bytes(), WavError::NotPcm},
        {"A-law", WavBuilder().fmt(6, 1, 8000, 8).data(Bytes(2, 0)).bytes(), WavError::NotPcm},
        {"ADPCM", WavBuilder().fmt(2, 1, 22050, 4).data(Bytes(2, 0)).bytes(), WavError::NotPcm},
        {"extensible PCM", WavBuilder().fmt_extensible(1, 2, 22050, 16).data(pcm16({100, 300})).bytes(), WavError::None},
        {"extensible float", WavBuilder().fmt_extensible(3, 1, 22050, 32).data(Bytes(8, 0)).bytes(), WavError::NotPcm},
        {"extensible without its sub-format",
         WavBuilder().chunk("fmt ", WavBuilder::fmt_body(0xFFFE, 1, 22050, 16)).data(two_frames).bytes(), WavError::NotPcm},
        {"no channels", WavBuilder().fmt(1, 0, 22050, 16).data(two_frames).bytes(), WavError::BadChannelCount},
        {"eight channels", WavBuilder().fmt(1, 8, 22050, 8).data(Bytes(8, 128)).bytes(), WavError::None},
        {"nine channels", WavBuilder().fmt(1, 9, 22050, 8).data(Bytes(9, 128)).bytes(), WavError::BadChannelCount},
        {"zero rate", WavBuilder().fmt(1, 1, 0, 16).data(two_frames).bytes(), WavError::BadRate},
        {"rate beyond 31 bits", WavBuilder().fmt(1, 1, 0x80000000u, 16).data(two_frames).bytes(), WavError::BadRate},
        {"4 bits", WavBuilder().fmt(1, 1, 22050, 4).data(two_frames).bytes(), WavError::BadSampleSize},
        {"12 bits", WavBuilder().fmt(1, 1, 22050, 12).data(two_frames).bytes(), WavError::BadSampleSize},
        {"20 bits", WavBuilder().fmt(1, 1, 22050, 20).data(two_frames).bytes(), WavError::BadSampleSize},
        {"64 bits", WavBuilder().fmt(1, 1, 22050, 64).data(Bytes(16, 0)).bytes(), WavError::BadSampleSize},
        {"no data chunk", WavBuilder().fmt(1, 1, 22050, 16).chunk("LIST", Bytes(4, 0)).bytes(), WavError::NoDataChunk},
        {"no fmt chunk", WavBuilder().data(two_frames).bytes(), WavError::NotPcm},
        {"data before fmt", WavBuilder().data(two_frames).fmt(1, 1, 22050, 16).bytes(), WavError::NotPcm},
        {"fmt of 16 bytes", WavBuilder().chunk("fmt ", fmt_cut_to(16)).data(two_frames).bytes(), WavError::None},
        {"fmt of 15 bytes", WavBuilder().chunk("fmt ", fmt_cut_to(15)).data(two_frames).bytes(), WavError::NotPcm},
        {"chunk type in other case", WavBuilder().chunk("FMT ", WavBuilder::fmt_body(1, 1, 22050, 16)).data(two_frames).bytes(),
         WavError::NotPcm},
    };
}

TEST(DecodeWav, FormatTable) {
    // The checks in this loop do not stop the test, so one wrong row does not hide the others.
    for (const FormatCase& c : format_cases()) {
        const Decoded d = decode(c.file);
        EXPECT_EQ(d.ok, c.expected == WavError::None) << c.name;
        EXPECT_EQ(d.error, c.expected) << c.name << ": " << wav_error_text(d.error);
    }
}

TEST(DecodeWav, ExtensiblePcmDecodesLikePlainPcm) {
    const Bytes data = pcm16({100, 300, -7, 8, 32767, 32767});
    const Decoded plain = decode(WavBuilder().fmt(1, 2, 44100, 16).data(data).bytes());
    const Decoded extensible = decode(WavBuilder().fmt_extensible(1, 2, 44100, 16).data(data).bytes());
    ASSERT_TRUE(plain.ok);
    ASSERT_TRUE(extensible.ok);
    EXPECT_EQ(extensible.samples, plain.samples);
    // The averages are (100 + 300) / 2 = 200, 1 / 2 = 0 and 65534 / 2 = 32767; the last sum does
    // not fit in 16 bits although its average does.
    EXPECT_EQ(extensible.samples, (std::vector<std::int16_t>{200, 0, 32767}));
}

// The first chunk here is float and would be refused by itself, so a format may be judged only
// once the data chunk is reached, not as soon as it is read.
TEST(DecodeWav, LaterFmtChunkOverridesEarlierOne) {
    const Decoded d = decode(WavBuilder().fmt(3, 2, 8000, 32).fmt(1, 1, 11025, 16).data(pcm16({5, 6})).bytes());
    ASSERT_TRUE(d.ok);
    EXPECT_EQ(d.rate, 11025);
    EXPECT_EQ(d.samples, (std::vector<std::int16_t>{5, 6}));
    // A later chunk too short to hold a format leaves the earlier one in force.
    const Decoded kept = decode(WavBuilder().fmt(1, 1, 11025, 16).chunk("fmt ", Bytes(8, 0)).data(pcm16({5})).bytes());
    ASSERT_TRUE(kept.ok);
    EXPECT_EQ(kept.rate, 11025);
}

// ---------------------------------------------------------------------------
// The chunk walk.

TEST(DecodeWav, SkipsListAndOddLengthChunks) {
    // The body is 17 bytes long, so this chunk has a pad byte as well. Skipping just the declared
    // length would put the walk one byte before the fmt header.
    const Bytes list = {'I', 'N', 'F', 'O', 'I', 'N', 'A', 'M', 5, 0, 0, 0, 'b', 'e', 'e', 'p', 0};
    const Decoded d = decode(WavBuilder()
                                 .chunk("LIST", list)
                                 .fmt(1, 1, 22050, 16)
                                 .chunk("odd ", {1, 2, 3})  // written with its pad byte
                                 .chunk("fact", {4, 0, 0, 0})
                                 .data(pcm16({-1, 2, -3, 4}))
                                 .chunk("LIST", {9, 9, 9, 9})  // after the data: never read
                                 .bytes());
    ASSERT_TRUE(d.ok);
    EXPECT_EQ(d.samples, (std::vector<std::int16_t>{-1, 2, -3, 4}));
}

// The walk takes the d of "data" for the pad byte and reads "ata" plus the length byte 4 as the
// next type. Only the failure is checked, not which error it gives.
TEST(DecodeWav, OddChunkWithoutItsPadByteLosesTheAlignment) {
    // The walk honours the pad byte, so a writer that leaves it out puts the
    // next header one byte early, where it is not found.
    const Decoded d = decode(WavBuilder()
                                 .fmt(1, 1, 22050, 16)
                                 .chunk_declared("odd ", 3, {1, 2, 3}, false)
                                 .data(pcm16({1, 2}))
                                 .bytes());
    EXPECT_FALSE(d.ok);
}

TEST(DecodeWav, DataChunkLongerThanTheFileKeepsTheWholeFrames) {
    // Declares 1000 bytes, holds 9 bytes of 16-bit stereo: two whole frames.
    const Bytes data = pcm16({10, 20, 30, 40});
    // No pad byte is written after these 9 bytes, so the file ends inside the third frame: 9 / 4 =
    // 2 whole frames, with averages 15 and 35.
    Bytes nine = data;
    nine.push_back(0x7F);
    const Decoded d = decode(WavBuilder().fmt(1, 2, 22050, 16).chunk_declared("data", 1000, nine, false).bytes());
    ASSERT_TRUE(d.ok);
    EXPECT_EQ(d.count, 2);
    EXPECT_EQ(d.samples, (std::vector<std::int16_t>{15, 35}));
}

TEST(DecodeWav, PartialLastFrameIsIgnored) {
    // 24-bit stereo: frames of 6 bytes; 14 bytes give two frames and a piece.
    Bytes data = {0, 0, 1, 0, 0, 3, 0, 0, 0xFF, 0, 0, 0xFD, 9, 9};
    const Decoded d = decode(WavBuilder().fmt(1, 2, 22050, 24).data(data).bytes());
    ASSERT_TRUE(d.ok);
    EXPECT_EQ(d.count, 2);
    // The first frame holds 0x010000 and 0x030000, cut to 0x0100 and 0x0300, with average 0x0200.
    // The second holds the same values negated; the two 9s are dropped.
    EXPECT_EQ(d.samples, (std::vector<std::int16_t>{0x0200, -0x0200}));
}

TEST(DecodeWav, DataShorterThanOneFrameGivesAnEmptySound) {
    // The 3-byte body is followed by its pad byte, so 4 bytes lie after the header, enough for a
    // frame. The declared length of 3 must decide, not what is left in the file.
    for (const Bytes& data : {Bytes{}, Bytes{1, 2, 3}}) {
        const Bytes file = WavBuilder().fmt(1, 2, 22050, 16).data(data).bytes();
        // Called directly because decode copies just count samples, here none, and so could not
        // show the element checked below.
        const WavDecode decoded = decode_wav_file(file.data(), file.size());
        ASSERT_TRUE(decoded.samples);
        EXPECT_EQ(decoded.count, 0);
        EXPECT_EQ(decoded.rate, 22050);
        EXPECT_EQ(decoded.samples[0], 0);  // the two-byte minimum block, zero-filled
    }
}

// Only a data chunk may be cut short by the end of the file; any other chunk that runs past it is
// an error.
TEST(DecodeWav, ChunkRunningPastTheEndBeforeTheDataFails) {
    const Bytes truncated_list = WavBuilder().fmt(1, 1, 22050, 16).chunk_declared("LIST", 100, {1, 2, 3, 4}).bytes();
    EXPECT_EQ(decode(truncated_list).error, WavError::ChunkPastEnd);
    // The body starts at byte 20, and 20 + 0xFFFFFFF0 wraps to 4 in 32 bits, so a bounds check
    // done in that width would accept this length.
    const Bytes huge_fmt = WavBuilder().chunk_declared("fmt ", 0xFFFFFFF0u, WavBuilder::fmt_body(1, 1, 22050, 16)).bytes();
    EXPECT_EQ(decode(huge_fmt).error, WavError::ChunkPastEnd);
}

TEST(DecodeWav, BrokenHeaders) {
    const Bytes good = mono16({1, 2});
    EXPECT_TRUE(decode(good).ok);

    Bytes not_riff = good;
    not_riff[0] = 'r';
    EXPECT_EQ(decode(not_riff).error, WavError::NotRiffWave);
    Bytes not_wave = good;
    not_wave[11] = 'X';
    EXPECT_EQ(decode(not_wave).error, WavError::NotRiffWave);
    Bytes riff_size_ignored = good;
    // Bytes 4 to 7 hold the RIFF size. A wrong value there must not matter, because the walk goes
    // by the real length of the file.
    riff_size_ignored[4] = riff_size_ignored[5] = riff_size_ignored[6] = riff_size_ignored[7] = 0xFF;
    EXPECT_TRUE(decode(riff_size_ignored).ok);

    EXPECT_EQ(decode({}).error, WavError::NotRiffWave);
    EXPECT_EQ(decode(Bytes(good.begin(), good.begin() + 12)).error, WavError::NoDataChunk);
    // After the 12-byte header only 7 bytes remain, less than the 8 of a chunk header. The walk
    // ends there as if no chunk followed, so the error is NoDataChunk and not ChunkPastEnd.
    EXPECT_EQ(decode(Bytes(good.begin(), good.begin() + 19)).error, WavError::NoDataChunk);
    // Null must be refused before the length is believed, since 100 claims that there are bytes to
    // read.
    EXPECT_EQ(decode_wav_file(nullptr, 100).error, WavError::NotRiffWave);
}

// Every prefix of a file either fails or yields exactly the whole frames that
// it still holds.
TEST(DecodeWav, EveryPrefixOfAFile) {
    const Bytes full = WavBuilder()
                           .chunk("LIST", {'I', 'N', 'F', 'O', 'x'})
                           .fmt(1, 2, 22050, 16)
                           .data(pcm16({1, 3, 5, 7, 9, 11, 13, 15}))
                           .bytes();
    // The data is the last 16 bytes and its even length adds no pad byte. That puts data_start at
    // 60: 12 for the file header, 14 for LIST with its pad, 26 for fmt and 8 for the data header.
    const std::size_t data_start = full.size() - 16;
    for (std::size_t length = 0; length <= full.size(); ++length) {
        const Decoded d = decode(Bytes(full.begin(), full.begin() + std::ptrdiff_t(length)));
        if (length < data_start) {
            EXPECT_FALSE(d.ok) << length;
            continue;
        }
        ASSERT_TRUE(d.ok) << length;
        // Stereo 16-bit frames take 4 bytes, so length 67 leaves 7 bytes and gives one frame, {2}.
        // At length 60 the decode succeeds with no frames.
        const std::size_t frames = (length - data_start) / 4;
        EXPECT_EQ(d.count, std::int32_t(frames)) << length;
        const std::vector<std::int16_t> all = {2, 6, 10, 14};
        EXPECT_EQ(d.samples, std::vector<std::int16_t>(all.begin(), all.begin() + std::ptrdiff_t(frames)));
    }
}

// ---------------------------------------------------------------------------
// Samples played where they lie in the file.

// Looks in a block of exactly the file's size, `shift` bytes past an aligned
// start. When found, the samples lie inside the file and are exactly what
// decoding gives.
bool found_as_decoded(const Bytes& file, std::size_t shift = 0) {
    // A vector of int16_t starts on an even address, so shift alone decides the alignment. The
    // extra elements leave room for a shift of up to 3 bytes.
    std::vector<std::int16_t> storage(file.size() / 2 + 2);
    auto* block = reinterpret_cast<std::uint8_t*>(storage.data()) + shift;
    if (!file.empty()) std::memcpy(block, file.data(), file.size());
    const WavSamplesInFile found = find_samples_in_file(block, file.size());
    if (!found.samples) return false;
    const auto* start = reinterpret_cast<const std::uint8_t*>(found.samples);
    // These two checks keep the found range inside the block, so that reading it below stays
    // within the file.
    EXPECT_GE(start, block);
    EXPECT_LE(start + std::size_t(found.count) * 2, block + file.size());
    const Decoded decoded = decode(file);
    EXPECT_TRUE(decoded.ok);
    EXPECT_EQ(found.rate, decoded.rate);
    EXPECT_EQ(found.count, decoded.count);
    // The found samples are read straight from the file's bytes, so they can equal the decoded
    // ones only on a little-endian machine.
    EXPECT_EQ(std::vector<std::int16_t>(found.samples, found.samples + found.count), decoded.samples);
    return true;
}

TEST(SamplesInFile, FoundOnlyWhereTheyLieAsPlayed) {
    const Bytes three = pcm16({1, -2, 3});
    Bytes seven = three;
    seven.push_back(0x55);
    struct Case {
        const char* what;
        Bytes file;
        bool found;
    };
    // A file counts as found when its bytes already are 16-bit mono samples, whatever chunks come
    // before them. Stereo, 8-bit and 24-bit files decode but need converting, so they are not
    // found. Neither is a file without samples, although decoding it succeeds, nor one where more
    // than kMaxWavOverhead bytes are not samples.
    const Case cases[] = {
        {"16-bit mono", mono16({1, -2, 3}, 44100), true},
        {"after an odd chunk and its pad byte",
         WavBuilder().chunk("LIST", {'I', 'N', 'F', 'O', 'x'}).fmt(1, 1, 22050, 16).data(three).bytes(), true},
        {"extensible 16-bit mono", WavBuilder().fmt_extensible(1, 1, 22050, 16).data(three).bytes(), true},
        {"an odd byte after the samples", WavBuilder().fmt(1, 1, 22050, 16).data(seven).bytes(), true},
        {"data declared past the end", WavBuilder().fmt(1, 1, 22050, 16).chunk_declared("data", 1000, three, false).bytes(),
         true},
        {"a small chunk after the data",
         WavBuilder().fmt(1, 1, 22050, 16).data(three).chunk("LIST", Bytes(1000, 7)).bytes(), true},
        {"more than the overhead after the data",
         WavBuilder().fmt(1, 1, 22050, 16).data(three).chunk("LIST", Bytes(kMaxWavOverhead, 7)).bytes(), false},
        {"no samples", WavBuilder().fmt(1, 1, 22050, 16).data({}).bytes(), false},
        {"stereo", WavBuilder().fmt(1, 2, 22050, 16).data(three).bytes(), false},
        {"8-bit", WavBuilder().fmt(1, 1, 22050, 8).data(three).bytes(), false},
        {"24-bit", WavBuilder().fmt(1, 1, 22050, 24).data(pcm16({1, 2, 3})).bytes(), false},
        {"floating point", WavBuilder().fmt(3, 1, 22050, 16).data(three).bytes(), false},
        {"not a WAV file", Bytes(64, 'x'), false},
    };
    for (const Case& c : cases) EXPECT_EQ(found_as_decoded(c.file), c.found) << c.what;
    // On an odd address the samples cannot be read in place; decoding still works.
    const Bytes file = mono16({1, -2, 3});
    // The samples start at the even offset 46 in the file, so a shift of 1 puts every one of them
    // on an odd address.
    EXPECT_FALSE(found_as_decoded(file, 1));
    EXPECT_TRUE(decode(file).ok);
}

TEST(SamplesInFile, EveryPrefixOfAFileIsFoundAsDecodedOrNotAtAll) {
    const Bytes full = WavBuilder()
                           .chunk("LIST", {'I', 'N', 'F', 'O', 'x'})
                           .fmt(1, 1, 22050, 16)
                           .data(pcm16({1, 3, 5, 7, 9, 11, 13, 15}))
                           .bytes();
    std::size_t found = 0;
    // Each prefix that is found adds 1, and found_as_decoded also compares its samples with the
    // decoder's. The data starts at byte 60, so lengths 60 and 61 hold no whole sample and 62 to
    // 76 make up the 15.
    for (std::size_t length = 0; length <= full.size(); ++length)
        found += found_as_decoded(Bytes(full.begin(), full.begin() + std::ptrdiff_t(length)));
    EXPECT_EQ(found, 15u);  // from the first whole sample (2 bytes of data) to all 16 bytes
}

}  // namespace
}  // namespace quobble
