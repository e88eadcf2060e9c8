/*
 * Builds the championship hub's whole interface in code and stores handles to its texts, images
 * and panels in the hub, which fills and shows them later. BuildHubCanvas makes three canvases in
 * rising sort order: the screens, the pop-up panels and the black fade. Each builder adds one
 * part, writes its handles into the hub's fields and binds its buttons to hub methods through
 * Call. The hub's coin must be set beforehand, because the coin toss screen dereferences it. Once
 * all handles are filled, the listed panels and buttons are switched off together, so that step
 * has to stay last.
 */
#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include <fmt/core.h>

#include "content/championships/hub_parts.h"
#include "content/menus/menu_widgets.h"
#include "content/shell/shell_look.h"
#include "content/ui/widgets.h"
#include "engine/core/entity.h"
#include "engine/core/transform.h"
#include "engine/render/texture.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/championships/coin_flip.h"
#include "game/championships/teams_championships_ui.h"

namespace content::hub {

namespace {

using eng::Vec2;
using Vrek::TeamsChampionshipsUI;
using namespace menu;
using UI = TeamsChampionshipsUI;

// Pop-ups draw over the screens, which use order 0, and the fade draws over both.
constexpr int kOverlaySortOrder = 5;
constexpr int kFadeSortOrder = 100;
// A light veil on the slate behind the writing, so it reads while the camera glides.
constexpr eng::Color kOnSlate{0, 0, 0, 0.35f};
constexpr eng::Color kChalk{0.95f, 0.95f, 0.90f, 1};
constexpr eng::Color kChalkDim{0.70f, 0.74f, 0.70f, 1};
constexpr eng::Color kDotOff{1, 1, 1, 0.22f};
constexpr float kGroupWidth = 296;
// Centres of four columns 304 apart; at 296 wide they leave gaps of 8 and span 1208 in all, the
// width of the round strip below them.
constexpr std::array<float, 4> kGroupX{-456, -152, 152, 456};

// A control of the hub bound to a widget; it does nothing once the hub is gone.
Action Call(UI& hub, void (UI::*operation)()) {
    // The action is kept by a button and can run long after this call, so it captures a handle it
    // can test instead of the reference.
    return [target = eng::Handle<UI>(&hub), operation] {
        if (UI* h = target.Get()) (h->*operation)();
    };
}

eng::Handle<eng::Entity> EntityOf(const eng::Button& button) {
    return &button.GetEntity();
}

eng::Text& Chalk(eng::Transform& parent, std::string name, Vec2 anchor, Vec2 position, Vec2 size,
                 std::string_view text, int fontSize,
                 eng::TextAnchor alignment = eng::TextAnchor::MiddleLeft) {
    return ui::Label(parent, std::move(name), anchor, position, size, text, fontSize, kChalk,
                     alignment);
}

eng::Transform& Slate(eng::Transform& parent, std::string name, Vec2 anchor, Vec2 position,
                      Vec2 size) {
    return ui::Panel(parent, std::move(name), anchor, position, size, kOnSlate).GetTransform();
}

// A round white dot, tinted by its image.
eng::Handle<eng::Texture> Dot() {
    // The texture is shared by name and painted on first use only; later calls find its pixels
    // filled and return it as it is. A null handle is passed back too, so callers get no dot but
    // no crash here.
    constexpr int kSize = 32;
    const eng::Handle<eng::Texture> texture = eng::Texture::Named("HubDot");
    if (!texture || !texture->Pixels().empty()) return texture;
    std::vector<eng::Rgba8> pixels(kSize * kSize);
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            const float dx = static_cast<float>(x) + 0.5f - kSize / 2.0f;
            const float dy = static_cast<float>(y) + 0.5f - kSize / 2.0f;
            // Distance from the pixel's centre to the rim, positive inside the circle. Clamping it
            // to 0..1 makes a soft edge one pixel wide: pixel (16, 16) gets full alpha, (0, 16)
            // about 0.49, stored as 125, and the corner (0, 0) lies outside and gets 0.
            const float inside = kSize / 2.0f - std::sqrt(dx * dx + dy * dy);
            const float alpha = std::clamp(inside, 0.0f, 1.0f);
            pixels[static_cast<size_t>(y * kSize + x)] = {255, 255, 255,
                                                          static_cast<uint8_t>(alpha * 255)};
        }
    }
    texture->SetPixels(kSize, kSize, pixels);
    return texture;
}

// This and the four functions after it gather the hub's separately named group fields into a
// table, so the builders can loop by group and slot. The table is a temporary, but it points at
// the hub's own arrays, so writing through it changes the hub.
std::array<std::array<Vrek::HubText, 4>*, 4> Groups(UI& hub) {
    return {&hub.teamsGroups.group1Teams, &hub.teamsGroups.group2Teams,
            &hub.teamsGroups.group3Teams, &hub.teamsGroups.group4Teams};
}
std::array<std::array<Vrek::HubText, 4>*, 4> Totals(UI& hub) {
    return {&hub.teamsTotalPoints.totalPointsGroup1, &hub.teamsTotalPoints.totalPointsGroup2,
            &hub.teamsTotalPoints.totalPointsGroup3, &hub.teamsTotalPoints.totalPointsGroup4};
}
std::array<std::array<Vrek::HubText, 4>*, 4> Matchups(UI& hub) {
    return {&hub.teamsMatchups.matchupGroup1, &hub.teamsMatchups.matchupGroup2,
            &hub.teamsMatchups.matchupGroup3, &hub.teamsMatchups.matchupGroup4};
}
std::array<std::array<Vrek::HubText, 4>*, 4> Points(UI& hub) {
    return {&hub.teamsMatchupPoints.pointsRoundGroup1, &hub.teamsMatchupPoints.pointsRoundGroup2,
            &hub.teamsMatchupPoints.pointsRoundGroup3, &hub.teamsMatchupPoints.pointsRoundGroup4};
}
std::array<std::array<Vrek::HubImage, 4>*, 4> Logos(UI& hub) {
    return {&hub.teamsMatchupLogos.logosRoundGroup1, &hub.teamsMatchupLogos.logosRoundGroup2,
            &hub.teamsMatchupLogos.logosRoundGroup3, &hub.teamsMatchupLogos.logosRoundGroup4};
}

// The four group tables: each team with its total points.
void BuildGroupTables(UI& hub, eng::Transform& canvas) {
    // The panel fills the canvas and only groups its children, so the hub can show or hide all
    // four tables through one handle.
    eng::Transform& panel = ui::Fill(canvas, "RoundRobinGroupsPanel").GetTransform();
    hub.RoundRobinGroupsPanel = &panel.GetEntity();
    Chalk(panel, "Heading", kTop, {0, -26}, {900, 52}, "GROUP STAGE", 38,
          eng::TextAnchor::MiddleCenter);
    for (size_t g = 0; g < 4; ++g) {
        eng::Transform& table = Slate(panel, fmt::format("Group{}", g + 1), kTop, {kGroupX[g], -80},
                                      {kGroupWidth, 170});
        Chalk(table, "Title", kTop, {0, -4}, {270, 30}, fmt::format("GROUP {}", g + 1), 22,
              eng::TextAnchor::MiddleCenter);
        ui::Label(table, "PointsCaption", {1, 1}, {-12, -4}, {60, 30}, "PTS", 16, kChalkDim,
                  eng::TextAnchor::MiddleRight);
        for (size_t row = 0; row < 4; ++row) {
            // Rows step down by 32 from -38, so the fourth starts at -134 and ends at -164, inside
            // the table's height of 170. The texts start empty for the hub to fill.
            const float y = -38 - 32.0f * static_cast<float>(row);
            (*Groups(hub)[g])[row] =
                &Chalk(table, fmt::format("Team{}", row), {0, 1}, {14, y}, {200, 30}, "", 22);
            (*Totals(hub)[g])[row] = &Chalk(table, fmt::format("Total{}", row), {1, 1}, {-12, y},
                                            {70, 30}, "", 22, eng::TextAnchor::MiddleRight);
        }
    }
}

// One side of a pairing: the team's logo, name and the round's points.
void PairingSlot(UI& hub, eng::Transform& card, size_t group, size_t slot, float y) {
    // The same group and slot index the logo, name and points, which keeps the three fields of one
    // team together.
    eng::Image& logo = Picture(card, fmt::format("Logo{}", slot), {0, 1}, {12, y}, {30, 30});
    (*Logos(hub)[group])[slot] = &logo;
    (*Matchups(hub)[group])[slot] =
        &Chalk(card, fmt::format("Team{}", slot), {0, 1}, {50, y}, {170, 30}, "", 21);
    (*Points(hub)[group])[slot] = &Chalk(card, fmt::format("Points{}", slot), {1, 1}, {-12, y},
                                         {70, 30}, "", 21, eng::TextAnchor::MiddleRight);
}

// The round's pairings of each group, and which group round it is.
void BuildPairings(UI& hub, eng::Transform& canvas) {
    eng::Transform& panel = ui::Fill(canvas, "RoundRobinPanel").GetTransform();
    hub.RoundRobinPanel = &panel.GetEntity();
    // Placed to fit under the tables, which end at -250; the strip runs from -262 to -298 and the
    // pairing cards start at -306.
    eng::Transform& strip = Slate(panel, "Round", kTop, {0, -262}, {1208, 36});
    Chalk(strip, "Caption", {0, 0.5f}, {16, 0}, {400, 32}, "PAIRINGS OF GROUP ROUND", 20);
    Vrek::HubImage* rounds[] = {&hub.day1Round1Image, &hub.day1Round2Image, &hub.day1Round3Image};
    for (int r = 0; r < 3; ++r) {
        const float x = 340 + 56.0f * static_cast<float>(r);
        // Two dots share each place. The dim one always shows, and the accent one is made after it
        // so that it covers it when lit. The hub gets only the accent dot, which starts disabled,
        // so no round is marked until the hub enables one.
        eng::Image& off =
            Picture(strip, fmt::format("Round{}Off", r + 1), {0, 0.5f}, {x, 0}, {22, 22});
        off.SetTexture(Dot());
        off.SetColor(kDotOff);
        eng::Image& on = Picture(strip, fmt::format("Round{}", r + 1), {0, 0.5f}, {x, 0}, {22, 22});
        on.SetTexture(Dot());
        on.SetColor(look::kAccent);
        on.SetEnabled(false);
        *rounds[r] = &on;
        ui::Label(strip, fmt::format("Round{}Number", r + 1), {0, 0.5f}, {x + 24, 0}, {24, 32},
                  std::to_string(r + 1), 18, kChalkDim, eng::TextAnchor::MiddleLeft);
    }
    for (size_t g = 0; g < 4; ++g) {
        eng::Transform& card = Slate(panel, fmt::format("Group{}Pairings", g + 1), kTop,
                                     {kGroupX[g], -306}, {kGroupWidth, 200});
        for (size_t pairing = 0; pairing < 2; ++pairing) {
            // The pairings start at -10 and -106. Within each, the second team sits 50 lower and
            // the "v" fills the 20 between the two rows; the last row ends at -186, inside the
            // card's 200.
            const float top = -10 - 96.0f * static_cast<float>(pairing);
            // Slots 0 and 1 are the first pairing, 2 and 3 the second, so teams that meet must lie
            // next to each other in the hub's arrays.
            PairingSlot(hub, card, g, 2 * pairing, top);
            ui::Label(card, fmt::format("Versus{}", pairing), {0, 1}, {50, top - 30}, {60, 20}, "v",
                      16, kChalkDim, eng::TextAnchor::MiddleLeft);
            PairingSlot(hub, card, g, 2 * pairing + 1, top - 50);
        }
    }
}

// The knockout bracket: quarter-finals, semi-finals, the final and the champion, joined by lines.
void BuildBracket(UI& hub, eng::Transform& canvas) {
    // Works column by column from the left: each pass draws the boxes at the heights in `ys`,
    // joins them in pairs and leaves the midpoints as the heights of the next column. The counts
    // 8, 4, 2 and 1 must halve each time for this to hold.
    eng::Transform& panel = ui::Fill(canvas, "KnockoutTournamentPanel").GetTransform();
    hub.KnockoutTournamentPanel = &panel.GetEntity();
    Chalk(panel, "Heading", kTop, {0, -26}, {900, 52}, "KNOCKOUT", 38,
          eng::TextAnchor::MiddleCenter);
    constexpr std::array<float, 4> kColumnX{60, 380, 700, 1010};
    constexpr float kBoxWidth = 250;
    constexpr float kBoxHeight = 40;
    const char* captions[] = {"QUARTER-FINALS", "SEMI-FINALS", "FINAL", "CHAMPIONS"};
    for (size_t c = 0; c < kColumnX.size(); ++c) {
        ui::Label(panel, fmt::format("Caption{}", c), {0, 1}, {kColumnX[c], -72}, {kBoxWidth, 28},
                  captions[c], 18, kChalkDim, eng::TextAnchor::MiddleCenter);
    }
    // Centre heights of the first column. The integer division adds 16 for each new pair, so
    // partners are 52 apart and neighbouring pairs 68: -110, -162, then -230, -282 and so on down
    // to -522.
    std::vector<float> ys;
    for (int i = 0; i < 8; ++i)
        ys.push_back(-(110 + 52.0f * static_cast<float>(i) + 16.0f * static_cast<float>(i / 2)));
    auto& bracket = hub.knockoutStagesUIElements;
    // Each entry points at the first text of a round and is indexed onwards from there, so the
    // counts below must not exceed the lengths of those arrays.
    const std::array<Vrek::HubText*, 4> firsts{&bracket.round1Teams[0], &bracket.round2Teams[0],
                                               &bracket.round3Teams[0], &bracket.winningTeam[0]};
    const std::array<size_t, 4> counts{8, 4, 2, 1};
    // Draws a line as a thin panel placed by its top left corner. It takes no clicks, so it cannot
    // block anything under it.
    const auto line = [&panel](const std::string& name, Vec2 at, Vec2 size) {
        ui::Panel(panel, name, {0, 1}, at, size, kChalkDim).SetRaycastTarget(false);
    };
    for (size_t c = 0; c < counts.size(); ++c) {
        for (size_t i = 0; i < counts[c]; ++i) {
            const float y = ys[i];
            // `y` is the centre of the box but the panel is placed by its top edge, hence the half
            // height added.
            eng::Transform& box = Slate(panel, fmt::format("Round{}Slot{}", c + 1, i), {0, 1},
                                        {kColumnX[c], y + kBoxHeight / 2}, {kBoxWidth, kBoxHeight});
            firsts[c][i] = &Chalk(box, "Team", kCentre, {0, 0}, {kBoxWidth - 16, kBoxHeight},
                                  "Winner", c == 3 ? 26 : 21, eng::TextAnchor::MiddleCenter);
        }
        // The champion's box has nothing to its right, and the code below would read past the end
        // of the column list.
        if (c + 1 == counts.size()) break;
        // Each pair meets in the next column, at the height between them.
        std::vector<float> next;
        const float right = kColumnX[c] + kBoxWidth;
        for (size_t i = 0; i + 1 < counts[c]; i += 2) {
            const float a = ys[i];
            const float b = ys[i + 1];
            // The first pair, at -110 and -162, meets at -136. The later columns come out at -136,
            // -256, -376, -496, then -196 and -436, and the champion at -316.
            const float mid = (a + b) / 2;
            // The upright runs from the upper centre down to the lower one, so its height is a -
            // b, positive because heights fall as they go down.
            line(fmt::format("Join{}_{}", c, i), {right + 28, a}, {3, a - b});
            // The stubs are 3 thick and raised by 1.5, which centres them on the row. They reach
            // 30 out from the box to meet the upright that begins at 28.
            line(fmt::format("StubA{}_{}", c, i), {right, a + 1.5f}, {30, 3});
            line(fmt::format("StubB{}_{}", c, i), {right, b + 1.5f}, {30, 3});
            // Its length follows from the column spacing: between the first two columns it is 380
            // - 310 - 28 = 42, and before the champion's 32.
            line(fmt::format("On{}_{}", c, i), {right + 28, mid + 1.5f},
                 {kColumnX[c + 1] - right - 28, 3});
            next.push_back(mid);
        }
        ys = next;
    }
}

// Needs `hub.coin` to be set already. The screen's three actions go back to the hub, so heads,
// tails and the start of the race are all handled there.
void BuildCoinToss(UI& hub, eng::Transform& canvas) {
    hub.coinFlipPanel =
        &CoinTossScreen(canvas, *hub.coin, Call(hub, &UI::ChooseHeads), Call(hub, &UI::ChooseTails),
                        Call(hub, &UI::StartRaceButton))
             .GetEntity();
}

void BuildButtons(UI& hub, eng::Transform& canvas) {
    const Vec2 wide{320, 64};
    // This button and the next three occupy the same place at the bottom, so the hub must show no
    // more than one of them at a time.
    hub.next = EntityOf(Button(canvas, "Next", kBottom, {0, 24}, wide, "NEXT ROUND",
                               Call(hub, &UI::NextRound), true));
    // Neither race button starts a race directly: both lead to the coin toss, whose own button
    // does that.
    hub.startRoundRobinRaceButton =
        EntityOf(Button(canvas, "StartGroupRace", kBottom, {0, 24}, wide, "RACE",
                        Call(hub, &UI::CoinFlipScreen), true));
    hub.startKnockoutRaceButton =
        EntityOf(Button(canvas, "StartKnockoutRace", kBottom, {0, 24}, wide, "RACE",
                        Call(hub, &UI::CoinFlipScreen), true));
    hub.wonChampionshipButton =
        EntityOf(Button(canvas, "Ceremony", kBottom, {0, 24}, wide, "TO THE CEREMONY",
                        Call(hub, &UI::GoToWinningScreen), true));
    hub.exitButton =
        EntityOf(Button(canvas, "Exit", {0, 0}, {24, 24}, {180, 60}, "EXIT", Call(hub, &UI::Exit)));
}

// A veil over the hub's screens with a card on it; what is under it takes no click.
eng::Transform& Modal(eng::Transform& canvas, const char* name, eng::Handle<eng::Entity>& panel,
                      std::string_view title, std::string_view text) {
    // The handle given to the hub is the veil and not the card, so switching it off also removes
    // the backdrop that holds back clicks. The card is returned for the caller to put its buttons
    // on.
    eng::Entity& veil = ui::Fill(canvas, name);
    veil.AddComponent<eng::Image>().SetColor(look::kBackdrop);
    panel = &veil;
    eng::Transform& card =
        ui::Panel(veil.GetTransform(), "Card", kCentre, {0, 0}, {700, 300}, look::kPanel)
            .GetTransform();
    ui::Label(card, "Title", kTop, {0, -26}, {660, 56}, title, 40, look::kAccent);
    ui::Label(card, "Text", kTop, {0, -96}, {640, 90}, text, 24, look::kText,
              eng::TextAnchor::UpperCenter);
    return card;
}

void BuildPanels(UI& hub, eng::Transform& canvas) {
    // Has no button, so the player cannot dismiss it; only code that holds the hub's handle can
    // take it away.
    eng::Entity& loading = ui::Fill(canvas, "LoadingPanel");
    loading.AddComponent<eng::Image>().SetColor(look::kBackground);
    ui::Label(loading.GetTransform(), "Text", kCentre, {0, 0}, {800, 60}, "SETTING UP THE ROUND...",
              34, look::kText);
    hub.loadingPanel = &loading;

    eng::Transform& failed =
        Modal(canvas, "RoundRobinFailedPanel", hub.roundRobinFailedPanel, "OUT OF THE RUNNING",
              "Your team did not finish in the top two of its group,\nso the championship is "
              "over for you.");
    Button(failed, "Exit", kBottom, {0, 28}, {260, 62}, "BACK TO THE MENU",
           Call(hub, &UI::FailedExit), true);
    eng::Transform& knocked =
        Modal(canvas, "KnockoutFailedPanel", hub.KnockoutFailedPanel, "KNOCKED OUT",
              "Your team is out of the championship.\nAny winnings are "
              "paid in at the main menu.");
    Button(knocked, "Exit", kBottom, {0, 28}, {260, 62}, "BACK TO THE MENU",
           Call(hub, &UI::FailedExit), true);
    eng::Transform& through = Modal(canvas, "RoundRobinSuccessPanel", hub.roundRobinSuccessPanel,
                                    "QUALIFIED!", "Your team is through to the quarter-finals.");
    Button(through, "Continue", kBottom, {0, 28}, {260, 62}, "CONTINUE",
           Call(hub, &UI::CloseRoundRobinSuccessPanel), true);
    eng::Transform& won = Modal(canvas, "ChampionshipWinPanel", hub.championshipWinPanel,
                                "CHAMPIONS!", "Your team has won the championship.");
    // The two buttons are 280 wide and centred 150 to either side, which leaves 20 between them.
    // The second only closes the panel, so the bracket behind it can be seen.
    Button(won, "Ceremony", kBottom, {-150, 28}, {280, 62}, "TO THE CEREMONY",
           Call(hub, &UI::GoToWinningScreen), true);
    Button(won, "Bracket", kBottom, {150, 28}, {280, 62}, "SEE THE BRACKET",
           Call(hub, &UI::CloseChampionshipWonPanel));

    // A plain card in the top right corner without a veil, so the screens beside it still take
    // clicks. Its text starts empty and is reached through the hub's `savingText`.
    eng::Transform& saving = Card(canvas, "SavingPanel", {1, 1}, {-24, -20}, {420, 96});
    hub.savingPanel = &saving.GetEntity();
    hub.savingText = &ui::Label(saving, "Text", kCentre, {0, 0}, {396, 84}, "", 22, look::kText);
}

}  // namespace

// Call it once for a hub whose coin exists. A new panel or button that should start hidden must
// also be added to the list at the end.
void BuildHubCanvas(UI& hub) {
    eng::Canvas& screens = ui::MakeCanvas("HubCanvas", 0);
    eng::Transform& root = screens.GetTransform();
    BuildGroupTables(hub, root);
    BuildPairings(hub, root);
    BuildBracket(hub, root);
    BuildCoinToss(hub, root);
    BuildButtons(hub, root);
    AddNavigator(screens);

    eng::Canvas& overlays = ui::MakeCanvas("HubOverlays", kOverlaySortOrder);
    BuildPanels(hub, overlays.GetTransform());
    AddNavigator(overlays);

    eng::Transform& fade = ui::MakeCanvas("HubFade", kFadeSortOrder).GetTransform();
    eng::Image& overlay = ui::Fill(fade, "ScreenFade").AddComponent<eng::Image>();
    // Starts fully transparent. It covers the whole screen above everything else, so if it took
    // raycasts no button below could be clicked.
    overlay.SetColor({0, 0, 0, 0});
    overlay.SetRaycastTarget(false);
    hub.screenFade = &overlay;

    // Everything waits for the hub's set-up to show what it should.
    for (const auto panel :
         {&UI::RoundRobinGroupsPanel, &UI::RoundRobinPanel, &UI::KnockoutTournamentPanel,
          &UI::coinFlipPanel, &UI::next, &UI::startRoundRobinRaceButton,
          &UI::startKnockoutRaceButton, &UI::wonChampionshipButton, &UI::exitButton,
          &UI::loadingPanel, &UI::roundRobinFailedPanel, &UI::KnockoutFailedPanel,
          &UI::roundRobinSuccessPanel, &UI::championshipWinPanel, &UI::savingPanel}) {
        // The list holds member pointers, so one loop can visit fields of the same type by name.
        // An empty handle is skipped. The fade is not in the list and stays active.
        if (eng::Entity* entity = (hub.*panel).Get()) entity->SetActive(false);
    }
}

}  // namespace content::hub
