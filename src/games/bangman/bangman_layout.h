// Bangman's layout, written once: the pictures, frame images, sprites, places,
// rows, colours, sounds and text keys that the script draws and plays, the
// data check demands of the "bangman" folder and the tests look at.
#pragma once

#include <cstdint>

#include "games/common/game_look.h"
#include "games/common/line_keys.h"

namespace quobble::bangman {

inline constexpr const char* kFolder = "bangman";

// ---- pictures and Screens ------------------------------------------------------
inline constexpr std::int32_t kBoardSlot = 14;      // "board.png", shown on Screen 1
inline constexpr std::int32_t kBlownUpSlot = 15;    // "board_blown_up.png", kept on Screen 2
inline constexpr const char* kBoardFile = "board.png";
inline constexpr const char* kBlownUpFile = "board_blown_up.png";
inline constexpr const char* kWordFile = "words.txt";
inline constexpr const char* kTileFile = "letters.txt";
inline constexpr std::int32_t kBoardScreen = 1;
inline constexpr std::int32_t kBlownUpScreen = 2;

// ---- frame images ----------------------------------------------------------------
inline constexpr std::int32_t kFirstMouthFrame = 1;  // 1..4: Mummy's mouth talking
inline constexpr std::int32_t kTrollFrame = 5;
inline constexpr std::int32_t kFirstFidgetFrame = 6;  // 6..9: the troll fidgeting before the bang
inline constexpr std::int32_t kDynamiteFrame = 10;
inline constexpr std::int32_t kExplosionFrame = 11;
inline constexpr std::int32_t kFaceFrame = 12;
inline constexpr std::int32_t kFrameCount = 12;

// ---- sprites and animation channels --------------------------------------------------
inline constexpr std::int32_t kTrollSprite = 1;
inline constexpr std::int32_t kTrollChannel = 1;
inline constexpr std::int32_t kMouthSprite = 2;
inline constexpr std::int32_t kMouthChannel = 2;
inline constexpr std::int32_t kFidgetTicks = 30;

// ---- places: each a [settings] pair with its default -----------------------------------
inline constexpr SettingPoint kTrollPlace = {"troll", 128, 45};  // top-left pixel of the troll sprite
inline constexpr SettingPoint kMouthPlace = {"mouth", 47, 34};   // top-left pixel of Mummy's mouth
inline constexpr SettingPoint kFacePlace = {"face", 245, 11};    // where the face is stamped before the bang
inline constexpr SettingPoint kWordCell = {"word", 3, 12};       // text cell (column, row) of the word's first letter
inline constexpr std::int32_t kSticks = 7;                // the seventh stick blows the figure up
inline constexpr SettingPoint kDynamitePlaces[kSticks] = {
    {"dynamite1", 236, 47}, {"dynamite2", 264, 47}, {"dynamite3", 233, 76}, {"dynamite4", 267, 75},
    {"dynamite5", 235, 98}, {"dynamite6", 267, 98}, {"dynamite7", 249, 1},
};

// The two areas of the blown-up board copied over the figure after the bang
// (right and bottom edges exclusive; the copy is clipped at the screen's edge).
inline constexpr Box kBlownUpAreas[2] = {{208, 0, 330, 102}, {224, 102, 330, 176}};

// ---- the letter tiles: a..m on the upper row, n..z on the lower ----------------------------
inline constexpr std::int32_t kLetters = 26;
struct TileBounds {
    std::int32_t x1, y1, x2, y2;  // inclusive as a click zone
};
// Index 0 is unused: tile i is letter 'a' + i - 1 and click zone i. The
// boundary between p and q lies one pixel to the right of the others.
inline constexpr TileBounds kDefaultTiles[kLetters + 1] = {
    {0, 0, 0, 0},
    {9, 131, 25, 147},    {25, 131, 41, 147},   {41, 131, 57, 147},   {57, 131, 73, 147},   {73, 131, 89, 147},
    {89, 131, 105, 147},  {105, 131, 121, 147}, {121, 131, 137, 147}, {137, 131, 153, 147}, {153, 131, 169, 147},
    {169, 131, 185, 147}, {185, 131, 201, 147}, {201, 131, 217, 147},
    {9, 155, 25, 171},    {25, 155, 41, 171},   {41, 155, 58, 171},   {58, 155, 73, 171},   {73, 155, 89, 171},
    {89, 155, 105, 171},  {105, 155, 121, 171}, {121, 155, 137, 171}, {137, 155, 153, 171}, {153, 155, 169, 171},
    {169, 155, 185, 171}, {185, 155, 201, 171}, {201, 155, 217, 171},
};

// ---- text rows and colours ---------------------------------------------------------------
inline constexpr std::int32_t kMessageRow = 24;
inline constexpr std::int32_t kMessageBlankWidth = 38;  // clearing blanks columns 1..38
inline constexpr std::int32_t kMessageRoom = 38;        // the longest line that stays inside them

inline constexpr ColourSetting kMessageText = {"message_text", 0xEEEEEE};
inline constexpr ColourSetting kMessageBg = {"message_bg", 0xEE0000};
inline constexpr ColourSetting kWordText = {"word_text", 0xEEEEEE};
inline constexpr ColourSetting kWordBg = {"word_bg", 0x000088};
inline constexpr ColourSetting kColours[] = {kMessageText, kMessageBg, kWordText, kWordBg};

// ---- timing ---------------------------------------------------------------------------------
inline constexpr std::int32_t kIdleTicks = 700;  // fourteen seconds without a click
inline constexpr std::int32_t kRemarkTicksPerChar = 4;
inline constexpr std::int32_t kTrollTicksPerChar = 5;  // the troll's first line of a remark

// ---- sounds --------------------------------------------------------------------------------
enum Sound : std::int32_t {
    kSayThinking = 1,
    kSayGuess = 2,
    kSayChoose = 3,
    kSayYesHere = 4,
    kSayNoNotHere = 5,
    kSayDynamite = 6,
    kSayUsedUp = 7,
    kSayBangy = 8,
    kSayBlowHimUp = 9,
    kSayHeeHee = 10,
    kSayWellDone = 11,
    kSayPlayAgain = 18,
    kTrollYesMummy = 19,
    kBang = 27,
    kTrollLastWord = 28,
};
inline constexpr std::int32_t kSoundCount = 29;  // sounds 1..29 are all played
inline constexpr std::int32_t kYesMummyTicks = 40;

// ---- lines: each [text] key with its sound and pace ----------------------------------
inline constexpr SpokenLine kThinking{"thinking", kSayThinking};
inline constexpr SpokenLine kGuess{"guess", kSayGuess};
inline constexpr SpokenLine kChoose{"choose", kSayChoose};
inline constexpr SpokenLine kYesHere{"yes_here", kSayYesHere};
inline constexpr SpokenLine kNoNotHere{"no_not_here", kSayNoNotHere};
inline constexpr SpokenLine kDynamite{"dynamite", kSayDynamite};
inline constexpr SpokenLine kUsedUp{"used_up", kSayUsedUp};
inline constexpr SpokenLine kBangy{"bangy", kSayBangy};
inline constexpr SpokenLine kBlowHimUp{"blow_him_up", kSayBlowHimUp};
inline constexpr TimedLine kYesMummy{"yes_mummy", kTrollYesMummy, kYesMummyTicks};  // the troll's answer
inline constexpr SpokenLine kHeeHee{"hee_hee", kSayHeeHee};
inline constexpr SpokenLine kWellDone{"well_done", kSayWellDone};
inline constexpr SpokenLine kPlayAgain{kPlayAgainKey, kSayPlayAgain};

// The idle remarks: the troll says line a (mouth still), Mummy answers with
// line b; remark 8 has the troll's last word c; remark 9 is Mummy's line alone.
// The troll's lines last their pace times their length, with Mummy's mouth still.
inline constexpr SpokenLine kTalk1a{"talk1a", 20, kTrollTicksPerChar};
inline constexpr SpokenLine kTalk1b{"talk1b", 16, kRemarkTicksPerChar};
inline constexpr SpokenLine kTalk2a{"talk2a", 21, kTrollTicksPerChar};
inline constexpr SpokenLine kTalk2b{"talk2b", 12, kRemarkTicksPerChar};
inline constexpr SpokenLine kTalk3a{"talk3a", 22, kTrollTicksPerChar};
inline constexpr SpokenLine kTalk3b{"talk3b", 14, kRemarkTicksPerChar};
inline constexpr SpokenLine kTalk4a{"talk4a", 23, kTrollTicksPerChar};
inline constexpr SpokenLine kTalk4b{"talk4b", 15, kRemarkTicksPerChar};
inline constexpr SpokenLine kTalk5a{"talk5a", 24, kTrollTicksPerChar};
inline constexpr SpokenLine kTalk5b{"talk5b", 16, kRemarkTicksPerChar};
inline constexpr SpokenLine kTalk6a{"talk6a", 25, kTrollTicksPerChar};
inline constexpr SpokenLine kTalk6b{"talk6b", 16, kRemarkTicksPerChar};
inline constexpr SpokenLine kTalk7a{"talk7a", 26, kTrollTicksPerChar};
inline constexpr SpokenLine kTalk7b{"talk7b", 17, kRemarkTicksPerChar};
inline constexpr SpokenLine kTalk8a{"talk8a", 29, kTrollTicksPerChar};
inline constexpr SpokenLine kTalk8b{"talk8b", 16, kRemarkTicksPerChar};
inline constexpr SpokenLine kTalk8c{"talk8c", kTrollLastWord, kRemarkTicksPerChar};
inline constexpr SpokenLine kTalk9{"talk9", 13, kRemarkTicksPerChar};
inline constexpr SpokenLine kNoLine{nullptr, 0, 0};

struct Remark {
    SpokenLine troll;      // kNoLine: none
    SpokenLine mummy;
    SpokenLine last_word;  // kNoLine: none
};
inline constexpr std::int32_t kRemarks = 9;
inline constexpr Remark kRemarkTable[kRemarks] = {
    {kTalk1a, kTalk1b, kNoLine}, {kTalk2a, kTalk2b, kNoLine}, {kTalk3a, kTalk3b, kNoLine},
    {kTalk4a, kTalk4b, kNoLine}, {kTalk5a, kTalk5b, kNoLine}, {kTalk6a, kTalk6b, kNoLine},
    {kTalk7a, kTalk7b, kNoLine}, {kTalk8a, kTalk8b, kTalk8c}, {kNoLine, kTalk9, kNoLine},
};

// Every [text] key the game shows.
inline constexpr const char* kTextKeys[] = {
    kThinking.key, kGuess.key, kChoose.key, kYesHere.key, kNoNotHere.key, kDynamite.key, kUsedUp.key,
    kBangy.key, kBlowHimUp.key, kYesMummy.key, kHeeHee.key, kWellDone.key, kPlayAgain.key, kYesNoKey,
    kTalk1a.key, kTalk1b.key, kTalk2a.key, kTalk2b.key, kTalk3a.key, kTalk3b.key, kTalk4a.key, kTalk4b.key,
    kTalk5a.key, kTalk5b.key, kTalk6a.key, kTalk6b.key, kTalk7a.key, kTalk7b.key, kTalk8a.key, kTalk8b.key,
    kTalk8c.key, kTalk9.key,
};
static_assert(all_distinct(kTextKeys));

}  // namespace quobble::bangman
