/*
 * Runs the real game scripts one tick at a time in the test process and keeps their trace as text
 * lines. The constructor loads the font and starts the games; after that step is the one place
 * that advances the game, and the other running methods and click are built on it. Input set
 * between steps is passed to the next tick. The trace readers share the stored lines, but
 * run_until_trace alone moves the reading place.
 */
#include "support/game_driver.h"

#include <gtest/gtest.h>

#include <mutex>

#include "engine/font_loading.h"
#include "program/game_scripts.h"
#include "runtime/compose.h"
#include "trace/trace.h"

namespace quobble::test {

class GameDriver::MemoryTrace final : public trace::Trace {
public:
    explicit MemoryTrace(std::vector<std::string>& lines) : lines_(lines) {}

private:
    void write_line(const std::string& line) override { lines_.push_back(line); }
    std::vector<std::string>& lines_;
};

namespace {

constexpr std::int32_t kFramesPerTick = 882;  // 44100 Hz at 50 ticks a second

// "123 text ..." -> 123 and "text ...".
std::int64_t tick_of_line(const std::string& line, std::string* rest) {
    // A line without a space is taken as a number with empty text; stoll throws if no number leads
    // the line.
    const auto space = line.find(' ');
    if (rest) *rest = space == std::string::npos ? "" : line.substr(space + 1);
    return std::stoll(line.substr(0, space));
}

// A plain suffix match: the text "1" also fits a line ending in "21", so callers should pass
// enough of the line to be unambiguous.
bool ends_with(const std::string& text, const std::string& end) {
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

}  // namespace

GameDriver::GameDriver() : GameDriver(Options{}) {}

GameDriver::GameDriver(const Options& options)
    : engine_(std::make_unique<Engine>()), trace_(std::make_unique<MemoryTrace>(trace_lines_)) {
    Engine& engine = *engine_;
    engine.data.path = options.data_folder;
    if (!engine.data.path.empty() && engine.data.path.back() != '/') engine.data.path += '/';
    // The trace is attached and set to tick 0 before anything is loaded, so events from start-up
    // are kept under that tick.
    engine.rt.events = trace_.get();
    trace_->set_tick(0);
    mix_audio_ = options.mix_audio;
    if (mix_audio_) mix_.resize(kFramesPerTick * 2);
    // start_games is reached only when the font load succeeded. After a failure the outcome is
    // Fatal, so running() is false and later steps do nothing.
    if (!load_font_and_pointer(engine, options.seed) || !start_games(engine, game_scripts(), options.first_state)) {
        ADD_FAILURE() << "the game could not start";
        outcome_ = TickOutcome::Fatal;
    }
}

GameDriver::~GameDriver() = default;

bool GameDriver::step() {
    if (!running()) return false;
    // Counted before the tick runs, so the first step is tick 1 and its trace lines carry that
    // number.
    ++tick_;
    trace_->set_tick(tick_);
    outcome_ = run_tick(*engine_, input_);
    if (mix_audio_) {
        const std::lock_guard<std::mutex> hold(engine_->audio.lock);
        mix_audio(engine_->audio, mix_.data(), kFramesPerTick);
    }
    return running();
}

void GameDriver::forget_trace() {
    trace_lines_.clear();
    // The reading place is an index into the lines; left as it was, it would skip the first new
    // lines.
    trace_read_ = 0;
}

bool GameDriver::run(std::int64_t ticks) {
    for (std::int64_t i = 0; i < ticks && step(); ++i) {
    }
    return running();
}

// The condition is tested only after a tick, never before the first. If that tick ended the game,
// it is still asked once more, since the last tick may have fulfilled it.
bool GameDriver::run_until(const std::function<bool()>& done, std::int64_t max_ticks) {
    for (std::int64_t i = 0; i < max_ticks; ++i) {
        if (!step()) return done();
        if (done()) return true;
    }
    return false;
}

std::int64_t GameDriver::run_until_trace(const std::string& text, std::int64_t max_ticks) {
    // Kept across calls of scan, so no line is looked at twice while ticks add more. Only a match
    // moves trace_read_: a hit at index 4 sets it to 5.
    std::size_t next = trace_read_;
    std::int64_t found = -1;
    const auto scan = [&] {
        for (; next < trace_lines_.size(); ++next) {
            std::string rest;
            const std::int64_t at = tick_of_line(trace_lines_[next], &rest);
            if (ends_with(rest, text)) {
                found = at;
                trace_read_ = next + 1;
                return true;
            }
        }
        return false;
    };
    // Lines already waiting are searched first, so a match among them runs no tick at all.
    if (!scan()) run_until(scan, max_ticks);
    return found;
}

void GameDriver::move(std::int32_t x, std::int32_t y) {
    input_.mouse_x = x;
    input_.mouse_y = y;
}

void GameDriver::press(std::int32_t x, std::int32_t y, std::uint32_t buttons) {
    move(x, y);
    input_.buttons = buttons;
}

void GameDriver::release() { input_.buttons = 0; }

void GameDriver::click(std::int32_t x, std::int32_t y, std::uint32_t buttons, std::int32_t hold) {
    press(x, y, buttons);
    // At least one tick must run with the button down, or the game would never see it. A default
    // click thus takes two ticks, one pressed and one released.
    run(hold < 1 ? 1 : hold);
    release();
    step();
}

// Goes straight to the runtime, not through input_, so a release does not take it back.
void GameDriver::type_key(std::uint8_t code) { push_key(engine_->rt, code); }

// Searches from the oldest kept line and leaves the reading place of run_until_trace alone.
std::int64_t GameDriver::first_tick_of(const std::string& text, std::int64_t from_tick) const {
    for (const std::string& line : trace_lines_) {
        std::string rest;
        const std::int64_t at = tick_of_line(line, &rest);
        if (at >= from_tick && ends_with(rest, text)) return at;
    }
    return -1;
}

std::vector<std::string> GameDriver::events_between(std::int64_t from_tick, std::int64_t to_tick) const {
    std::vector<std::string> events;
    for (const std::string& line : trace_lines_) {
        std::string rest;
        const std::int64_t at = tick_of_line(line, &rest);
        if (at >= from_tick && at <= to_tick) events.push_back(rest);
    }
    return events;
}

std::vector<std::uint32_t> GameDriver::frame() const {
    std::vector<std::uint32_t> pixels(kScreenPixels);
    compose_frame(engine_->rt, pixels.data());
    return pixels;
}

namespace {

// The text as the trace quotes it: `"` and `\` escaped, other bytes outside
// 32..126 (the answer pictures among them) as \xHH.
std::string trace_quoted(const std::string& text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string quoted = "\"";
    for (const char c : text) {
        // Unsigned, because a negative char would fail the range test and give a wrong index into
        // kHex. Byte 0xE4 comes out as \xE4.
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            quoted += '\\';
            quoted += c;
        } else if (byte < 32 || byte > 126) {
            quoted += "\\x";
            quoted += kHex[byte >> 4];
            quoted += kHex[byte & 15];
        } else {
            quoted += c;
        }
    }
    return quoted + '"';
}

}  // namespace

std::string centred_text(const std::string& text, std::int32_t row) {
    // A row has 40 columns and an odd remainder goes to the right: "Hello" starts at (40 - 5) / 2
    // = 17, so on row 3 the line is: text 1 17 3 "Hello". The length is taken before escaping.
    const int column = (40 - static_cast<int>(text.size())) / 2;
    return "text 1 " + std::to_string(column) + " " + std::to_string(row) + " " + trace_quoted(text);
}

}  // namespace quobble::test
