/*
 * Advances one event at a time as plain state, with no drawing or waiting. In step_and_click a
 * pass runs step_event, test_click and count_hit in that order on one TrainRide. When an event
 * ends its number stays, so the caller can still look up its place for that last step, but its
 * click kind drops to 0, so a click in the same pass does nothing.
 */
#include "games/choochoo/choochoo_events.h"

#include "games/choochoo/choochoo_layout.h"
#include "runtime/runtime.h"

namespace quobble::choochoo {

namespace {

constexpr std::int32_t kManPoints = 20;
constexpr std::int32_t kShoePoints = 40;

const EventRow& row_of(const TrainEvent& event) { return kEvents[event.number]; }

void end_event(TrainRide& ride) {
    ride.event.active = false;
    ride.event.click_kind = 0;
    ride.last_event = ride.event.number;
}

// The man's firing frame fires once, on the first step that shows it; the
// friend's bang frame only makes a noise, once each time she shows.
bool shoots_now(TrainRide& ride) {
    const TrainEvent& event = ride.event;
    // Shoes have special frame 0, which none of their frames equals, so they stay silent.
    if (event.frame != row_of(event).special_frame) return false;
    if (is_man(event.number) && !ride.fired) {
        ride.fired = true;
        return true;
    }
    if (event.number == kFriend && !ride.friend_banged) {
        ride.friend_banged = true;
        return true;
    }
    return false;
}

}  // namespace

std::int32_t at_least_one(std::int32_t setting) { return setting < 2 ? 1 : setting; }

void start_ride(TrainRide& ride) {
    ride.score = 0;
    ride.hits = 0;
    ride.shoes = 0;
}

bool ride_over(const TrainRide& ride, std::int32_t lives) { return !ride.event.active && ride.hits >= lives; }

bool starts_new_event(const TrainRide& ride, std::int32_t candidate) { return candidate != ride.last_event; }

void start_event(TrainRide& ride, std::int32_t number) {
    // Keeps the table index within 1..8; other numbers leave the ride unchanged.
    if (number < 1 || number > kEventCount) return;
    const EventRow& row = kEvents[number];
    TrainEvent& event = ride.event;
    event.number = number;
    event.active = true;
    event.frame = row.first_frame;
    event.end_frame = row.end_frame;
    event.steps = 0;
    event.click_kind = is_shoes(number) ? 0 : number;
    if (number == kFriend) ride.friend_banged = false;
}

void shoes_announced(TrainRide& ride) { ride.event.click_kind = ride.event.number; }

StepShow step_event(TrainRide& ride) {
    TrainEvent& event = ride.event;
    const std::int32_t limit = row_of(event).limit;
    // Advancing before counting gives each frame exactly `limit` steps. Left alone, the cowboy
    // shows frames 14, 15 and 16 for 1800 steps each, fires on step 1801 and ends on step 5401, on
    // reaching frame 17.
    if (event.steps == limit && event.frame < event.end_frame) {
        event.frame += 1;
        event.steps = 0;
    }
    if (event.steps != limit) event.steps += 1;
    StepShow show{event.frame, shoots_now(ride), false};
    if (event.frame == event.end_frame) {
        end_event(ride);
        show.ended = true;
    }
    return show;
}

Click test_click(const TrainRide& ride, std::int32_t buttons, const Runtime& rt) {
    if (!left_alone(buttons)) return Click::nothing;
    const std::int32_t kind = ride.event.click_kind;
    if (is_man(kind)) return Click::man_shot;
    if (kind == kFriend) return Click::dont_shoot;
    if (is_shoes(kind) && sprite_hits_any(rt, kSightSprite) != 0) return Click::shoe_caught;
    return Click::nothing;
}

void shoot_man(TrainRide& ride) {
    ride.score += kManPoints;
    // The jump skips the firing frame, so a man who has not fired yet no longer can.
    ride.event.frame = ride.event.end_frame;
}

void catch_shoes(TrainRide& ride) {
    ride.score += kShoePoints;
    ride.shoes += 1;
    end_event(ride);
}

bool count_hit(TrainRide& ride) {
    // `fired` stays set until the man has gone, which also keeps him from firing again on later
    // steps of the same frame.
    if (ride.event.active || !ride.fired) return false;
    ride.hits += 1;
    ride.fired = false;
    return true;
}

}  // namespace quobble::choochoo
