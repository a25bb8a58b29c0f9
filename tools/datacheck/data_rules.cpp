#include "data_rules.h"

#include <array>
#include <cstring>

#include "games/chase/chase_layout.h"
#include "games/choochoo/choochoo_events.h"
#include "games/choochoo/choochoo_layout.h"

namespace quobble::datacheck {

namespace {

// ---- intro: credit pages on rows 5 and 6, then the invitation ----------------
// A line printed from column c keeps 40 - c characters.
constexpr const char* kIntroPictures[] = {"stage.png"};
constexpr TextRule kIntroTexts[] = {
    {"credits1a", 35}, {"credits1b", 35}, {"credits2a", 35}, {"credits2b", 34}, {"credits3", 35},
    {"credits4a", 35}, {"credits4b", 35}, {"credits5a", 35}, {"credits5b", 35}, {"credits6a", 35},
    {"credits6b", 35}, {"credits7", 35},  {"press_space", 32},
};
constexpr std::int32_t kIntroSounds[] = {1, 2, 3, 4, 5, 6, 7, 8};
constexpr const char* kIntroColours[] = {"text_bg", "text"};

// ---- title: the menu ------------------------------------------------------------
constexpr const char* kTitlePictures[] = {"menu.png"};
constexpr FramePlace kTitlePlaces[] = {
    {1, 5, "Mummy's mouth", "mouth", 155, 50, 0, 0, true},
};
constexpr std::int32_t kTitleSounds[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 13};
constexpr const char* kTitlePairs[] = {"mouth"};
constexpr ButtonRule kTitleButtons[] = {
    {"gotroll", {14, 140, 110, 156}}, {"bangman", {220, 139, 310, 156}}, {"choochoo", {44, 160, 286, 174}},
    {"chase", {72, 177, 258, 190}},   {"exit", {146, 120, 179, 129}, true},
};

// ---- chase: twelve trolls under covers -----------------------------------------
namespace chase = chase_layout;
constexpr const char* kChasePictures[] = {chase::kBoardPicture};
constexpr chase::Place kChaseCorner = chase::kPlaces[kChasePlaces];  // the place nearest the screen edges
// Frame 13 is not drawn, but the frames load in one unbroken run, so the
// covers and the mouth (14..18) need it to exist.
constexpr FramePlace kChasePlaces[] = {
    {1, chase::kLastTrollFrame, "troll", nullptr, kChaseCorner.x, kChaseCorner.y, chase::kTrollWidth,
     chase::kTrollHeight, false},
    {chase::kFirstMouthFrame, chase::kLastMouthFrame, "Mummy's mouth", nullptr, chase::kMouthX, chase::kMouthY, 0, 0,
     true},
    // A cover is drawn one pixel up and left of its place, between neighbours 38 pixels apart.
    {chase::kCoverFrame, chase::kCoverFrame, "cover", nullptr, kChaseCorner.x - 1, kChaseCorner.y - 1, 40, 40, false},
};
constexpr std::int32_t kChaseMessage = chase::kMessageWidth;
constexpr std::int32_t kChaseScore = kTextColumns - chase::kScoreColumn;
constexpr TextRule kChaseTexts[] = {
    {"find_troll", kChaseMessage},    {"three_guesses", kChaseMessage}, {"can_you_find", kChaseMessage},
    {"not_my_baby", kChaseMessage},   {"well_done", kChaseMessage},     {"find_another", kChaseMessage},
    {"here_is", kChaseMessage},       {"play_again", kChaseMessage},    {"used_up", kChaseMessage},
    {"mummy_wins", kChaseMessage},    {"you_win", kChaseMessage},       {"rock", kChaseMessage},
    {"rockin", kChaseMessage},        {"getting_good", kChaseMessage},  {"yes_no", kChaseMessage},
    {"score_mummy", kChaseScore},     {"score_sweetie", kChaseScore},   {"score_guesses", kChaseScore},
    {"troll1", 20}, {"troll2", 20}, {"troll3", 20}, {"troll4", 20},  {"troll5", 20},  {"troll6", 20},
    {"troll7", 20}, {"troll8", 20}, {"troll9", 20}, {"troll10", 20}, {"troll11", 20}, {"troll12", 20},
};
constexpr auto kChaseSounds = [] {
    std::array<std::int32_t, chase::kLastSound> sounds{};
    for (std::int32_t n = 1; n <= chase::kLastSound; ++n) sounds[static_cast<std::size_t>(n - 1)] = n;
    return sounds;
}();
constexpr const char* kChaseColours[] = {"message_text", "message_bg", "score_text", "score_bg", "board"};

// ---- bangman: the board and the dynamite ------------------------------------------
constexpr const char* kBangmanPictures[] = {"board.png", "board_blown_up.png"};
constexpr FramePlace kBangmanPlaces[] = {
    {1, 4, "Mummy's mouth", "mouth", 47, 34, 0, 0, true},
    {5, 9, "troll", "troll", 128, 45, 0, 0, false},
    {10, 10, "dynamite", "dynamite1", 236, 47, 0, 0, false},
    {10, 10, "dynamite", "dynamite2", 264, 47, 0, 0, false},
    {10, 10, "dynamite", "dynamite3", 233, 76, 0, 0, false},
    {10, 10, "dynamite", "dynamite4", 267, 75, 0, 0, false},
    {10, 10, "dynamite", "dynamite5", 235, 98, 0, 0, false},
    {10, 10, "dynamite", "dynamite6", 267, 98, 0, 0, false},
    {10, 10, "dynamite", "dynamite7", 249, 1, 0, 0, false},
    {12, 12, "face", "face", 245, 11, 0, 0, false},
};
constexpr std::int32_t kBangmanSounds[] = {1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15,
                                           16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29};
constexpr const char* kBangmanColours[] = {"message_text", "message_bg", "word_text", "word_bg"};
constexpr const char* kBangmanPairs[] = {"troll",     "mouth",     "face",      "word",      "dynamite1", "dynamite2",
                                         "dynamite3", "dynamite4", "dynamite5", "dynamite6", "dynamite7"};

// ---- gotroll: its picture; its folder lists the rest ------------------------------------
constexpr const char* kGotrollPictures[] = {"table.png"};
constexpr const char* kGotrollColours[] = {"message_text", "message_bg", "score_text", "score_bg", "table"};

// ---- choochoo: the train, who shows in its windows, the sight ---------------------------------
namespace cc = choochoo;
constexpr const char* kChoochooPictures[] = {cc::kTrainPicture};
// Each event shows its frames from the first up to the one before its end frame.
constexpr FramePlace event_frames(std::int32_t event, const char* what) {
    const cc::PlaceSetting& place = cc::kEventPlaces[event];
    return {cc::kEvents[event].first_frame, cc::kEvents[event].end_frame - 1, what, place.key, place.x, place.y};
}
constexpr FramePlace kChoochooPlaces[] = {
    {cc::kFirstTalkingMouth, cc::kShoesMouth, "Mummy's mouth", cc::kMouthPlace.key, cc::kMouthPlace.x,
     cc::kMouthPlace.y, 0, 0, true},
    event_frames(1, "cowboy"),  event_frames(2, "terminator"), event_frames(3, "policeman"),
    event_frames(4, "friend"),  event_frames(5, "shoes"),      event_frames(6, "shoes"),
    event_frames(7, "shoes"),   event_frames(8, "shoes"),
    // the sight follows the mouse: only its size is checked
    {cc::kSightFrame, cc::kSightFiringFrame, "sight", nullptr, 0, 0, 15, 9, true},
};
// Messages are centred over 38 blanked columns; the score is centred on the
// panel, which starts at column 9; hits print from column 10 up to the shoes
// at column 25, which run to the end of the row.
constexpr std::int32_t kChoochooMessage = cc::kMessageBlank;
constexpr TextRule kChoochooTexts[] = {
    {"lost_shoes", kChoochooMessage},  {"find_them", kChoochooMessage},  {"shoot_men", kChoochooMessage},
    {"here_we_go", kChoochooMessage},  {"shoes", kChoochooMessage},      {"dont_shoot", kChoochooMessage},
    {"dead", kChoochooMessage},        {"count_shoes", kChoochooMessage}, {"shot_n", kChoochooMessage, 3},
    {"scored_n", kChoochooMessage, 5}, {"not_bad", kChoochooMessage},    {"play_again", kChoochooMessage},
    {"yes_no", kChoochooMessage},      {"score", kTextColumns - 2 * 9, 5},
    {"hits", cc::kShoesColumn - cc::kHitsColumn, 2}, {"shoes_count", kTextColumns - cc::kShoesColumn, 3},
};
constexpr std::int32_t kChoochooSounds[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, cc::kShot};
constexpr const char* kChoochooColours[] = {cc::kMessageText.key, cc::kMessageBackground.key, cc::kScoreText.key,
                                            cc::kScoreBackground.key};
constexpr const char* kChoochooPairs[] = {cc::kMouthPlace.key,     cc::kEventPlaces[1].key, cc::kEventPlaces[2].key,
                                          cc::kEventPlaces[3].key, cc::kEventPlaces[4].key, cc::kEventPlaces[5].key,
                                          cc::kEventPlaces[6].key, cc::kEventPlaces[7].key, cc::kEventPlaces[8].key};

const FolderRules kFolders[] = {
    {"intro", kIntroPictures, 0, {}, kIntroTexts, kIntroSounds, true, kIntroColours, {}, {}},
    {"title", kTitlePictures, 5, kTitlePlaces, {}, kTitleSounds, false, {}, kTitlePairs, kTitleButtons},
    {"gotroll", kGotrollPictures, 0, {}, {}, {}, false, kGotrollColours, {}, {}},
    {"bangman", kBangmanPictures, 12, kBangmanPlaces, {}, kBangmanSounds, false, kBangmanColours, kBangmanPairs, {}},
    {"choochoo", kChoochooPictures, cc::kLastFrame, kChoochooPlaces, kChoochooTexts, kChoochooSounds, false,
     kChoochooColours, kChoochooPairs, {}},
    {chase::kFolder, kChasePictures, chase::kCoverFrame, kChasePlaces, kChaseTexts, kChaseSounds, false, kChaseColours, {}, {}},
};

}  // namespace

std::span<const FolderRules> all_folder_rules() { return kFolders; }

const FolderRules* find_folder_rules(const char* folder) {
    for (const FolderRules& rules : kFolders) {
        if (std::strcmp(rules.folder, folder) == 0) return &rules;
    }
    return nullptr;
}

}  // namespace quobble::datacheck
