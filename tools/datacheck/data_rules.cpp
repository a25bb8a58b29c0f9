#include "data_rules.h"

#include <cstring>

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
    {"chase", {72, 177, 258, 190}},   {"exit", {146, 120, 179, 129}},
};

// ---- chase: twelve trolls under covers -----------------------------------------
constexpr const char* kChasePictures[] = {"board.png"};
// Frame 13 is not drawn, but the frames load in one unbroken run, so the
// covers and the mouth (14..18) need it to exist.
constexpr FramePlace kChasePlaces[] = {
    // The places are the bottom-right board position, the one nearest the screen edges.
    // A troll is drawn at its position and answers clicks on 31 x 33 pixels there.
    {1, 12, "troll", nullptr, 268, 100, 31, 33, false},
    {14, 17, "Mummy's mouth", nullptr, 57, 45, 0, 0, true},
    // A cover is drawn one pixel up and left of its position, between neighbours 38 pixels apart.
    {18, 18, "cover", nullptr, 267, 99, 40, 40, false},
};
// The message line (row 23) is cleared on columns 2..37 only.
constexpr std::int32_t kChaseMessage = 36;
constexpr TextRule kChaseTexts[] = {
    {"find_troll", kChaseMessage},    {"three_guesses", kChaseMessage}, {"can_you_find", kChaseMessage},
    {"not_my_baby", kChaseMessage},   {"well_done", kChaseMessage},     {"find_another", kChaseMessage},
    {"here_is", kChaseMessage},       {"play_again", kChaseMessage},    {"used_up", kChaseMessage},
    {"mummy_wins", kChaseMessage},    {"you_win", kChaseMessage},       {"rock", kChaseMessage},
    {"rockin", kChaseMessage},        {"getting_good", kChaseMessage},  {"yes_no", kChaseMessage},
    // the score panel starts at column 2
    {"score_mummy", 38},              {"score_sweetie", 38},            {"score_guesses", 38},
    {"troll1", 20}, {"troll2", 20}, {"troll3", 20}, {"troll4", 20},  {"troll5", 20},  {"troll6", 20},
    {"troll7", 20}, {"troll8", 20}, {"troll9", 20}, {"troll10", 20}, {"troll11", 20}, {"troll12", 20},
};
constexpr std::int32_t kChaseSounds[] = {1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14,
                                         15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27};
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

// ---- gotroll and choochoo: their pictures; their folders list the rest ------------------
constexpr const char* kGotrollPictures[] = {"table.png"};
constexpr const char* kGotrollColours[] = {"message_text", "message_bg", "score_text", "score_bg", "table"};
constexpr const char* kChoochooPictures[] = {"train.png"};
constexpr const char* kChoochooColours[] = {"message_text", "message_bg", "score_text", "score_bg"};
constexpr const char* kChoochooPairs[] = {"mouth",  "cowboy", "terminator", "policeman", "gangster",
                                          "shoes1", "shoes2", "shoes3",     "shoes4"};

const FolderRules kFolders[] = {
    {"intro", kIntroPictures, 0, {}, kIntroTexts, kIntroSounds, true, kIntroColours, {}, {}},
    {"title", kTitlePictures, 5, kTitlePlaces, {}, kTitleSounds, false, {}, kTitlePairs, kTitleButtons},
    {"gotroll", kGotrollPictures, 0, {}, {}, {}, false, kGotrollColours, {}, {}},
    {"bangman", kBangmanPictures, 12, kBangmanPlaces, {}, kBangmanSounds, false, kBangmanColours, kBangmanPairs, {}},
    {"choochoo", kChoochooPictures, 0, {}, {}, {}, false, kChoochooColours, kChoochooPairs, {}},
    {"chase", kChasePictures, 18, kChasePlaces, kChaseTexts, kChaseSounds, false, kChaseColours, {}, {}},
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
