// Where Go Troll shows things and what it plays: the table's places, the
// frame images, the sounds, the text rows and the text keys. Written once
// here for the script, the data check and the tests.
#pragma once

#include <cstdint>

#include "games/common/game_look.h"
#include "games/common/line_keys.h"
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

// Mummy's lines on the message line: each [text] key with its sound and pace.
inline constexpr SpokenLine kMummyFirst{"mummy_first", kSayMummyFirst};
inline constexpr TimedLine kGiveMe{"give_me", kSayGiveMe, 40};  // however long the troll's name
inline constexpr SpokenLine kBookMummy{"book_mummy", kSayBookMummy};
inline constexpr SpokenLine kBookYou{"book_you", kSayBookYou};
inline constexpr SpokenLine kMummyWins{"mummy_wins", kSayMummyWins};
inline constexpr SpokenLine kYouWin{"you_win", kSayYouWin};
inline constexpr TimedLine kMummyGoTroll{"mummy_go_troll", kGoTrolling, 110};  // with Mummy's mouth still
inline constexpr SpokenLine kWantsTroll{"wants_troll", kSayWantsTroll, 4};
inline constexpr SpokenLine kNeedCard{"need_card", kSayNeedCard};
inline constexpr SpokenLine kGrab{"grab", kSayGrab};
inline constexpr SpokenLine kYourTurn{"your_turn", kSayYourTurn, 4};
inline constexpr SpokenLine kGotWanted{"got_wanted", kSayGotWanted};
inline constexpr SpokenLine kYouGotWanted{"you_got_wanted", kSayYouGotWanted};
inline constexpr SpokenLine kPlayAgain{kPlayAgainKey, kSayPlayAgain};

// The cards Mummy gives when the child asks: one, two or three.
inline constexpr SpokenLine kOneCard{"one_card", kSayOneCard, 4};
inline constexpr SpokenLine kTwoCards{"two_cards", kSayOneCard + 1, 4};
inline constexpr SpokenLine kThreeCards{"three_cards", kSayOneCard + 2, 4};
inline constexpr SpokenLine kCardsGiven[] = {kOneCard, kTwoCards, kThreeCards};  // [given - 1]

// Mummy's remarks while the child thinks, drawn at random.
inline constexpr SpokenLine kSoGood{"so_good", kSaySoGood, 4};
inline constexpr SpokenLine kClever{"clever", kSayClever};
inline constexpr SpokenLine kTired{"tired", kSayTired, 4};
inline constexpr SpokenLine kRemarks[] = {kSoGood, kClever, kTired};

inline constexpr const char* kMessageKeys[] = {
    kMummyFirst.key, kGiveMe.key, kBookMummy.key, kBookYou.key, kOneCard.key, kTwoCards.key, kThreeCards.key,
    kMummyWins.key, kYouWin.key, kMummyGoTroll.key, kWantsTroll.key, kNeedCard.key, kGrab.key, kYourTurn.key,
    kGotWanted.key, kYouGotWanted.key, kPlayAgain.key, kYesNoKey, kClever.key, kTired.key, kSoGood.key,
};
static_assert(all_distinct(kMessageKeys));

// The score boards: each player's label, then their cards and books. The
// child's board has columns 30..39.
inline constexpr const char* kMummyLabel = "mummy_label";
inline constexpr const char* kSweetieLabel = "sweetie_label";
inline constexpr NumberText kCardsText{"cards", 2};
inline constexpr NumberText kBooksText{"books", 2};
inline constexpr const char* kScoreLabels[] = {kMummyLabel, kSweetieLabel};
inline constexpr NumberText kScoreNumbers[] = {kCardsText, kBooksText};

}  // namespace quobble::gotroll
