/*
 * Composes a frame only when the display mark is set, then compares it band by band with the last
 * one accepted. A differing frame is swapped into `pixels`, with its changed columns in `change`;
 * an identical one stays in `composed` and returns false. The first frame skips the comparison and
 * counts as changed throughout.
 */
#include "runtime/shown_frame.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "runtime/runtime.h"

namespace quobble {

namespace {

// Compares one band's rows of two frames; the span of columns that differ.
ColumnSpan band_difference(const std::uint32_t* now, const std::uint32_t* before) {
    // Starts inverted so the first differing row sets both ends: differences at columns 10 and 40
    // give [10, 41).
    ColumnSpan span{kScreenWidth, 0};
    for (int row = 0; row < kChangeBandRows; ++row, now += kScreenWidth, before += kScreenWidth) {
        if (std::memcmp(now, before, kScreenWidth * sizeof *now) == 0) continue;
        // Neither scan needs a bound, as memcmp has just found a differing pixel in this row.
        int first = 0;
        while (now[first] == before[first]) ++first;
        int last = kScreenWidth - 1;
        while (now[last] == before[last]) --last;
        span.first = std::min(span.first, first);
        span.end = std::max(span.end, last + 1);
    }
    return span.end > span.first ? span : ColumnSpan{};
}

// Where `now` differs from `before`; false when nowhere.
bool find_change(const std::uint32_t* now, const std::uint32_t* before, FrameChange& change) {
    bool any = false;
    // No early exit: a band left out would keep its span from an earlier frame.
    for (int band = 0; band < kChangeBands; ++band) {
        const int offset = band * kChangeBandRows * kScreenWidth;
        change.bands[band] = band_difference(now + offset, before + offset);
        any = any || change.bands[band].end > 0;
    }
    return any;
}

}  // namespace

bool take_new_frame(Runtime& rt, ShownFrame& shown) {
    if (!take_display_change(rt)) return false;
    compose_frame(rt, shown.composed.data());
    if (!shown.presented) {
        for (ColumnSpan& span : shown.change.bands) span = ColumnSpan{0, kScreenWidth};
    } else if (!find_change(shown.composed.data(), shown.pixels.data(), shown.change)) {
        return false;
    }
    std::swap(shown.pixels, shown.composed);  // both stay allocated: nothing is allocated per tick
    shown.presented = true;
    return true;
}

Box changed_box(const FrameChange& change, int band) {
    // Band 3 covers rows 24 to 31, so its bottom is 32.
    const ColumnSpan span = change.bands[band];
    return Box{span.first, band * kChangeBandRows, span.end, (band + 1) * kChangeBandRows};
}

}  // namespace quobble
