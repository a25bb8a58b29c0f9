#include "image/inflate_codes.h"

#include <algorithm>
#include <cstring>

namespace quobble {
namespace {

// The fast loop's budget. Change these together: the asserts below say
// what each one must cover.
//
// Bits: every pass of the fast loop starts with at least kBitsAfterRefill
// bits buffered. A run of literals takes up to kLiteralsPerRefill codes of
// at most kLiteralLookupBits bits (first-level literals only) and then looks
// up the next entry from the bits after them. A match takes a length code
// and its extra bits and looks up the distance's first level; unless a
// distance and the lookup after it still fit, the buffer is refilled while
// that lookup is under way. The distance code and its extra bits then leave
// enough bits to look up the next entry before the refill that ends the
// pass. So no lookup waits for a refill.
constexpr int kLiteralsPerRefill = 4;
constexpr unsigned kMaxLengthExtraBits = 5;
constexpr unsigned kMaxDistanceExtraBits = 13;
constexpr unsigned kMaxLengthBits = kMaxCodeBits + kMaxLengthExtraBits;
constexpr unsigned kMaxDistanceBits = kMaxCodeBits + kMaxDistanceExtraBits;
static_assert((kLiteralsPerRefill + 1) * kLiteralLookupBits <= kBitsAfterRefill,
              "a run of literals and the lookup after it must fit in one refill");
static_assert(kMaxLengthBits + kDistanceLookupBits <= kBitsAfterRefill,
              "a length and the lookup of the distance after it must fit in one refill");
static_assert(kMaxDistanceBits + kLiteralLookupBits <= kBitsAfterRefill,
              "a distance and the lookup after it must fit in one refill");
static_assert(kMaxLengthBits + kMaxDistanceBits <= 8 * kSymbolInputBytes,
              "a symbol with its extra bits and distance fits in kSymbolInputBytes");
static_assert(kMaxCodeBits <= kBitsAfterRefill, "a literal from a second-level table must fit in one refill");

// Input: a pass refills at most three times (after a run of literals, then
// within and after a match, or after a literal from a second-level table).
// The first refill loads a word at `next`, each later one a word at most
// kRefillMaxAdvance bytes on.
constexpr int kRefillsPerPass = 3;
constexpr std::size_t kFastInputBytes = kRefillLoadBytes + (kRefillsPerPass - 1) * kRefillMaxAdvance;

// Output: a pass writes a run of literals and then either one more literal
// or a match, whose copy may write up to kCopyOverrun - 1 bytes past its
// end: a long match is copied in chunks, the first four whatever its length.
constexpr std::size_t kChunkBytes = 16;
constexpr std::size_t kFirstChunks = 4;
constexpr std::size_t kCopyOverrun = kFirstChunks * kChunkBytes;
constexpr std::size_t kFastOutputRoom = kLiteralsPerRefill + kMaxMatchLength + kCopyOverrun;
static_assert(kMaxMatchLength >= 1, "the match covers the single literal of a pass in the room");
static_assert(kCopyOverrun >= sizeof(std::uint64_t), "a short match's pattern is loaded as a word from before its end");

// Copies a match of `length` bytes from `distance` bytes back, writing
// nothing past its end. When the two overlap, the bytes just written are
// read again, which repeats the last `distance` bytes; doubling the copied
// span keeps each memcpy free of overlap.
inline void copy_match(std::uint8_t* to, std::size_t distance, std::size_t length) {
    const std::uint8_t* from = to - distance;
    if (distance >= 8) {
        for (; length >= 8; length -= 8, to += 8, from += 8) std::memcpy(to, from, 8);
        for (; length > 0; --length) *to++ = *from++;
        return;
    }
    if (distance == 1) {
        std::memset(to, *from, length);
        return;
    }
    while (length > 0) {
        const std::size_t span = std::min(static_cast<std::size_t>(to - from), length);
        std::memcpy(to, from, span);
        to += span;
        length -= span;
    }
}

inline std::uint64_t load_word(const std::uint8_t* from) {
    std::uint64_t word;
    std::memcpy(&word, from, sizeof word);
    return word;
}

inline void store_word(std::uint8_t* to, std::uint64_t word) { std::memcpy(to, &word, sizeof word); }

inline void copy_word(std::uint8_t* to, const std::uint8_t* from) { store_word(to, load_word(from)); }

// A long match is copied in chunks of two words: one vector move where the
// machine has 16-byte registers.
inline void copy_chunk(std::uint8_t* to, const std::uint8_t* from) {
    std::uint8_t chunk[kChunkBytes];
    std::memcpy(chunk, from, kChunkBytes);
    std::memcpy(to, chunk, kChunkBytes);
}

// For a distance below 8, the largest multiple of it that fits in a word:
// a word of the repeated pattern stored that far apart continues it.
constexpr std::uint8_t kPatternStride[8] = {0, 8, 8, 6, 8, 5, 6, 7};

// For a distance below 8, the multiplier that repeats a pattern of that many
// bytes, held in a word's low bytes, over the whole word: a 1 at the start
// of each copy, the last one cut off at the word's end. The copies do not
// overlap, so the product has no carries.
struct PatternRepeats {
    std::uint64_t of[8];
};
constexpr PatternRepeats make_pattern_repeats() {
    PatternRepeats repeats{};
    for (unsigned distance = 1; distance < 8; ++distance) {
        for (unsigned bit = 0; bit < 64; bit += 8 * distance) repeats.of[distance] |= std::uint64_t{1} << bit;
    }
    return repeats;
}
constexpr PatternRepeats kPatternRepeats = make_pattern_repeats();
static_assert(kPatternRepeats.of[1] == 0x0101010101010101u && kPatternRepeats.of[3] == 0x0001000001000001u &&
              kPatternRepeats.of[7] == 0x0100000000000001u);

// The `distance` bytes before `to` repeated over a whole word (in memory
// order), for a distance below 8. A whole word is loaded from the match's
// source, which the output room of the fast loop keeps inside the output,
// and only its first `distance` bytes are kept: a copy of a variable number
// of bytes would be a call. On a little-endian machine one multiplication
// repeats them, with no loop whose count depends on the distance.
inline std::uint64_t pattern_word(const std::uint8_t* to, std::size_t distance) {
    const std::uint64_t loaded = load_word(to - distance);
    const unsigned kept_bits = 8 * static_cast<unsigned>(distance);
    if constexpr (std::endian::native == std::endian::little) {
        return (loaded & ((std::uint64_t{1} << kept_bits) - 1)) * kPatternRepeats.of[distance];
    } else {
        std::uint64_t pattern = loaded & ~(~std::uint64_t{0} >> kept_bits);
        for (unsigned span = kept_bits; span < 64; span *= 2) pattern |= pattern >> span;
        return pattern;
    }
}

// The same copy in whole words, which may write up to kCopyOverrun - 1
// bytes past the match's end; those bytes are overwritten by what follows.
inline void copy_match_in_words(std::uint8_t* to, std::size_t distance, std::size_t length) {
    std::uint8_t* const end = to + length;
    const std::uint8_t* from = to - distance;
    if (distance >= kChunkBytes) {
        // A chunk reads only bytes that earlier chunks wrote; four chunks
        // cover most matches without a loop, whose end is hard to predict.
        for (std::size_t chunk = 0; chunk < kFirstChunks; ++chunk)
            copy_chunk(to + chunk * kChunkBytes, from + chunk * kChunkBytes);
        for (to += kCopyOverrun, from += kCopyOverrun; to < end; to += 2 * kChunkBytes, from += 2 * kChunkBytes) {
            copy_chunk(to, from);
            copy_chunk(to + kChunkBytes, from + kChunkBytes);
        }
        return;
    }
    if (distance >= sizeof(std::uint64_t)) {
        // The same a word at a time, each read after the words it may
        // depend on were written.
        copy_word(to, from);
        copy_word(to + 8, from + 8);
        for (to += 16, from += 16; to < end; to += 16, from += 16) {
            copy_word(to, from);
            copy_word(to + 8, from + 8);
        }
        return;
    }
    // A short distance repeats a pattern: one word of it, built in a
    // register, is stored over and over without reading the output again.
    const std::uint64_t pattern = pattern_word(to, distance);
    const std::size_t stride = kPatternStride[distance];
    do {
        store_word(to, pattern);
        store_word(to + stride, pattern);
        to += 2 * stride;
    } while (to < end);
}

// Takes `n` bits that are known to be in the buffer.
inline std::uint32_t take_buffered_bits(BitReader& reader, unsigned n) {
    const auto value = static_cast<std::uint32_t>(reader.buffer & ((std::uint64_t{1} << n) - 1));
    drop_bits(reader, n);
    return value;
}

inline std::uint64_t low_bits(std::uint64_t bits, unsigned n) { return bits & ((std::uint64_t{1} << n) - 1); }

// A symbol whose pattern no code covers: the bit-at-a-time decoder reads it
// from its first bit and says whether the input ran out under it.
template <auto Meaning>
inline LookupEntry decode_slowly(BitReader& reader, const HuffmanTable& table) {
    const int symbol = decode_symbol(reader, table);
    if (symbol < 0) return make_entry(SymbolKind::invalid);
    return Meaning(symbol);
}

// The next symbol's meaning, with its code bits taken. Near the end of the
// input the buffer may hold fewer bits than the code: that is running out.
template <auto Meaning>
inline LookupEntry next_entry(BitReader& reader, const auto& lookup, const HuffmanTable& table) {
    LookupEntry entry = lookup.entry[reader.buffer & lookup.mask()];
    unsigned code_bits = entry.code_bits();
    if (entry.is(SymbolKind::subtable)) {
        const unsigned root = entry.code_bits();
        entry = lookup.entry[entry.value() + low_bits(reader.buffer >> root, entry.extra())];
        code_bits = root + entry.code_bits();
    }
    if (entry.is(SymbolKind::decode_slowly)) return decode_slowly<Meaning>(reader, table);
    if (code_bits > reader.count) {
        reader.exhausted = true;
        return make_entry(SymbolKind::invalid);
    }
    drop_bits(reader, code_bits);
    return entry;
}

// Base plus extra bits, or false when the input ran out before them.
inline bool take_extra(BitReader& reader, LookupEntry entry, std::size_t& value) {
    if (entry.extra() > reader.count) {
        reader.exhausted = true;
        return false;
    }
    value = entry.value() + take_buffered_bits(reader, entry.extra());
    return true;
}

// Copies as much of a match as the output holds; the rest waits in
// `pending`. True when the whole match was copied. Where the output has
// room past the match, as it has when the input is what runs short, the
// match is copied in words as in the fast loop.
inline bool copy_match_within_room(InflateState& state, PendingMatch& pending, std::size_t distance,
                                   std::size_t length) {
    std::uint8_t* const to = state.output + state.written;
    const std::size_t room = state.capacity - state.written;
    if (room >= kCopyOverrun && room - kCopyOverrun >= length) {
        copy_match_in_words(to, distance, length);
        state.written += length;
        pending = {};
        return true;
    }
    const std::size_t now = std::min(room, length);
    copy_match(to, distance, now);
    state.written += now;
    pending = {length - now, distance};
    return now == length;
}



// Symbol by symbol through the lookup tables, every bound checked: the end
// of a block near the end of the input or of the output.
[[gnu::always_inline]] inline CodesEnd decode_carefully(InflateState& state, const BlockCodes& codes,
                                                        PendingMatch& pending) {
    BitReader& reader = state.reader;
    for (;;) {
        if (state.input_to_come > 0 && bytes_left(reader) < kSymbolInputBytes) return CodesEnd::input_low;
        refill(reader);
        const BitReader before = reader;
        const LookupEntry literal = next_entry<literal_symbol_meaning>(reader, codes.literal_lookup, codes.literals);
        if (literal.is(SymbolKind::literal)) {
            if (state.written == state.capacity) {
                reader = before;  // the literal is read again when there is room
                return CodesEnd::output_full;
            }
            state.output[state.written++] = static_cast<std::uint8_t>(literal.value());
            continue;
        }
        if (literal.is(SymbolKind::end_of_block)) return CodesEnd::end_of_block;
        std::size_t length = 0;
        if (!literal.is(SymbolKind::match) || !take_extra(reader, literal, length)) {
            fail_symbol(state);
            return CodesEnd::failed;
        }
        // The length code and its extra bits took at most 20 of the 56 bits.
        const LookupEntry distance_entry =
            next_entry<distance_symbol_meaning>(reader, codes.distance_lookup, codes.distances);
        std::size_t distance = 0;
        if (!distance_entry.is(SymbolKind::match) || !take_extra(reader, distance_entry, distance)) {
            fail_symbol(state);
            return CodesEnd::failed;
        }
        if (distance > reach(state)) {
            fail(state, InflateError::DistanceTooFar);
            return CodesEnd::failed;
        }
        if (!copy_match_within_room(state, pending, distance, length)) return CodesEnd::output_full;
    }
}

// The careful decoder on a copy of the state, which the compiler keeps in
// registers: the byte stores to the output could alias the caller's, which
// would then be stored and loaded again around each literal.
CodesEnd inflate_codes_careful(InflateState& state, const BlockCodes& codes, PendingMatch& pending) {
    InflateState local = state;
    const CodesEnd end = decode_carefully(local, codes, pending);
    state = local;
    return end;
}

// A table's entries held apart from it, so that the fast loop keeps them in
// a register: its byte stores to the output could alias the table as far as
// the compiler knows. The mask is a constant.
template <unsigned Mask>
struct HeldTable {
    const LookupEntry* entry;

    LookupEntry peek(const BitReader& reader) const { return entry[reader.buffer & Mask]; }

    // Drops a link's first-level bits and looks up the second level.
    LookupEntry follow(BitReader& reader, LookupEntry link) const {
        drop_bits(reader, link.code_bits());
        return entry[link.value() + low_bits(reader.buffer, link.extra())];
    }
};

template <typename Lookup>
HeldTable<Lookup::mask()> hold(const Lookup& lookup) {
    return {lookup.entry};
}

// Takes all the bits of an entry, its code and any extra bits, in two
// instructions: the buffer is shifted by the entry's low byte (the bits a
// shift reads on x86), and the whole entry is subtracted from the count.
// The count's lowest byte stays exact, since no entry takes more bits than
// are buffered; the bits above it fill with leftovers, which refill_fast
// does not read and the fast loop clears when it stops.
inline void take_entry_bits(BitReader& reader, LookupEntry entry) {
    reader.buffer >>= entry.packed & 63u;
    reader.count -= entry.packed;
}
static_assert(kMaxCodeBits + kMaxDistanceExtraBits < 64, "an entry's bits are its low byte's lowest six");

// Takes a literal/length or distance code with its extra bits in one step;
// the entry's value plus the extra bits.
inline std::size_t take_code_and_extra(BitReader& reader, LookupEntry entry) {
    const std::uint64_t taken = reader.buffer;
    take_entry_bits(reader, entry);
    return entry.base() + (low_bits(taken, entry.total_bits()) >> entry.match_code_bits());
}

// Writes `first` and the literals after it, up to kLiteralsPerRefill in all.
// Each entry looked up here uses bits the buffer holds, and stays valid over
// the refill after the run, which only adds bits above. Returns the entry
// after the run.
inline LookupEntry write_literal_run(BitReader& reader, const HeldTable<LiteralLookup::mask()>& literals,
                                     std::uint8_t*& out, LookupEntry first) {
    LookupEntry entry = first;
    int run = 0;
    do {
        take_entry_bits(reader, entry);
        *out++ = static_cast<std::uint8_t>(entry.value());
        entry = literals.peek(reader);
    } while (entry.is_literal() && ++run < kLiteralsPerRefill);
    return entry;
}

// The fast decoder's cursor: local copies of the reader and the output
// position, since byte stores to the output may alias anything reached
// through `state` and would make the compiler reload the bit buffer after
// each one.
struct FastCursor {
    BitReader reader;
    std::uint8_t* out;
};

// Whether a match's distance is checked against the stream's bytes so far.
// Only the first kMaxDistance bytes of a stream need it: from there on no
// distance reaches before the start.
enum class ReachCheck { each_match, none };

// Decodes while at least kFastInputBytes of input remain and `out` is below
// `output_limit`; stops at a symbol boundary otherwise. Returns true at the
// end of the block, false when it stopped early or failed (the error is
// recorded then). Always inlined into the loop's builds, below, so that
// each is compiled for its own instruction set.
template <ReachCheck kReachCheck>
[[gnu::always_inline]] inline bool decode_while_roomy_body(InflateState& state, const BlockCodes& codes,
                                                           FastCursor& cursor, const std::uint8_t* output_limit) {
    BitReader& reader = cursor.reader;
    std::uint8_t*& out = cursor.out;
    const HeldTable literals = hold(codes.literal_lookup);
    const HeldTable distances = hold(codes.distance_lookup);
    // How far back a match may reach from `out` is the stream's bytes so
    // far, those before `state.output[0]` included: the address of `out`
    // plus this offset (modulo 2^64, which gives the exact count).
    const std::uintptr_t reach_offset = state.behind - reinterpret_cast<std::uintptr_t>(state.output);
    const std::uint8_t* const input_limit = reader.end - (kFastInputBytes - 1);
    refill_fast(reader);
    // The entry of the next symbol is looked up before the pass that uses
    // it, so that the lookup overlaps the copy of the match before.
    LookupEntry entry = literals.peek(reader);
    while (reader.next < input_limit && out < output_limit) {
        if (entry.is_literal()) {
            entry = write_literal_run(reader, literals, out, entry);
            refill_fast(reader);
            if (entry.is_literal()) continue;
        }
        if (entry.is_uncommon()) {
            if (entry.is(SymbolKind::subtable)) entry = literals.follow(reader, entry);
            if (entry.is_literal()) {
                take_entry_bits(reader, entry);
                *out++ = static_cast<std::uint8_t>(entry.value());
                refill_fast(reader);
                entry = literals.peek(reader);
                continue;
            }
            if (entry.is_uncommon()) {
                // Far from the input's end, a symbol that does not decode is invalid.
                if (!entry.is(SymbolKind::end_of_block)) return refuse(state, InflateError::InvalidSymbol);
                take_entry_bits(reader, entry);
                return true;
            }
        }
        const std::size_t length = take_code_and_extra(reader, entry);
        entry = distances.peek(reader);
        // Most lengths leave enough bits for the distance and the lookup
        // after it; a refill only when they do not keeps the rest off the
        // path.
        if (buffered_bits(reader) < kMaxDistanceBits + kLiteralLookupBits) refill_fast(reader);
        if (entry.is_uncommon()) {
            if (entry.is(SymbolKind::subtable)) entry = distances.follow(reader, entry);
            if (!entry.is(SymbolKind::match)) return refuse(state, InflateError::InvalidSymbol);
        }
        const std::size_t distance = take_code_and_extra(reader, entry);
        if constexpr (kReachCheck == ReachCheck::each_match) {
            if (distance > reinterpret_cast<std::uintptr_t>(out) + reach_offset)
                return refuse(state, InflateError::DistanceTooFar);
        }
        entry = literals.peek(reader);
        refill_fast(reader);
        copy_match_in_words(out, distance, length);
        out += length;
    }
    return false;
}

// The body on a copy of the cursor, which the compiler keeps in registers:
// the caller's could be aliased by the stores to the output. The copy's
// count goes back exact, without the leftovers take_entry_bits left above
// its lowest byte.
//
// The loop runs in two stretches: with the reach check while the stream
// holds fewer than kMaxDistance bytes behind `out`, then without it, which
// leaves the loop one value and one test fewer to hold for each match.
[[gnu::always_inline]] inline bool decode_on_own_cursor(InflateState& state, const BlockCodes& codes,
                                                        FastCursor& cursor) {
    FastCursor local = cursor;
    const std::size_t room_end = state.capacity - kFastOutputRoom + 1;
    const std::size_t reach_full_at = state.behind >= kMaxDistance ? 0 : kMaxDistance - state.behind;
    const auto written = [&] { return static_cast<std::size_t>(local.out - state.output); };
    bool ended = false;
    bool unchecked = written() >= reach_full_at;
    if (!unchecked) {
        const std::uint8_t* const limit = state.output + std::min(room_end, reach_full_at);
        ended = decode_while_roomy_body<ReachCheck::each_match>(state, codes, local, limit);
        unchecked = !ended && state.error == InflateError::None && written() >= reach_full_at;
    }
    if (unchecked) ended = decode_while_roomy_body<ReachCheck::none>(state, codes, local, state.output + room_end);
    local.reader.count &= 0xFFu;
    cursor = local;
    return ended;
}

// The fast loop for the baseline instruction set, and on x86 for processors
// with BMI2 as well: its shifts by a count in any register and its
// extraction of the low bits of a word take one instruction each, where the
// baseline needs the count in CL or a mask built first, and the loop does
// little else.
bool decode_while_roomy_baseline(InflateState& state, const BlockCodes& codes, FastCursor& cursor) {
    return decode_on_own_cursor(state, codes, cursor);
}

#if (defined(__x86_64__) || defined(__i386__)) && (defined(__GNUC__) || defined(__clang__))
[[gnu::target("bmi2")]] bool decode_while_roomy_bmi2(InflateState& state, const BlockCodes& codes,
                                                       FastCursor& cursor) {
    return decode_on_own_cursor(state, codes, cursor);
}

bool decode_while_roomy(InflateState& state, const BlockCodes& codes, FastCursor& cursor) {
    if (state.fast_loop == FastLoop::widest_available && __builtin_cpu_supports("bmi2"))
        return decode_while_roomy_bmi2(state, codes, cursor);
    return decode_while_roomy_baseline(state, codes, cursor);
}
#else
bool decode_while_roomy(InflateState& state, const BlockCodes& codes, FastCursor& cursor) {
    return decode_while_roomy_baseline(state, codes, cursor);
}
#endif

}  // namespace

int inflate_codes(InflateState& state, const HuffmanTable& literals, const HuffmanTable& distances) {
    BitReader& reader = state.reader;
    for (;;) {
        const int symbol = decode_symbol(reader, literals);
        if (symbol < 0) return fail_symbol(state);
        if (symbol < 256) {
            if (state.written == state.capacity) return fail(state, InflateError::OutputFull);
            state.output[state.written++] = static_cast<std::uint8_t>(symbol);
            continue;
        }
        if (symbol == kEndOfBlock) return 0;
        if (symbol > kLastLengthSymbol) return fail(state, InflateError::InvalidSymbol);

        const int length_index = symbol - kFirstLengthSymbol;
        const std::size_t length = kLengthBase[length_index] + read_bits(reader, kLengthExtra[length_index]);
        const int distance_symbol = decode_symbol(reader, distances);
        if (distance_symbol < 0) return fail_symbol(state);
        if (distance_symbol >= kMaxDistanceCodes) return fail(state, InflateError::InvalidSymbol);
        const std::size_t distance =
            kDistanceBase[distance_symbol] + read_bits(reader, kDistanceExtra[distance_symbol]);
        if (reader.exhausted) return fail(state, InflateError::InputEnded);
        if (distance > reach(state)) return fail(state, InflateError::DistanceTooFar);
        if (length > state.capacity - state.written) return fail(state, InflateError::OutputFull);

        // One byte at a time, so an overlapping match repeats the bytes it
        // has just written.
        std::uint8_t* to = state.output + state.written;
        const std::uint8_t* from = to - distance;
        for (std::size_t i = 0; i < length; ++i) to[i] = from[i];
        state.written += length;
    }
}

CodesEnd inflate_codes_fast(InflateState& state, const BlockCodes& codes, PendingMatch& pending) {
    if (pending.length > 0 && !copy_match_within_room(state, pending, pending.distance, pending.length))
        return CodesEnd::output_full;
    const bool roomy = bytes_left(state.reader) >= kFastInputBytes &&
                       state.capacity - state.written >= kFastOutputRoom;
    if (roomy) {
        FastCursor cursor{state.reader, state.output + state.written};
        const bool ended = decode_while_roomy(state, codes, cursor);
        state.reader = cursor.reader;
        state.written = static_cast<std::size_t>(cursor.out - state.output);
        if (ended) return CodesEnd::end_of_block;
        if (state.error != InflateError::None) return CodesEnd::failed;
    }
    return inflate_codes_careful(state, codes, pending);
}

}  // namespace quobble
