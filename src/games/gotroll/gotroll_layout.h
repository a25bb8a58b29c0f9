// Where Go Troll shows things and what it plays: the table's places, the
// frame images, the sounds, the text rows and the text keys. Written once
// here for the script, the data check and the tests.
#pragma once

#include <cstdint>

#include "games/common/game_look.h"
#include "games/gotroll/gotroll_cards.h"

namespace quobble::gotroll {

inline constexpr char kFolder[] = "gotroll";
inline constexpr std::int32_t kTablePicture = 14;  // picture slot of "table.png"
inline constexpr char kTableFile[] = "table.png";

// The child's slots: 1..8 on the front row, 9..13 on the row behind.
inline constexpr Point kSlots[kHandSlots + 1] = {
    {0, 0},                                                                    //
    {24, 158}, {56, 158}, {88, 158}, {120, 158}, {152, 158}, {184, 158},      //
    {216, 158}, {248, 158},                                                   //
    {80, 125}, {112, 125}, {144, 125}, {176, 125}, {208, 125},                //
};
inline constexpr std::int32_t kCardWidth = 31;   // an erased slot: x..x+30,
inline constexpr std::int32_t kCardHeight = 33;  //                 y..y+32
inline constexpr std::int32_t kSlotZoneSize = 33;  // a slot answers clicks on x..x+32, y..y+32

inline constexpr Point kAskedCard = {0, 110};    // the troll Mummy asks for
inline constexpr Point kDrawnCard = {256, 110};  // the card just drawn
inline constexpr std::int32_t kCardBoxSize = 33;  // each erased as a box x..x+32, y..y+32

inline constexpr Point kPile = {292, 110};
inline constexpr std::int32_t kPileZone = 20;
inline constexpr std::int32_t kPileZoneBox[4] = {292, 100, 310, 142};

inline constexpr Point kMouth = {147, 40};
inline constexpr std::int32_t kMouthSprite = 1;
inline constexpr std::int32_t kMouthChannel = 1;

// Frame images.
inline constexpr std::int32_t kFirstMouthFrame = 14;  // 14..17, 15 shown first
inline constexpr std::int32_t kPileFrame = 18;
inline constexpr std::int32_t kCardBackFrame = 19;
inline constexpr std::int32_t kCountMarkBase = 19;  // + the number of cards: 20..23
inline constexpr std::int32_t kFrames = 23;

// The text layer: the message line and the two score boards.
inline constexpr std::int32_t kMessageRow = 24;
inline constexpr std::int32_t kMessageBlank = 38;  // columns 1..38 are blanked
inline constexpr std::int32_t kMummyScoreColumn = 2;
inline constexpr std::int32_t kChildScoreColumn = 30;
inline constexpr std::int32_t kScoreRows[3] = {4, 6, 8};  // the label, the cards, the books

enum Sound : std::int32_t {
    kSayGiveMe = 1,
    kSayMummyFirst = 2,
    kSayBookMummy = 3,
    kSayBookYou = 4,
    kSayOneCard = 5,  // two_cards 6, three_cards 7: 4 + the cards given
    kSayMummyWins = 8,
    kSayYouWin = 9,
    kGoTrolling = 10,
    kSayWantsTroll = 11,
    kSayNeedCard = 12,
    kSayGrab = 13,
    kSayYourTurn = 14,
    kSayGotWanted = 15,
    kSayYouGotWanted = 16,
    kSayPlayAgain = 17,
    kSayTrollName = 17,  // + troll: 18..30
    kSayClever = 31,
    kSayTired = 32,
    kSaySoGood = 33,
    kCardMoves = 34,
};
inline constexpr std::int32_t kSounds = 34;  // sounds 1..34 are all played

inline constexpr std::int32_t kIdleTicks = 500;

// The [colors] keys and their defaults.
inline constexpr ColourSetting kMessageText = {"message_text", 0xEEEEEE};
inline constexpr ColourSetting kMessageBg = {"message_bg", 0x0000EE};
inline constexpr ColourSetting kScoreText = {"score_text", 0x000000};
inline constexpr ColourSetting kScoreBg = {"score_bg", 0x00EEEE};
inline constexpr ColourSetting kTableColour = {"table", 0x006600};
inline constexpr ColourSetting kColours[] = {kMessageText, kMessageBg, kScoreText, kScoreBg, kTableColour};

// The [text] keys of Mummy's lines, shown on the message line.
inline constexpr const char* kMessageKeys[] = {
    "mummy_first", "give_me",    "book_mummy",     "book_you",   "one_card", "two_cards",  "three_cards",
    "mummy_wins",  "you_win",    "mummy_go_troll", "wants_troll", "need_card", "grab",      "your_turn",
    "got_wanted",  "you_got_wanted", "play_again", "yes_no",     "clever",   "tired",      "so_good",
};
// The score boards' keys; the child's board has columns 30..39.
inline constexpr const char* kScoreKeys[] = {"mummy_label", "sweetie_label", "cards", "books"};

}  // namespace quobble::gotroll
