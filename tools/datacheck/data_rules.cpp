#include "data_rules.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <iterator>

#include "games/bangman/bangman_layout.h"
#include "games/chase/chase_layout.h"
#include "games/choochoo/choochoo_events.h"
#include "games/choochoo/choochoo_layout.h"
#include "games/gotroll/gotroll_layout.h"

namespace quobble::datacheck {

namespace {

// ---- rules built from a game's layout header -----------------------------------
template <std::size_t N>
constexpr std::array<const char*, N> colour_keys(const ColourSetting (&colours)[N]) {
    std::array<const char*, N> keys{};
    for (std::size_t i = 0; i < N; ++i) keys[i] = colours[i].key;
    return keys;
}

// Sounds 1..N, for a game that plays every sound of its [sounds] section.
template <std::int32_t N>
constexpr std::array<std::int32_t, N> sounds_up_to() {
    std::array<std::int32_t, N> sounds{};
    for (std::int32_t n = 1; n <= N; ++n) sounds[static_cast<std::size_t>(n - 1)] = n;
    return sounds;
}

// Keys whose lines all have the same room.
template <std::size_t N>
constexpr std::array<TextRule, N> texts_in(const char* const (&keys)[N], std::int32_t room) {
    std::array<TextRule, N> rules{};
    for (std::size_t i = 0; i < N; ++i) rules[i] = TextRule{keys[i], room};
    return rules;
}

constexpr TextRule number_text(const NumberText& text, std::int32_t room) { return {text.key, room, text.digits}; }

// Keys whose lines show a number, all with the same room.
template <std::size_t N>
constexpr std::array<TextRule, N> numbers_in(const NumberText (&texts)[N], std::int32_t room) {
    std::array<TextRule, N> rules{};
    for (std::size_t i = 0; i < N; ++i) rules[i] = number_text(texts[i], room);
    return rules;
}

// The troll names' keys "troll1".."trollN", each said in a line with room for
// 20 characters of it.
template <std::size_t N>
struct TrollNameKeys {
    std::array<TrollNameKey, N> keys{};
    constexpr TrollNameKeys() {
        static_assert(N < 100, "two digits at most");
        for (std::size_t i = 0; i < N; ++i) keys[i] = troll_name_key(static_cast<std::int32_t>(i + 1));
    }
};
inline constexpr std::int32_t kTrollNameRoom = 20;

template <std::size_t N>
constexpr std::array<TextRule, N> troll_name_texts(const TrollNameKeys<N>& names) {
    std::array<TextRule, N> rules{};
    for (std::size_t i = 0; i < N; ++i) rules[i] = TextRule{names.keys[i].text, kTrollNameRoom};
    return rules;
}

template <class T, std::size_t... N>
constexpr std::array<T, (N + ...)> join(const std::array<T, N>&... parts) {
    std::array<T, (N + ...)> all{};
    std::size_t at = 0;
    ((std::copy(parts.begin(), parts.end(), all.begin() + static_cast<std::ptrdiff_t>(at)), at += N), ...);
    return all;
}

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
constexpr const char* kChasePictures[] = {chase::kBoardPicture};
constexpr Point kChaseCorner = chase::kPlaces[chase::kChasePlaces];  // the place nearest the screen edges
// Frame 13 is not drawn, but the frames load in one unbroken run, so the
// covers and the mouth (14..18) need it to exist.
constexpr FramePlace kChasePlaces[] = {
    {1, chase::kLastTrollFrame, "troll", nullptr, kChaseCorner.x, kChaseCorner.y, chase::kTrollWidth,
     chase::kTrollHeight, false},
    {chase::kFirstMouthFrame, chase::kLastMouthFrame, "Mummy's mouth", nullptr, chase::kMouth.x, chase::kMouth.y, 0, 0,
     true},
    // A cover is drawn one pixel up and left of its place, between neighbours 38 pixels apart.
    {chase::kCoverFrame, chase::kCoverFrame, "cover", nullptr, kChaseCorner.x - 1, kChaseCorner.y - 1, 40, 40, false},
};
constexpr std::int32_t kChaseMessage = chase::kMessageWidth;
constexpr std::int32_t kChaseScore = kTextColumns - chase::kScoreColumn;
constexpr TrollNameKeys<chase::kChasePlaces> kChaseTrollNames{};
constexpr auto kChaseTexts = join(texts_in(chase::kMessageKeys, kChaseMessage), numbers_in(chase::kScoreTexts, kChaseScore),
                                  troll_name_texts(kChaseTrollNames));
constexpr auto kChaseSounds = sounds_up_to<chase::kLastSound>();
constexpr auto kChaseColours = colour_keys(chase::kColours);

// ---- bangman: the board and the dynamite ------------------------------------------
namespace bm = quobble::bangman;

constexpr FramePlace at_place(std::int32_t first, std::int32_t last, const char* what, const SettingPoint& place,
                              bool repainted = false) {
    return {first, last, what, place.key, place.x, place.y, 0, 0, false, repainted};
}

constexpr const char* kBangmanPictures[] = {bm::kBoardFile, bm::kBlownUpFile};
// Sticks, bangs and the face are wiped by the blown-up board after the bang,
// so each must lie inside the areas copied from it.
constexpr FramePlace kBangmanPlaces[] = {
    {bm::kFirstMouthFrame, bm::kFirstMouthFrame + 3, "Mummy's mouth", bm::kMouthPlace.key, bm::kMouthPlace.x,
     bm::kMouthPlace.y, 0, 0, true},
    at_place(bm::kTrollFrame, bm::kFirstFidgetFrame + 3, "troll", bm::kTrollPlace),
    at_place(bm::kDynamiteFrame, bm::kDynamiteFrame, "dynamite", bm::kDynamitePlaces[0], true),
    at_place(bm::kDynamiteFrame, bm::kDynamiteFrame, "dynamite", bm::kDynamitePlaces[1], true),
    at_place(bm::kDynamiteFrame, bm::kDynamiteFrame, "dynamite", bm::kDynamitePlaces[2], true),
    at_place(bm::kDynamiteFrame, bm::kDynamiteFrame, "dynamite", bm::kDynamitePlaces[3], true),
    at_place(bm::kDynamiteFrame, bm::kDynamiteFrame, "dynamite", bm::kDynamitePlaces[4], true),
    at_place(bm::kDynamiteFrame, bm::kDynamiteFrame, "dynamite", bm::kDynamitePlaces[5], true),
    at_place(bm::kDynamiteFrame, bm::kDynamiteFrame, "dynamite", bm::kDynamitePlaces[6], true),
    at_place(bm::kExplosionFrame, bm::kExplosionFrame, "bang", bm::kDynamitePlaces[0], true),
    at_place(bm::kExplosionFrame, bm::kExplosionFrame, "bang", bm::kDynamitePlaces[1], true),
    at_place(bm::kExplosionFrame, bm::kExplosionFrame, "bang", bm::kDynamitePlaces[2], true),
    at_place(bm::kExplosionFrame, bm::kExplosionFrame, "bang", bm::kDynamitePlaces[3], true),
    at_place(bm::kExplosionFrame, bm::kExplosionFrame, "bang", bm::kDynamitePlaces[4], true),
    at_place(bm::kExplosionFrame, bm::kExplosionFrame, "bang", bm::kDynamitePlaces[5], true),
    at_place(bm::kExplosionFrame, bm::kExplosionFrame, "bang", bm::kDynamitePlaces[6], true),
    at_place(bm::kFaceFrame, bm::kFaceFrame, "face", bm::kFacePlace, true),
};
constexpr Area kBangmanRepainted[] = {
    {bm::kBlownUpAreas[0].x1, bm::kBlownUpAreas[0].y1, bm::kBlownUpAreas[0].x2, bm::kBlownUpAreas[0].y2},
    {bm::kBlownUpAreas[1].x1, bm::kBlownUpAreas[1].y1, bm::kBlownUpAreas[1].x2, bm::kBlownUpAreas[1].y2},
};
constexpr auto kBangmanTexts = texts_in(bm::kTextKeys, bm::kMessageRoom);
constexpr auto kBangmanSounds = sounds_up_to<bm::kSoundCount>();
constexpr auto kBangmanColours = colour_keys(bm::kColours);
constexpr const char* kBangmanPairs[] = {
    bm::kTrollPlace.key,         bm::kMouthPlace.key,         bm::kFacePlace.key,
    bm::kWordCell.key,           bm::kDynamitePlaces[0].key, bm::kDynamitePlaces[1].key,
    bm::kDynamitePlaces[2].key, bm::kDynamitePlaces[3].key, bm::kDynamitePlaces[4].key,
    bm::kDynamitePlaces[5].key, bm::kDynamitePlaces[6].key};

// ---- gotroll: the card table --------------------------------------------------------
constexpr const char* kGotrollPictures[] = {gotroll::kTableFile};
// The places are the ones nearest the screen's edges: slot 8 (bottom right),
// the pile beside the right edge. A card is erased as 31 x 33 pixels, so
// cards and count marks fit in that; the pile keeps to the screen.
constexpr FramePlace kGotrollPlaces[] = {
    {1, gotroll::kTrolls, "card", nullptr, gotroll::kSlots[8].x, gotroll::kSlots[8].y, gotroll::kCardWidth,
     gotroll::kCardHeight, false},
    {gotroll::kFirstMouthFrame, gotroll::kFirstMouthFrame + 3, "Mummy's mouth", nullptr, gotroll::kMouth.x,
     gotroll::kMouth.y, 0, 0, true},
    {gotroll::kPileFrame, gotroll::kPileFrame, "pile", nullptr, gotroll::kPile.x, gotroll::kPile.y, 0, 0, false},
    {gotroll::kCardBackFrame, gotroll::kCardBackFrame, "card back", nullptr, gotroll::kDrawnCard.x,
     gotroll::kDrawnCard.y, gotroll::kCardWidth, gotroll::kCardHeight, false},
    {gotroll::kCountMarkBase + 1, gotroll::kCountMarkBase + gotroll::kBookSize, "count mark", nullptr, gotroll::kSlots[8].x,
     gotroll::kSlots[8].y, gotroll::kCardWidth, gotroll::kCardHeight, false},
};
constexpr std::int32_t kGotrollMessage = gotroll::kMessageBlank;
// The score boards' faces hold 9 characters from columns 2 and 30.
constexpr std::int32_t kGotrollScore = 9;
constexpr TrollNameKeys<gotroll::kTrolls> kGotrollTrollNames{};
constexpr auto kGotrollTexts =
    join(texts_in(gotroll::kMessageKeys, kGotrollMessage), texts_in(gotroll::kScoreLabels, kGotrollScore),
         numbers_in(gotroll::kScoreNumbers, kGotrollScore), troll_name_texts(kGotrollTrollNames));
constexpr auto kGotrollSounds = sounds_up_to<gotroll::kSounds>();
constexpr auto kGotrollColours = colour_keys(gotroll::kColours);

// ---- choochoo: the train, who shows in its windows, the sight ---------------------------------
namespace cc = choochoo;
constexpr const char* kChoochooPictures[] = {cc::kTrainPicture};
// Each event shows its frames from the first up to the one before its end frame.
constexpr FramePlace event_frames(std::int32_t event, const char* what) {
    const SettingPoint& place = cc::kEventPlaces[event];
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
constexpr TextRule kChoochooNumberTexts[] = {
    number_text(cc::kShoesShot, kChoochooMessage),
    number_text(cc::kScored, kChoochooMessage),
    number_text(cc::kScorePanel, kTextColumns - 2 * 9),
    number_text(cc::kHitsPanel, cc::kShoesColumn - cc::kHitsColumn),
    number_text(cc::kShoesPanel, kTextColumns - cc::kShoesColumn),
};
constexpr auto kChoochooTexts = join(texts_in(cc::kMessageKeys, kChoochooMessage), std::to_array(kChoochooNumberTexts));
constexpr auto kChoochooSounds = sounds_up_to<cc::kSoundCount>();
constexpr auto kChoochooColours = colour_keys(cc::kColours);
constexpr const char* kChoochooPairs[] = {cc::kMouthPlace.key,     cc::kEventPlaces[1].key, cc::kEventPlaces[2].key,
                                          cc::kEventPlaces[3].key, cc::kEventPlaces[4].key, cc::kEventPlaces[5].key,
                                          cc::kEventPlaces[6].key, cc::kEventPlaces[7].key, cc::kEventPlaces[8].key};

const FolderRules kFolders[] = {
    {"intro", kIntroPictures, 0, {}, kIntroTexts, kIntroSounds, true, kIntroColours, {}, {}},
    {"title", kTitlePictures, 5, kTitlePlaces, {}, kTitleSounds, false, {}, kTitlePairs, kTitleButtons},
    {gotroll::kFolder, kGotrollPictures, gotroll::kFrames, kGotrollPlaces, kGotrollTexts, kGotrollSounds, false,
     kGotrollColours, {}, {}},
    {bm::kFolder, kBangmanPictures, bm::kFrameCount, kBangmanPlaces, kBangmanTexts, kBangmanSounds, false,
     kBangmanColours, kBangmanPairs, {}, kBangmanRepainted, bm::kWordFile, bm::kTileFile},
    {cc::kFolder, kChoochooPictures, cc::kLastFrame, kChoochooPlaces, kChoochooTexts, kChoochooSounds, false,
     kChoochooColours, kChoochooPairs, {}, {}, nullptr, nullptr, cc::kLimitedSettings},
    {chase::kFolder, kChasePictures, chase::kCoverFrame, kChasePlaces, kChaseTexts, kChaseSounds, false, kChaseColours, {}, {},
     {}, nullptr, nullptr, chase::kLimitedSettings},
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
