// Where choochoo draws, prints and what it plays: the train picture, the
// frame images, the two sprites, the sounds, the text rows, the colours and
// the places with their defaults. The script, the data check and the tests
// all read them from here.
#pragma once

#include <cstdint>

#include "games/common/game_look.h"
#include "games/common/line_keys.h"
#include "games/common/setting_limits.h"

namespace quobble::choochoo {

inline constexpr const char* kFolder = "choochoo";
inline constexpr std::int32_t kTrainSlot = 15;
inline constexpr const char* kTrainPicture = "train.png";

// ---- frame images ------------------------------------------------------------------
inline constexpr std::int32_t kFirstTalkingMouth = 1;  // 1..4, looped while Mummy talks
inline constexpr std::int32_t kShoesMouth = 5;         // held still while she calls "shoes"
inline constexpr std::int32_t kSightFrame = 12;
inline constexpr std::int32_t kSightFiringFrame = 13;
inline constexpr std::int32_t kLastFrame = 26;  // the figures end at 26 (see the event table)

// ---- sprites and the mouth's animation channel ------------------------------------------
// Sprite 1 is shared by the figure or shoe of the current event and Mummy's
// mouth: only one of them shows at a time.
inline constexpr std::int32_t kEventSprite = 1;
inline constexpr std::int32_t kSightSprite = 2;
inline constexpr std::int32_t kMouthChannel = 1;

// The sight is drawn with its centre on the mouse: its image's top-left is
// this far from the mouse position.
inline constexpr std::int32_t kSightOffsetX = -7;
inline constexpr std::int32_t kSightOffsetY = -4;

// ---- sounds of this game's [sounds] section ---------------------------------------------
enum Sound : std::int32_t {
    kSayLostShoes = 1,
    kSayFindThem = 2,
    kSayShootMen = 3,
    kSayHereWeGo = 4,
    kSayShoes = 5,
    kSayDontShoot = 6,
    kSayDead = 7,
    kSayCountShoes = 8,
    kSayNotBad = 9,
    kSayPlayAgain = 10,
    kShot = 11,  // every shot: the child's, a man firing, the friendly bang
};
inline constexpr std::int32_t kSoundCount = 11;

// ---- text rows ---------------------------------------------------------------------------
inline constexpr std::int32_t kMessageRow = 24;
inline constexpr std::int32_t kMessageBlank = 38;  // spaces printed centred: columns 1..38
inline constexpr std::int32_t kScoreRow = 18;      // the score, centred
inline constexpr std::int32_t kCountsRow = 20;     // hits and shoes
inline constexpr std::int32_t kHitsColumn = 10;
inline constexpr std::int32_t kShoesColumn = 25;

// ---- text keys ----------------------------------------------------------------------------
// Mummy's lines on the message line: each [text] key with its sound and pace.
inline constexpr SpokenLine kLostShoes{"lost_shoes", kSayLostShoes};
inline constexpr SpokenLine kFindThem{"find_them", kSayFindThem};
inline constexpr SpokenLine kShootMen{"shoot_men", kSayShootMen};
inline constexpr SpokenLine kHereWeGo{"here_we_go", kSayHereWeGo};
inline constexpr TimedLine kShoes{"shoes", kSayShoes, 40};  // called with the mouth held open
inline constexpr SpokenLine kDontShoot{"dont_shoot", kSayDontShoot, 5};
inline constexpr SpokenLine kDead{"dead", kSayDead, 4};
inline constexpr SpokenLine kCountShoes{"count_shoes", kSayCountShoes};
inline constexpr SpokenLine kNotBad{"not_bad", kSayNotBad};
inline constexpr SpokenLine kPlayAgain{kPlayAgainKey, kSayPlayAgain};
inline constexpr const char* kMessageKeys[] = {
    kLostShoes.key, kFindThem.key, kShootMen.key, kHereWeGo.key, kShoes.key, kDontShoot.key, kDead.key,
    kCountShoes.key, kNotBad.key, kPlayAgain.key, kYesNoKey,
};
static_assert(all_distinct(kMessageKeys));

// The summary's lines with a number, and the panel's: the score centred on
// kScoreRow, hits from kHitsColumn and shoes from kShoesColumn on kCountsRow.
inline constexpr NumberText kShoesShot{"shot_n", 3};
inline constexpr NumberText kScored{"scored_n", 5};
inline constexpr NumberText kScorePanel{"score", 5};
inline constexpr NumberText kHitsPanel{"hits", 2};
inline constexpr NumberText kShoesPanel{"shoes_count", 3};

// ---- colours -------------------------------------------------------------------------------
inline constexpr ColourSetting kMessageText{"message_text", 0x000000};
inline constexpr ColourSetting kMessageBg{"message_bg", 0xEECC00};
inline constexpr ColourSetting kScoreText{"score_text", 0xEEEEEE};
inline constexpr ColourSetting kScoreBg{"score_bg", 0x662200};
inline constexpr ColourSetting kColours[] = {kMessageText, kMessageBg, kScoreText, kScoreBg};

// ---- settings --------------------------------------------------------------------------------
// The play loop makes `speed` passes a tick: 40 is the pace the game is made
// for, 1000 already far too fast to see, and a pass count in the millions
// would stop the game answering at all. The hits show in two digits.
inline constexpr LimitedSetting kSpeedSetting{"speed", 40, 1, 1000, "event steps a tick during play"};
inline constexpr LimitedSetting kLivesSetting{"lives", 10, 1, 99, "hits that end the game"};
inline constexpr LimitedSetting kLimitedSettings[] = {kSpeedSetting, kLivesSetting};

// The places: the top-left corner of a sprite, read as a [settings] pair.
inline constexpr SettingPoint kMouthPlace{"mouth", 12, 167};

// The places of events 1..8 (index 0 unused): the three who fire, the
// friend who must not be shot, then the four places where shoes turn up.
inline constexpr std::int32_t kEventCount = 8;
inline constexpr SettingPoint kEventPlaces[kEventCount + 1] = {
    {nullptr, 0, 0},          //
    {"cowboy", 69, 32},       //
    {"terminator", 120, 37},  //
    {"policeman", 182, 33},   //
    {"gangster", 238, 39},    //
    {"shoes1", 72, 46},       //
    {"shoes2", 126, 46},      //
    {"shoes3", 196, 46},      //
    {"shoes4", 258, 46},      //
};

}  // namespace quobble::choochoo
