// The whole program played by a random hand for a long time, with the audio
// mixed every tick as the device would: clicks and holds anywhere, both
// buttons, the right button, Escape-like holds, long idle stretches. Whatever
// the hand does, the game never fails, is never busy on its own for long
// without a sound, a text or a fade (waiting for the child with the pointer
// shown may be quiet), and its memory stays flat; when it ends (the menu's
// exit), it starts again.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <memory>
#include <set>
#include <string>

#include "runtime/random.h"
#include "support/game_driver.h"

namespace quobble::test {
namespace {

#if defined(__SANITIZE_ADDRESS__) || !defined(NDEBUG)
constexpr std::int64_t kTicks = 200'000;  // the sanitizer build is ten times slower
constexpr bool kMemoryIsMeasurable = false;
#else
constexpr std::int64_t kTicks = 2'000'000;
constexpr bool kMemoryIsMeasurable = true;
#endif

// The resident and peak sizes of this process, in KiB.
struct Memory {
    long rss = 0;
    long peak = 0;
};

Memory memory_now() {
    Memory memory;
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("VmRSS:", 0) == 0) memory.rss = std::stol(line.substr(6));
        if (line.rfind("VmHWM:", 0) == 0) memory.peak = std::stol(line.substr(6));
    }
    return memory;
}

// A hand on the mouse: one gesture after another.
class RandomHand {
public:
    explicit RandomHand(std::uint32_t seed) { seed_random(random_, seed); }

    // Sets up the next gesture on the driver and returns how many ticks it lasts.
    std::int64_t next(GameDriver& driver) {
        const std::uint32_t kind = pick(100);
        const auto x = static_cast<std::int32_t>(pick(330)) - 5;  // now and then just off the picture
        const auto y = static_cast<std::int32_t>(pick(210)) - 5;
        if (kind < 70) {  // a click, held like a hand holds it
            driver.press(x, y, 1);
            hold_ = 1 + static_cast<std::int64_t>(pick(8));
            return hold_ + 1 + static_cast<std::int64_t>(pick(150));
        }
        if (kind < 74) {  // the right button: leave
            driver.press(x, y, 2);
            hold_ = 1 + static_cast<std::int64_t>(pick(5));
            return hold_ + 1 + static_cast<std::int64_t>(pick(80));
        }
        if (kind < 77) {  // both buttons at once
            driver.press(x, y, 3);
            hold_ = 1 + static_cast<std::int64_t>(pick(10));
            return hold_ + 1;
        }
        if (kind < 80) {  // a key: space, Enter or a letter
            static constexpr std::uint8_t kKeys[] = {32, 13, 'a', 'q', 'z'};
            driver.type_key(kKeys[pick(5)]);
            hold_ = 0;
            return 1 + static_cast<std::int64_t>(pick(40));
        }
        if (kind < 83) {  // a button held down for seconds
            driver.press(x, y, 1);
            hold_ = 100 + static_cast<std::int64_t>(pick(300));
            return hold_ + 1;
        }
        driver.move(x, y);  // the hand rests: long enough for idle remarks now and then
        hold_ = 0;
        return 1 + static_cast<std::int64_t>(pick(kind < 97 ? 200 : 1200));
    }

    // Ticks left of the current press before the button goes up.
    std::int64_t hold() const { return hold_; }

private:
    std::uint32_t pick(std::uint32_t n) { return step_random(random_) % n; }
    Random random_;
    std::int64_t hold_ = 0;
};

TEST(RandomPlay, TheWholeProgramKeepsGoingWithSoundOn) {
    const Memory start = memory_now();
    std::set<std::string> states;
    RandomHand hand(20261215);
    std::int64_t played = 0;
    std::uint32_t runs = 0;
    std::int64_t longest_silence = 0;
    std::string quiet_in;  // the folder of the longest quiet stretch
    while (played < kTicks) {
        GameDriver::Options options;
        options.seed = 1000 + runs;
        options.mix_audio = true;
        GameDriver driver(options);
        ++runs;
        std::int64_t last_event = 0;
        std::int64_t waiting_since = 0;
        while (driver.running() && played < kTicks) {
            const std::int64_t gesture = hand.next(driver);
            for (std::int64_t t = 0; t < gesture && driver.running(); ++t) {
                if (t == hand.hold()) driver.release();
                driver.step();
                ++played;
                // Waiting for the child with the pointer shown may be quiet
                // (the menu, the pile); a game busy on its own may not.
                if (driver.engine().rt.pointer.shown) waiting_since = driver.tick();
            }
            for (const std::string& line : driver.trace()) {
                const auto space = line.find(' ');
                const std::string event = line.substr(space + 1);
                if (event.rfind("state ", 0) == 0) states.insert(event);
                last_event = std::stoll(line.substr(0, space));
            }
            last_event = std::max(last_event, waiting_since);
            if (driver.tick() - last_event > longest_silence) {
                longest_silence = driver.tick() - last_event;
                quiet_in = driver.engine().assets.folder;
            }
            driver.forget_trace();
        }
        ASSERT_NE(driver.outcome(), TickOutcome::Fatal) << driver.engine().fatal.message;
    }
    const Memory end = memory_now();
    std::string visited;
    for (const std::string& state : states) {
        visited += ' ';  // two appends: " " + state.substr(6) sets off GCC 12's false -Wrestrict at -O3
        visited += state.substr(6);
    }
    std::printf("random play: %lld ticks in %u runs, states visited:%s, longest quiet stretch not waiting for the child %lld ticks, "
                "memory at the start %ld KiB (peak %ld), at the end %ld KiB (peak %ld)\n",
                static_cast<long long>(played), runs, visited.c_str(), static_cast<long long>(longest_silence),
                start.rss, start.peak, end.rss, end.peak);

    EXPECT_GE(played, kTicks);
    EXPECT_TRUE(states.count("state 1") && states.count("state 2")) << visited;
    EXPECT_LT(longest_silence, 3000) << "in " << quiet_in;
    if (kMemoryIsMeasurable) {
        EXPECT_LT(end.rss - start.rss, 64 * 1024) << "memory grew while playing";
    }
}

}  // namespace
}  // namespace quobble::test
