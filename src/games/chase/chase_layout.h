// Where chase draws and what it plays: the one place these facts are written.
// The script, the data check's rules and the tests all read them.
#pragma once

#include <cstdint>

#include "games/chase/chase_board.h"
#include "games/common/game_look.h"
#include "games/common/line_keys.h"
#include "games/common/setting_limits.h"

namespace quobble::chase {

inline constexpr char kFolder[] = "chase";
inline constexpr char kBoardPicture[] = "board.png";
inline constexpr std::int32_t kBoardSlot = 14;

// Frame images: trolls 1..12 (frame t is troll t; 13 is loaded but unused),
// Mummy's talking mouth 14..17 and the cover 18.
inline constexpr std::int32_t kLastTrollFrame = 12;
inline constexpr std::int32_t kFirstMouthFrame = 14;
inline constexpr std::int32_t kLastMouthFrame = 17;
inline constexpr std::int32_t kCoverFrame = 18;

// A troll is drawn at its place and answers clicks on 31 x 33 pixels there; a
// cover is drawn one pixel up and left of it.
inline constexpr std::int32_t kTrollWidth = 31;
inline constexpr std::int32_t kTrollHeight = 33;
// Reading order; the columns are not evenly spaced.
inline constexpr Point kPlaces[kChasePlaces + 1] = {
    {0, 0},                                          //
    {148, 20}, {188, 20}, {230, 20}, {268, 20},      // top row
    {148, 60}, {188, 60}, {230, 60}, {268, 60},      // middle row
    {148, 100}, {188, 100}, {230, 100}, {268, 100},  // bottom row
};
// The board's area, filled with the board colour before each turn's covers.
inline constexpr Box kBoardBox = {148, 18, 300, 150};  // corners included

// Mummy's mouth sprite: sprite 1 on channel 1, its top-left pixel here.
inline constexpr std::int32_t kMouthSprite = 1;
inline constexpr std::int32_t kMouthChannel = 1;
inline constexpr Point kMouth = {57, 45};

// The first to this many points wins, within the two digits the score panel
// shows. At 0 Mummy has won before the first deal; a value below counts as 0.
inline constexpr LimitedSetting kWinScoreSetting{"win_score", 5, 0, 99, "points that win the game"};
inline constexpr LimitedSetting kLimitedSettings[] = {kWinScoreSetting};

// Text rows: the message line is cleared on columns 2..37 (36 cells), the
// score panel starts at column 2.
inline constexpr std::int32_t kMessageRow = 23;
inline constexpr std::int32_t kMessageWidth = 36;
inline constexpr std::int32_t kScoreColumn = 2;
inline constexpr std::int32_t kMummyScoreRow = 15;
inline constexpr std::int32_t kChildScoreRow = 17;
inline constexpr std::int32_t kGuessesRow = 19;

// The [colors] keys and their defaults.
inline constexpr ColourSetting kMessageText = {"message_text", 0xEEEEEE};
inline constexpr ColourSetting kMessageBg = {"message_bg", 0x882200};
inline constexpr ColourSetting kScoreText = {"score_text", 0xEEEEEE};
inline constexpr ColourSetting kScoreBg = {"score_bg", 0x4466EE};
inline constexpr ColourSetting kBoardColour = {"board", 0x004400};
inline constexpr ColourSetting kColours[] = {kMessageText, kMessageBg, kScoreText, kScoreBg, kBoardColour};

// Sounds of the game's [sounds] section.
enum Sound : std::int32_t {
    kSayFindTroll = 1,
    kSayThreeGuesses = 2,
    kSayCanYouFind = 3,
    kSayNotMyBaby = 4,
    kSayWellDone = 5,
    kSayFindAnother = 6,
    kSayHereIs = 7,
    kSayPlayAgain = 8,
    kSayTrollName = 8,  // + troll number: 9..20
    kSayUsedUp = 21,
    kSayMummyWins = 22,
    kSayYouWin = 23,
    kUncover = 24,
    kSayFirstRemark = 25,  // 25..27
};
inline constexpr std::int32_t kLastSound = 27;  // sounds 1..27 are all played

// Mummy's lines: each [text] key with its sound and pace.
inline constexpr SpokenLine kFindTroll{"find_troll", kSayFindTroll, 4};
inline constexpr SpokenLine kThreeGuesses{"three_guesses", kSayThreeGuesses, 4};
inline constexpr TimedLine kCanYouFind{"can_you_find", kSayCanYouFind, 45};  // whatever the troll's name
inline constexpr SpokenLine kNotMyBaby{"not_my_baby", kSayNotMyBaby, 4};
inline constexpr SpokenLine kWellDone{"well_done", kSayWellDone, 4};
inline constexpr SpokenLine kFindAnother{"find_another", kSayFindAnother, 4};
inline constexpr SpokenLine kHereIs{"here_is", kSayHereIs, 5};
inline constexpr SpokenLine kPlayAgain{kPlayAgainKey, kSayPlayAgain, 5};
inline constexpr SpokenLine kUsedUp{"used_up", kSayUsedUp};
inline constexpr SpokenLine kMummyWins{"mummy_wins", kSayMummyWins, 4};
inline constexpr SpokenLine kYouWin{"you_win", kSayYouWin, 5};

// Mummy's remarks while she waits, said with sounds 25, 26 and 27.
inline constexpr SpokenLine kRock{"rock", kSayFirstRemark, 4};
inline constexpr SpokenLine kRockin{"rockin", kSayFirstRemark + 1, 4};
inline constexpr SpokenLine kGettingGood{"getting_good", kSayFirstRemark + 2, 4};
inline constexpr SpokenLine kRemarks[] = {kRock, kRockin, kGettingGood};

// The score panel's lines, printed from kScoreColumn.
inline constexpr NumberText kScoreMummy{"score_mummy", 2};
inline constexpr NumberText kScoreSweetie{"score_sweetie", 2};
inline constexpr NumberText kScoreGuesses{"score_guesses", 2};

// The [text] keys of the lines shown on the message line and of the score panel.
inline constexpr const char* kMessageKeys[] = {
    kFindTroll.key, kThreeGuesses.key, kCanYouFind.key, kNotMyBaby.key, kWellDone.key, kFindAnother.key,
    kHereIs.key, kPlayAgain.key, kUsedUp.key, kMummyWins.key, kYouWin.key, kYesNoKey, kRock.key, kRockin.key,
    kGettingGood.key,
};
inline constexpr NumberText kScoreTexts[] = {kScoreMummy, kScoreSweetie, kScoreGuesses};
static_assert(all_distinct(kMessageKeys));

inline constexpr std::int32_t kIdleTicks = 500;
inline constexpr std::int32_t kGuessesPerTurn = 3;

}  // namespace quobble::chase
