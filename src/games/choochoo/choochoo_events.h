// What happens outside the train's windows: one event at a time (a man who
// fires unless shot first, the friend who must not be shot, or a pair of lost
// shoes), counted in steps. The play loop makes `speed` passes a tick and at
// most one step a pass, so all timing here is in steps; only the pause
// between events is counted in ticks, by the script.
//
// These functions change plain state and tell the script what to show and
// play; the script does the drawing, the sounds and the waits.
#pragma once

#include <cstdint>

namespace quobble {
struct Runtime;
}

namespace quobble::choochoo {

// One row of the event table. The first frame shows when the event starts;
// each frame shows for `limit` steps; the end frame is never shown: the step
// that reaches it hides the event and ends it.
struct EventRow {
    std::int32_t first_frame;
    std::int32_t end_frame;
    std::int32_t limit;
    std::int32_t special_frame;  // a man fires, or the friend's harmless bang; 0 for shoes
};

inline constexpr EventRow kEvents[] = {
    {0, 0, 0, 0},           // no event
    {14, 17, 1800, 15},     // 1 cowboy: a man
    {17, 20, 1800, 18},     // 2 terminator: a man
    {20, 24, 1000, 23},     // 3 policeman: a man
    {24, 27, 600, 26},      // 4 gangster: the friend, whose bang is harmless
    {6, 9, 1300, 0},        // 5 shoes
    {9, 12, 1300, 0},       // 6 shoes
    {6, 9, 1300, 0},        // 7 shoes
    {9, 12, 1300, 0},       // 8 shoes
};

inline constexpr std::int32_t kFriend = 4;
inline constexpr std::int32_t kPauseTicks = 121;  // at least this many ticks between two events

// What a click means: the click kind is the event number while it shows, 0
// when nothing shows.
inline bool is_man(std::int32_t kind) { return kind >= 1 && kind <= 3; }
inline bool is_shoes(std::int32_t kind) { return kind >= 5 && kind <= 8; }

struct TrainEvent {
    std::int32_t number = 0;  // 1..8
    bool active = false;
    std::int32_t frame = 0;
    std::int32_t end_frame = 0;
    std::int32_t steps = 0;       // steps the current frame has shown, 0..limit
    std::int32_t click_kind = 0;  // the event number while it can be clicked, else 0
};

// One game's state: the current event and what the child has done.
struct TrainRide {
    TrainEvent event;
    std::int32_t last_event = 0;  // the event that ran most recently; 0 at the very start
    bool fired = false;           // a man has fired and his hit is not counted yet
    bool friend_banged = false;   // the friend's bang sounds once each time she shows
    std::int32_t score = 0;
    std::int32_t hits = 0;
    std::int32_t shoes = 0;
};

// What one step asks the script to do.
struct StepShow {
    std::int32_t frame;  // show the event sprite at the event's place with this frame
    bool shot;           // play the shot sound: a man fires, or the friend's bang
    bool ended;          // then hide the event sprite: the event is over
};

enum class Click {
    nothing,
    man_shot,     // a man shot: no aim needed
    dont_shoot,   // the friend clicked: Mummy tells the child off, nothing else
    shoe_caught,  // the sight was on the shoes
};

// Speed and lives settings: a value below 2 counts as 1.
std::int32_t at_least_one(std::int32_t setting);

// A new game: no score, hits or shoes, nothing showing. The last event stays,
// so a game played again never opens with the event that closed the one before.
void start_ride(TrainRide& ride);

// The game ends at the first pass with nothing showing once the hits have
// reached the lives.
bool ride_over(const TrainRide& ride, std::int32_t lives);

// A candidate drawn after the pause starts only if it differs from the last event.
bool starts_new_event(const TrainRide& ride, std::int32_t candidate);

// Starts event 1..8 at its first frame. Men and the friend can be clicked at
// once; shoes only once Mummy has called them out (the script's wait).
void start_event(TrainRide& ride, std::int32_t number);
void shoes_announced(TrainRide& ride);

// One step of the active event.
StepShow step_event(TrainRide& ride);

// What a click on this step's buttons does. Shoes need the sight's pixels on
// theirs, so the runtime's sprites are asked only then.
Click test_click(const TrainRide& ride, std::int32_t buttons, const Runtime& rt);

// The man shot: 20 points, and his next step ends him. If he had fired
// already, his hit still counts.
void shoot_man(TrainRide& ride);

// The shoes caught: 40 points, one more pair, and the event ends at once.
void catch_shoes(TrainRide& ride);

// After the click test: a man who fired and has gone costs a hit. Returns
// whether one was counted.
bool count_hit(TrainRide& ride);

// One pass of the play loop at the windows, in the game's order: a step of the
// active event, handed to `show` (the sprite must show its new frame before
// the click test reads it), the click test on `buttons`, handed to `react`
// (which may shoot, catch, talk and wait), then the hit count. Returns whether
// a hit was counted.
template <class Show, class React>
bool step_and_click(TrainRide& ride, std::int32_t buttons, const Runtime& rt, Show&& show, React&& react) {
    show(step_event(ride));
    react(test_click(ride, buttons, rt));
    return count_hit(ride);
}

}  // namespace quobble::choochoo
