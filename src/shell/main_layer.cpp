/*
 * Slides the row of five main-screen pages sideways and moves the bottom bar to match the chosen
 * page. A page change runs through change(), which is refused while the hub's Main_Touch is off;
 * it updates the rune page, records the new state and starts the tweens. When the row arrives,
 * MoveComplate sets the exact end position and button sizes from that recorded state. start() has
 * to place the anchors first, because both the slide and the final snap read their positions.
 */
#include "shell/main_layer.h"

#include "audio/sound_managers.h"
#include "data/data_manager.h"
#include "meta/ability_ctr.h"
#include "platform/object.h"
#include "platform/runtime.h"
#include "runes/rune_page.h"
#include "shell/game_manager.h"
#include "shell/scroll_rect_snap.h"

namespace {

// Without a hub this is false, so pages cannot be changed.
bool main_touch() { return Game_Manager::_Inst && Game_Manager::_Inst->Main_Touch; }

// One row of the page table: where the bar's pieces go for a page.
struct PagePose {
    float title_x, rune_x, ability_x;       // button x (shop and settings never move)
    std::array<pk::Vec2, 5> icons;          // title, rune, shop, ability, setting
    float select_x;
};

// Indexed by Layer_State. LPos = 340, RPos = 260, TitlePos = 40.
const std::array<PagePose, 5> k_poses = {{
    {40, -260, 340, {{{40, 0}, {-160, 0}, {-400, 60}, {240, 0}, {440, 0}}}, -400},  // shop
    {40, -340, 340, {{{40, 0}, {-200, 60}, {-440, 0}, {240, 0}, {440, 0}}}, -200},  // rune
    {0, -340, 340, {{{0, 60}, {-240, 0}, {-440, 0}, {240, 0}, {440, 0}}}, 0},       // title
    {-40, -340, 340, {{{-40, 0}, {-240, 0}, {-440, 0}, {200, 60}, {440, 0}}}, 200}, // ability
    {-40, -340, 260, {{{-40, 0}, {-240, 0}, {-440, 0}, {160, 0}, {400, 60}}}, 400}, // settings
}};

}  // namespace

MainLayer::MainLayer() {
    // Operations are registered by name, so a caller needs the exact string, including the
    // spelling of MoveComplate.
    op("Title_Layer_Bttn", [this] { Title_Layer_Bttn(); });
    op("Rune_Layer_Bttn", [this] { Rune_Layer_Bttn(); });
    op("Shop_Layer_Bttn", [this] { Shop_Layer_Bttn(); });
    op("Ability_Layer_Bttn", [this] { Ability_Layer_Bttn(); });
    op("Setting_Layer_Bttn", [this] { Setting_Layer_Bttn(); });
    op("MoveComplate", [this] { MoveComplate(); });
}

void MainLayer::start() {
    _State = Layer_Title;
    TitlePos = 40;
    LPos = 340;
    RPos = 260;
    SelectScale = {1.43f, 1, 1};
    // One Width per page, from left to right: shop, rune, title, ability, settings. Each page is
    // then put on its own anchor, with the title page in the centre.
    const std::pair<pk::Object*, float> anchors[] = {
        {Title_Trans, 0}, {Rune_Trans, -Width}, {Shop_Trans, -2 * Width}, {Ability_Trans, Width}, {Setting_Trans, 2 * Width}};
    for (auto [anchor, x] : anchors)
        if (anchor) anchor->local_position.x = x;
    const std::pair<pk::Object*, pk::Object*> pages[] = {{TitleLayer, Title_Trans}, {RuneLayer, Rune_Trans}, {ShopLayer, Shop_Trans},
                                                         {AbilityLayer, Ability_Trans}, {SettingLayer, Setting_Trans}};
    for (auto [page, anchor] : pages)
        if (page && anchor) page->local_position.x = anchor->local_position.x;
    object().local_position.x = 0;
}

// The anchors are mirrored on purpose, since the row moves opposite to the page it reveals. The
// shop page sits at -2 * Width, so the row must shift by +2 * Width, which is where Setting_Trans
// stands.
pk::Object* MainLayer::anchor_of(Layer_State state) const {
    switch (state) {
        case Layer_Shop: return Setting_Trans;
        case Layer_Rune: return Ability_Trans;
        case Layer_Title: return Title_Trans;
        case Layer_Ability: return Rune_Trans;
        case Layer_Setting: return Shop_Trans;
    }
    return Title_Trans;
}

void MainLayer::SetLayerState(Layer_State state) { change(state, false); }

void MainLayer::change(Layer_State state, bool button) {
    // A refused change leaves the state, the scroll index and the running tweens untouched, for
    // presses and SetLayerState alike.
    if (!main_touch()) return;
    page_step(state);
    if (button) EffectSound_1_Manager::cue(Effect1Cue::Sound_Click_On);
    // Must be set before the slide ends, because MoveComplate reads it to decide where the row
    // stops.
    _State = state;
    // Keeps the scroll's own index in step, so it agrees with a page chosen by button.
    if (BodyScroll) BodyScroll->SelectIdx = int(state);
    animate(state);
    if (state == Layer_Ability) {
        Data_Manager* d = Data_Manager::_Inst;
        // Tutorial_Use still false means the tutorial is running; the hub is told each time the
        // ability page is opened in that state.
        if (d && !d->Tutorial_Use)
            if (Game_Manager* hub = Game_Manager::_Inst) hub->Tutorial_Ability_Page();
        if (Ability_Ctr* ability = Ability.get()) ability->CheckGold();
    }
}

void MainLayer::page_step(Layer_State state) {
    ::Rune_Page* page = Rune_Page.get();
    if (!page) return;
    // Opening the rune page starts it on its first tab; going to any other page resets it, so no
    // half-made selection waits there.
    if (state == Layer_Rune) page->Tab_1_On();
    else page->InitPage();
}

void MainLayer::animate(Layer_State state) {
    pk::Tweens& tweens = rt().tweens();
    // Rows must stay in Layer_State order. For Layer_Rune this picks the second row: the title
    // button goes to x 40, the rune icon rises to (-200, 60) and the selection marker moves to
    // -200.
    const PagePose& pose = k_poses[size_t(state)];
    auto move_local = [&](pk::Object* o, pk::Vec3 to) {
        if (o) tweens.local_move_to(*o, to, k_move_seconds, pk::Ease::OutCubic);
    };
    auto scale = [&](pk::Object* o, pk::Vec3 to) {
        if (o) tweens.scale_to(*o, to, k_move_seconds, pk::Ease::OutCubic);
    };
    pk::Object* buttons[] = {Title_Bttn, Rune_Bttn, Shop_Bttn, Ability_Bttn, Setting_Bttn};
    pk::Object* icons[] = {Title_Icon, Rune_Icon, Shop_Icon, Ability_Icon, Setting_Icon};
    const Layer_State order[] = {Layer_Title, Layer_Rune, Layer_Shop, Layer_Ability, Layer_Setting};
    // Earlier tweens are stopped first; on a quick second press the old and new ones would
    // otherwise pull the same objects to different places.
    for (pk::Object* o : buttons)
        if (o) tweens.stop_all(*o);
    for (pk::Object* o : icons)
        if (o) tweens.stop_all(*o);
    if (Bottom_Select) tweens.stop_all(*Bottom_Select);
    tweens.stop_all(object());

    if (pk::Object* anchor = anchor_of(state)) {
        pk::TweenId row = tweens.move_to(object(), anchor->world_position(), k_move_seconds, pk::Ease::OutCubic);
        // The layer may be destroyed during the slide, so the callback holds a checked handle.
        tweens.on_complete(row, [self = handle_as<MainLayer>()] {
            if (MainLayer* m = self.get()) m->MoveComplate();
        });
    }
    // The zeros for shop and settings are fillers that are never applied, because those two
    // buttons are left out of the move below.
    const float xs[] = {pose.title_x, pose.rune_x, 0, pose.ability_x, 0};
    for (int i = 0; i < 5; ++i) {
        pk::Object* b = buttons[i];
        // A missing button skips its icon as well.
        if (!b) continue;
        if (order[i] != Layer_Shop && order[i] != Layer_Setting) move_local(b, {xs[i], b->local_position.y, b->local_position.z});
        scale(b, order[i] == state ? pk::Vec3{1.4f, 1, 1} : pk::Vec3{1, 1, 1});
        if (pk::Object* icon = icons[i]) {
            scale(icon, order[i] == state ? pk::Vec3{1.8f, 1.8f, 1} : pk::Vec3{1, 1, 1});
            move_local(icon, {pose.icons[size_t(i)].x, pose.icons[size_t(i)].y, icon->local_position.z});
        }
    }
    if (Bottom_Select)
        move_local(Bottom_Select, {pose.select_x, Bottom_Select->local_position.y, Bottom_Select->local_position.z});
}

void MainLayer::MoveComplate() {
    // Uses the recorded state rather than the one that started the slide, so the row settles on
    // the latest page.
    if (pk::Object* anchor = anchor_of(_State)) object().set_world_position(anchor->world_position());
    pk::Object* buttons[] = {Title_Bttn, Rune_Bttn, Shop_Bttn, Ability_Bttn, Setting_Bttn};
    const Layer_State order[] = {Layer_Title, Layer_Rune, Layer_Shop, Layer_Ability, Layer_Setting};
    for (int i = 0; i < 5; ++i)
        if (buttons[i]) buttons[i]->local_scale = order[i] == _State ? SelectScale : pk::Vec3{1, 1, 1};
}
