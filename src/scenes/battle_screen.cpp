// Assembles a battle screen: the world field (spawn points, start and dead lines, spawner,
// wizard, damage numbers), the HUD canvas (texts, buttons, board, bars, upgrade panel) and the
// pop-up canvas, then binds them to the battle controller.
//
// Geometry in world units, y falling towards the wizard: camera 20 tall centred at 0, spawn
// points at y 11 (x -4 .. 4, index 4 the boss point), start line y 9.5, dead line y 0.8,
// board between y -1 and -6.5, wizard at (0, -7.3): between the create and early buttons,
// above the upgrade row.
#include <string>

#include "attacks/bar_ctr.h"
#include "attacks/camera_effect.h"
#include "attacks/effect_ctr.h"
#include "attacks/element_values.h"
#include "attacks/land.h"
#include "attacks/ice_age.h"
#include "attacks/meteo_contorl.h"
#include "attacks/skill_ctr.h"
#include "attacks/ui_ingame.h"
#include "audio/sound_managers.h"
#include "battle/battle_feel.h"
#include "battle/damage_pop.h"
#include "battle/first_hints.h"
#include "battle/ingame_manager.h"
#include "battle/monster.h"
#include "battle/monster_ctr.h"
#include "battle/wave_hud.h"
#include "battle/wizard_player.h"
#include "board/board.h"
#include "board/borad_ctr.h"
#include "data/data_manager.h"
#include "data/monster_tables.h"
#include "platform/animator.h"
#include "platform/object.h"
#include "platform/sprites.h"
#include "platform/triggers.h"
#include "platform/ui.h"
#include "scenes/attack_scene.h"
#include "scenes/bar_scene.h"
#include "scenes/battle_parts.h"
#include "scenes/battle_screens.h"
#include "scenes/board_scene.h"
#include "scenes/widgets.h"

namespace scenes {
namespace {

using battle::Kind;

constexpr float k_field_width = pk::k_canvas_width * pk::k_canvas_to_world;  // 11.25
constexpr float k_spawn_y = 11;
constexpr float k_start_line_y = 9.5f;
constexpr float k_dead_line_y = 0.8f;
constexpr pk::Vec3 k_wizard_at{0, -7.3f, 0};
constexpr int k_hud_order = 100, k_pop_order = 200;
using battle::k_top_bar_bottom;
using battle::k_upgrade_row_top;
constexpr float k_board_bottom = -600;  // the board panel's lower edge
constexpr float k_skill_buttons_gap = 185;  // half the room between the Meteor and Ice Age buttons
constexpr int k_wizard_bar_sorting_order = 5;  // above the field's pictures (0), under the HUD

pk::Object& world_image(pk::Runtime& rt, pk::Object& parent, const char* name, std::string_view sprite, pk::Vec3 at,
                        pk::Vec2 size, pk::Color color = {1, 1, 1, 1}) {
    pk::Object& o = rt.create(name, &parent);
    o.local_position = at;
    o.add<pk::Image>([&](pk::Image& i) {
        i.set_sprite(sprite);
        i.size = size;
        i.color = color;
    });
    return o;
}

pk::ParticleSystem& particles(pk::Object& o, pk::Color color, bool looping, float rate, int burst = 0) {
    return o.add<pk::ParticleSystem>([&](pk::ParticleSystem& p) {
        p.config.looping = looping;
        p.config.rate = rate;
        p.config.burst = burst;
        p.config.color_start = color;
        p.config.color_end = {color.r, color.g, color.b, 0};
        p.config.sprite = pk::sprite_id("fx_spark");
    });
}

// ---- the field

void build_lines(pk::Runtime& rt, pk::Object& field) {
    pk::Object& start = rt.create("StartLine", &field);
    start.tag = "StartLine";
    start.local_position = {0, k_start_line_y, 0};
    start.add<pk::TriggerArea>([](pk::TriggerArea& t) {
        t.shape = pk::TriggerArea::Shape::Box;
        t.size = {k_field_width + 4, 0.2f};
    });
    pk::Object& dead = rt.create("DeadLine", &field);
    dead.tag = "DeadLine";
    dead.local_position = {0, k_dead_line_y, 0};
    dead.add<pk::TriggerArea>([](pk::TriggerArea& t) {
        t.shape = pk::TriggerArea::Shape::Box;
        t.size = {k_field_width + 4, 0.5f};
    });
    // Untargeted shots fly to a spawn point and end on this band; without it they would never
    // come back to their pools.
    pk::Object& zones = rt.create("NonTarget", &field);
    zones.tag = "NonTarget";
    zones.local_position = {0, k_spawn_y, 0};
    zones.add<pk::TriggerArea>([](pk::TriggerArea& t) {
        t.shape = pk::TriggerArea::Shape::Box;
        t.size = {k_field_width + 4, 1.2f};
    });
    dead.add<pk::Image>([](pk::Image& i) {
        i.set_sprite("fx_dead_line");
        i.size = {k_field_width, 0.6f};
        i.color = pk::Color::rgb(0xB8E8FF, 0.8f);
    });
}

Monster_Ctr& build_spawner(pk::Runtime& rt, pk::Object& field, Kind kind, int world, Ingame_Manager& battle) {
    pk::Object& o = rt.create("Monster_Ctr", &field);
    // The bonus target and the tutorial monster are built first so the spawner can point at them.
    pk::Object* bonus = kind == Kind::bonus ? &battle::build_bonus_monster(rt, field) : nullptr;
    pk::Object* tutorial = &battle::build_tutorial_monster(rt, field);
    return o.add<Monster_Ctr>([&](Monster_Ctr& m) {
        for (int k = 0; k < 5; ++k) m.Pre_Monster[size_t(k)] = battle::monster_template(world, k);
        m.MidBoss = battle::boss_template(world, false);
        m.FinalBoss = battle::boss_template(world, true);
        for (int i = 0; i < 9; ++i) m.Monster_Zone.push_back({float(i - 4), k_spawn_y, 0});
        m.Bonus_Monster = bonus;
        m.Tutorial_Monster = tutorial;
        m.Battle = battle.handle_as<Ingame_Manager>();
    });
}

WizardPlayer& build_wizard(pk::Runtime& rt, pk::Object& field) {
    pk::Object& w = rt.create("WizardPlayer", &field);
    w.local_position = k_wizard_at;
    pk::Object& circle = world_image(rt, w, "Magicsquare", "magic_circle_wizard", {0, -0.6f, 0}, {3.2f, 1.6f},
                                     pk::Color::rgb(0xB8E8FF, 0.8f));
    circle.add<pk::Animator>([](pk::Animator& a) { a.add_state("magicsquare_on", 2, true).pulse = 0.05f; });
    pk::Object& body = world_image(rt, w, "Body", "wizard_idle0", {0, 0.05f, 0}, {1.55f, 1.9f});
    auto& body_ani = body.add<pk::Animator>([](pk::Animator& a) {
        a.initial = "idle";
        a.add_state("idle", 1.2f, true).frames = {pk::sprite_id("wizard_idle0"), pk::sprite_id("wizard_idle1")};
        for (const char* s : {"skill_special", "skill_meteo", "skill_iceage"}) {
            auto& st = a.add_state(s, 0.6f);
            st.frames = {pk::sprite_id("wizard_cast")};
            st.pulse = 0.1f;
        }
        a.add_state("hit", 0.2f).frames = {pk::sprite_id("wizard_hit")};
    });
    pk::Object& aura = rt.create("Aura", &w);
    auto& aura_fx = particles(aura, pk::Color::rgb(0xFFD23F), true, 30);
    pk::Object& knock = rt.create("Knockback", &w);
    auto& knock_fx = particles(knock, pk::Color::rgb(0xB8E8FF), false, 0, 40);
    // Hit points under the wizard, with their figure on the bar; then the ultimate gauge.
    pk::Object& hp_back = world_image(rt, w, "HpBack", "hp_bar_bg", {0, -0.78f, 0}, {2.6f, 0.36f});
    pk::Object& hp = world_image(rt, hp_back, "Hp_Gage", "hp_bar_fill", {}, {2.54f, 0.3f}, pk::Color::rgb(0x7CE07A));
    hp.get<pk::Image>()->fill_method = pk::FillMethod::Horizontal;
    pk::Object& hp_text = rt.create("Tx_Hp", &hp_back);
    pk::Text& hp_figure = hp_text.add<pk::Text>([](pk::Text& t) {
        t.font_size = 0.29f;
        t.size = {2.5f, 0.34f};
        t.outline = pk::Color::rgb(0x0E1018);
        t.outline_width = 0.14f;
    });
    // Above the shots that gather around the staff and the wizard's own falling numbers (the
    // figure stays readable through a string of hits), below the interface.
    for (pk::Graphic* g : {static_cast<pk::Graphic*>(hp_back.get<pk::Image>()), static_cast<pk::Graphic*>(hp.get<pk::Image>()),
                           static_cast<pk::Graphic*>(&hp_figure)}) {
        g->override_sorting = true;
        g->sorting_order = k_wizard_bar_sorting_order;
    }
    pk::Object& gauge = world_image(rt, w, "Bar_Gage", "wizard_orb", {0.75f, 0.55f, 0}, {0.6f, 0.6f},
                                    pk::Color::rgb(0xFFD23F));
    gauge.get<pk::Image>()->fill_method = pk::FillMethod::Radial;
    gauge.get<pk::Image>()->fill_amount = 0;
    // The ultimate's start effect and dimmer: shown while the battle is frozen, so unscaled.
    pk::Object& blind = world_image(rt, field, "Blind", "fx_dimmer", {0, 0, 0}, {k_field_width, 20}, {0, 0, 0, 0.6f});
    pk::Object& effect = world_image(rt, field, "Effect_Start", "fx_start_effect", k_wizard_at + pk::Vec3{0, 3, 0},
                                     {8, 8}, pk::Color::rgb(0xFFF1A8));
    effect.add<pk::Animator>([](pk::Animator& a) {
        a.unscaled = true;
        auto& s = a.add_state("skillstart", 0.9f);
        s.pulse = 0.2f;
        s.fade_to = 0;
        s.events.push_back({0.9f, "End_Effect"});
    });
    auto& wizard = w.add<WizardPlayer>([&](WizardPlayer& p) {
        p.Bar_Gage = gauge.get<pk::Image>();
        p.Hp_Gage = hp.get<pk::Image>();
        p.Aura = &aura_fx;
        p.Knockback = &knock_fx;
        p.Magicsquare = &circle;
        p.Effect_Start = &effect;
        p.Blind = &blind;
        p.Body = &body_ani;
    });
    effect.add<WizardEffect>([&](WizardEffect& e) { e.Wizard = &wizard; });
    return wizard;
}

void build_damage_numbers(pk::Runtime& rt, pk::Object& field, Ingame_Manager& m) {
    pk::Object& o = rt.create("DamagePop_Ctr", &field);
    // The number types' font sizes count in steps of this many world units: a normal hit's
    // number stands about 60 canvas units tall, a critical one twice that.
    o.local_scale = {0.13f, 0.13f, 1};
    o.add<DamagePop_Ctr>([](DamagePop_Ctr& c) {
        // Between the screen's sides, under the top bar and above the upgrade row.
        c.area_left = -k_field_width * 0.5f + 0.1f;
        c.area_right = k_field_width * 0.5f - 0.1f;
        c.area_top = k_top_bar_bottom * pk::k_canvas_to_world;  // a number's rise ends below the bar
        c.area_bottom = k_upgrade_row_top * pk::k_canvas_to_world;
        c.fall_top = k_board_bottom * pk::k_canvas_to_world;
        c.fall_half_width = k_skill_buttons_gap * pk::k_canvas_to_world;  // between the Meteor and Ice Age buttons
        c.Pre_Damage = [](pk::Runtime& r, pk::Object* parent) -> pk::Object& {
            pk::Object& n = r.create("DamagePop", parent);
            n.add<pk::Text>([](pk::Text& t) {
                t.size = {60, 14};
                t.bold = true;
                t.outline = pk::Color::rgb(0x0E1018);
                t.outline_width = 0.11f;
                t.free_layout = true;  // placed by the pool, never held to a box
            });
            pk::Object& heal = r.create("Heal", &n);
            auto& fx = particles(heal, pk::Color::rgb(0x7CE07A), false, 0, 16);
            n.add<DamagePop>([&](DamagePop& d) { d.Heal = &fx; });
            return n;
        };
    });
    m.DamagePop_Ctr = &o;
}

// ---- the HUD

void build_top_bar(pk::Runtime& rt, pk::Object& canvas, Ingame_Manager& m) {
    // Opaque, and wider and taller than the screen so its rounded corners stay off it: monsters
    // come out from under it rather than showing through.
    const float centre = (k_top_bar_bottom + 990) * 0.5f;
    pk::Object& bar = make_image(rt, canvas, "TopBar", "ui_panel", {0, centre}, {1140, 990 - k_top_bar_bottom},
                                 pk::Color::rgb(0x1E2233));
    const float row = 910 - centre;  // the contents' line, centred in the part on screen
    make_image(rt, bar, "Rim", "ui_white", {0, k_top_bar_bottom - centre + 2}, {1140, 4}, pk::Color::rgb(0x3A4160));
    m.Tx_Wave = make_text(rt, bar, "Tx_Wave", "0 wave", {-350, row}, 52, {300, 80}).get<pk::Text>();
    // The world's waves as pips along the bar's lower edge under the label, boss waves taller.
    pk::Object& mark = rt.create("WaveMark", &bar);
    mark.local_position = {-350, k_top_bar_bottom - centre + 16, 0};
    auto& pips = mark.add<Wave_Mark>();
    for (int w = 0; w < pk::tables::k_waves_per_world; ++w) {
        const float x = (float(w) - (pk::tables::k_waves_per_world - 1) * 0.5f) * 9.6f;
        pk::Image& pip = pk::add_image(rt.create("Pip_" + std::to_string(w + 1), &mark), "ui_white", {6.4f, pips.pip_height});
        pip.pivot = {0.5f, 0};  // grown upwards from the edge
        pip.object().local_position = {x, 0, 0};
        pips.Pips.push_back(&pip);
    }
    make_image(rt, bar, "GoldIcon", "icon_gold", {-60, row}, {70, 70});
    m.Tx_IngameGold = make_text(rt, bar, "Tx_IngameGold", "1000", {90, row}, 56, {240, 80}, pk::Color::rgb(0xFFC83D))
                          .get<pk::Text>();
    // At least 24 units clear of the screen's right and top edges (rounded phone corners).
    pk::Object& pause = make_button(rt, bar, "Pause_Bttn", "", {460, 898 - centre}, {84, 72}, false, [&m] { m.Pause_Pop_On(); });
    pause.add<pk::KeyShortcut>([](pk::KeyShortcut& s) { s.key = 'p'; });
    make_image(rt, pause, "Icon", "icon_pause", {0, 0}, {48, 48});
    m.TopUI_List.push_back(&bar);
}

void build_banners(pk::Runtime& rt, pk::Object& canvas, Ingame_Manager& m) {
    pk::Object& banner = rt.create("WaveLevel_Text", &canvas);
    banner.local_position = {0, 420, 0};
    m.Tx_WaveBanner = make_text(rt, banner, "Tx_Banner", "WAVE 1", {0, 0}, 130, {900, 180}).get<pk::Text>();
    m.Tx_WaveBanner->outline = pk::Color::rgb(0x1E2233);
    m.WaveLevel_Text = &banner;
    pk::Object& clock = rt.create("Time_Text", &canvas, false);
    clock.local_position = {0, 780, 0};
    m.Tx_TimeAtt = make_text(rt, clock, "Tx_TimeAtt", "00 : 30", {0, 0}, 90, {600, 120}).get<pk::Text>();
    m.Tx_TimeAtt->outline = pk::Color::rgb(0x1E2233);
    m.Time_Text = &clock;
}

void build_buttons(pk::Runtime& rt, pk::Object& canvas, Ingame_Manager& m, Monster_Ctr& spawner) {
    // Both side buttons keep 24 units from the screen's edges.
    pk::Object& create = make_button(rt, canvas, "CreateDice", "", {-424, -700}, {184, 136}, true, [&m] { m.CreateBoard(); });
    make_text(rt, create, "Label", "DICE", {0, 28}, 44, {170, 60});
    // Room for a four-figure price between the coin and the button's edge.
    m.Tx_DicePrice = make_text(rt, create, "Tx_DicePrice", "100", {24, -30}, 40, {116, 52}, pk::Color::rgb(0xFFC83D))
                         .get<pk::Text>();
    make_image(rt, create, "GoldIcon", "icon_gold", {-60, -30}, {40, 40});
    m.CreateDice = create.get<pk::Button>();
    create.add<pk::KeyShortcut>([](pk::KeyShortcut& s) { s.key = ' '; });

    pk::Object& next = make_button(rt, canvas, "NextBttn", "", {424, -700}, {184, 136}, false, [&m] { m.StartWave(); });
    pk::Object& fill = make_image(rt, next, "NextTimer", "ui_gauge_fill", {0, -54}, {164, 16}, pk::Color::rgb(0xFFC83D));
    fill.get<pk::Image>()->fill_method = pk::FillMethod::Horizontal;
    make_text(rt, next, "Label", "NEXT", {0, 28}, 44, {170, 60});
    pk::Text* plus = make_text(rt, next, "AdditionGold", "+50", {0, -20}, 44, {170, 60}, pk::Color::rgb(0xFFC83D))
                         .get<pk::Text>();
    // Pulled early onto a crowded field: a short warning over the field.
    pk::Object& warning = rt.create("Crowd_Warning", &canvas, false);
    warning.local_position = {0, 560, 0};
    pk::Text& warning_text = *make_text(rt, warning, "Tx_Warning", "More monsters are coming!", {0, 0}, 60, {980, 90},
                                        pk::Color::rgb(0xFF9F43)).get<pk::Text>();
    warning_text.outline = pk::Color::rgb(0x1E2233);
    auto& warn = warning.add<Crowd_Warning>([&](Crowd_Warning& c) {
        c.Spawner = &spawner;
        c.Label = &warning_text;
    });
    next.get<pk::Button>()->add_listener([&warn] { warn.Early_Wave(); });
    spawner.NextBttn = &next;
    spawner.NextTimer = fill.get<pk::Image>();
    spawner.AdditionGold = plus;

    // The gauge control: the wizard itself.
    pk::Object& ult = rt.create("Ultimate_Bttn", &canvas);
    const pk::Vec2 at = pk::world_to_canvas(k_wizard_at);
    ult.local_position = {at.x, at.y, 0};
    ult.add<pk::Image>([](pk::Image& i) {
        i.size = {180, 220};
        i.color = {1, 1, 1, 0};
        i.raycast_target = true;
    });
    ult.add<pk::Button>([&m](pk::Button& b) {
        b.add_listener([&m] {
            if (m.WizardPlayer) m.WizardPlayer->StartUltimate();
        });
    });
}

// What makes the fight readable and tense: the wizard's hit-point figure and hit flash, the boss
// banner and bar, the locked skills' hint. Built last on the HUD canvas, so it draws above the
// rest of the HUD (and under the pop-ups, which have their own canvas).
void build_feel(pk::Runtime& rt, pk::Object& canvas, WizardPlayer& wizard, Monster_Ctr& spawner, UI_Ingame& hud) {
    pk::Object& banner = rt.create("Boss_Banner", &canvas);
    banner.local_position = {0, 430, 0};
    make_image(rt, banner, "Back", "ui_banner", {0, 0}, {760, 190}, pk::Color::rgb(0x5A1020, 0.92f));
    pk::Text& title = *make_text(rt, banner, "Tx_Boss", "BOSS", {0, 8}, 130, {700, 170}, pk::Color::rgb(0xFF5A36))
                           .get<pk::Text>();
    title.outline = pk::Color::rgb(0x0E1018);
    title.outline_width = 0.08f;
    banner.add<pk::Animator>([](pk::Animator& a) {
        auto& show = a.add_state("show", 0.4f);
        show.pulse = 0.18f;
    });

    pk::Object& boss_bar = rt.create("Boss_Bar", &canvas);
    boss_bar.local_position = {0, k_top_bar_bottom - 44, 0};
    make_image(rt, boss_bar, "Back", "ui_gauge_bg", {0, 0}, {780, 40});
    pk::Object& fill = make_image(rt, boss_bar, "Fill", "ui_gauge_fill", {0, 0}, {770, 30}, pk::Color::rgb(0xFF5A36));
    fill.get<pk::Image>()->fill_method = pk::FillMethod::Horizontal;
    pk::Text& boss_label = *make_text(rt, boss_bar, "Tx_BossBar", "BOSS", {0, 0}, 28, {760, 36}).get<pk::Text>();
    boss_label.outline = pk::Color::rgb(0x0E1018);
    boss_label.outline_width = 0.12f;

    pk::Object& hint = rt.create("Lock_Hint", &canvas);
    make_image(rt, hint, "Back", "ui_panel", {0, 0}, {400, 120}, pk::Color::rgb(0x1E2233, 0.95f));
    pk::Text& hint_text = *make_text(rt, hint, "Tx_Lock_Hint", "", {0, 0}, 32, {380, 110}).get<pk::Text>();

    pk::Object& vignette = make_image(rt, canvas, "Hit_Vignette", "fx_vignette", {0, 0}, {pk::k_canvas_width, pk::k_canvas_height},
                                      pk::Color::rgb(0xFF2A2A, 0));

    pk::Object& o = rt.create("BattleFeel", &canvas);
    BattleFeel& feel = o.add<BattleFeel>([&](BattleFeel& f) {
        f.wizard = &wizard;
        if (pk::Object* bar = wizard.object().find("HpBack")) {
            f.hp_bar = bar;
            if (pk::Object* t = bar->find("Tx_Hp")) f.hp_text = t->get<pk::Text>();
        }
        f.hit_vignette = vignette.get<pk::Image>();
        f.spawner = &spawner;
        f.boss_banner = &banner;
        f.boss_bar = &boss_bar;
        f.boss_fill = fill.get<pk::Image>();
        f.boss_enter_y = k_top_bar_bottom * pk::k_canvas_to_world;
        f.hud = &hud;
        f.lock_hint = &hint;
        f.lock_hint_text = &hint_text;
    });
    for (auto [body, skill] : {std::pair{hud.FireSkill_Body, 0}, std::pair{hud.IceSkill_Body, 1}})
        // A copy: lambdas may not capture a structured binding before C++20's last revision (clang 14).
        if (pk::Button* b = body ? body->object().get<pk::Button>() : nullptr) b->add_listener([&feel, s = skill] { feel.skill_tap(s); });
}

// One bubble over the middle of the field (no button lies there) for each thing the tutorial
// leaves untaught, the first time it helps.
void build_first_hints(pk::Runtime& rt, pk::Object& canvas, Monster_Ctr& spawner, UI_Ingame& hud, Borad_Ctr& board,
                       Skill_Ctr* shots) {
    pk::Object& root = rt.create("First_Hints", &canvas);
    pk::Object& bubble = make_button(rt, root, "Hint_Bubble", "", {0, 330}, {900, 200}, false, [] {});
    bubble.get<pk::Image>()->set_sprite("ui_panel");
    bubble.get<pk::Image>()->color = pk::Color::rgb(0x1E2233, 0.94f);
    pk::Text& text = *make_text(rt, bubble, "Tx_Hint", "", {0, 22}, 38, {840, 110}).get<pk::Text>();
    make_text(rt, bubble, "Tx_HintTap", "tap to close", {0, -62}, 28, {600, 40}, pk::Color::rgb(0xB7BDD1));
    auto& hints = root.add<First_Hints>([&](First_Hints& h) {
        h.Bubble = &bubble;
        h.Label = &text;
        h.Hints = {
            {"Hint_Next", "NEXT calls the next wave now,\nfor more gold the sooner you press it",
             [&spawner] { return spawner.NextBttn && spawner.NextBttn->active_in_hierarchy(); }},
            {"Hint_Upgrade", "An element upgrade makes every die\nof that element hit harder, for good",
             [&board] {  // affordable for an element that has a die on the board
                 Data_Manager* d = Data_Manager::_Inst;
                 for (int i = 0; d && i < Borad_Ctr::k_slots; ++i) {
                     const Board* b = board.slot(i);
                     if (!b || !b->Use || b->is_base() || b->Skill_Element >= k_upgrade_elements) continue;
                     if (const int* price = upgrade_price(*d, b->Skill_Element); price && d->InGameMoney >= *price) return true;
                 }
                 return false;
             }},
            {"Hint_Skills", "Meteor and Ice Age are charged:\ntap one to strike the whole field",
             [&hud] { return hud.FireSkill || hud.IceSkill; }},
            {"Hint_Locked", "A boss locked a die: it rests\nuntil the lock wears off",
             [&board] {
                 for (int i = 0; i < Borad_Ctr::k_slots; ++i)
                     if (const Board* b = board.slot(i); b && b->Use && b->Lock) return true;
                 return false;
             }},
            {"Hint_Mines", "Land dice lay mines: a monster\nthat steps on one sets it off",
             [shots] {
                 if (!shots) return false;
                 for (const Land* l : shots->LandBall_List)
                     if (l && l->_Use) return true;
                 return false;
             }},
        };
    });
    bubble.get<pk::Button>()->add_listener([&hints] { hints.Dismiss(); });
}

}  // namespace

void build_battle_screen(pk::Runtime& rt, BattleScreen screen, int world) {
    const Kind kind = screen == BattleScreen::bonus ? Kind::bonus : screen == BattleScreen::tutorial ? Kind::tutorial : Kind::world;
    ensure_sound_managers(rt);
    const battle::WorldLook& look = battle::world_look(world);

    pk::Object& manager_obj = rt.create("Ingame_Manager");
    auto& m = manager_obj.add<Ingame_Manager>();

    // The field in world units.
    pk::Object& field = rt.create("GameLayer");
    for (pk::Object* ground : {&world_image(rt, field, "Background", look.background, {}, {k_field_width, 20}),
                               &world_image(rt, field, "Sky", "fx_glow", {0, 6, 0}, {k_field_width * 1.6f, 12},
                                            {look.top.r, look.top.g, look.top.b, 0.3f})}) {
        pk::Image* image = ground->get<pk::Image>();
        image->override_sorting = true;
        image->sorting_order = k_background_sorting_order;
    }
    build_lines(rt, field);
    Monster_Ctr& spawner = build_spawner(rt, field, kind, world, m);
    WizardPlayer& wizard = build_wizard(rt, field);
    pk::Object& particle_layer = rt.create("Ingame_Particle", &field);
    for (int i = 0; i < 6; ++i) {
        pk::Object& p = rt.create("Pt_Upgrad", &particle_layer);
        p.local_position = pk::canvas_to_world({-450 + 180 * float(i), -880});
        m.Pt_Upgrad[size_t(i)] = &particles(p, pk::Color::rgb(0xFFF1A8), false, 0, 24);
    }
    attacks::build_camera_shake(rt, field);
    AttackSceneConfig attack_config;
    attack_config.cast_point = k_wizard_at + pk::Vec3{0, 0.1f, 0};
    attack_config.camera = &field;
    const AttackScene attacks = build_attacks(rt, field, m.handle_as<AttackHooks>(), attack_config);
    m.Effect_Ctr = attacks.effects;
    m.Skill_Ctr = attacks.shots;
    m.Meteo_Ctr = attacks.meteor;
    m.IceAgeSkill = attacks.ice_age;
    if (attacks.effects && !attacks.effects->Revive_Effect) {
        pk::Object& revive = rt.create("Revive_Effect", &wizard.object());
        attacks.effects->Revive_Effect = &particles(revive, pk::Color::rgb(0xFFF1A8), false, 0, 60);
    }
    build_damage_numbers(rt, field, m);

    // The HUD: texts and buttons, the board and bars, the upgrade panel.
    pk::Object& hud = pk::make_canvas(rt, "Canvas", k_hud_order);
    build_top_bar(rt, hud, m);
    build_banners(rt, hud, m);
    build_buttons(rt, hud, m, spawner);
    Borad_Ctr& board_ctr = board::build_board(rt, hud, k_hud_order);
    Bar_Ctr& bars = attacks::build_bars(rt, hud, board_ctr);
    attacks::link_battle(board_ctr, bars, pk::Handle<DiceBattleHooks>(&m, manager_obj.id()));
    UI_Ingame& upgrades = build_battle_hud(rt, hud, m.handle_as<AttackHooks>(), attacks.effects);
    upgrades.Time_Text = m.Time_Text;
    m.UI_InGame = &upgrades.object();
    if (kind == Kind::tutorial) battle::build_tutorial(rt, hud, m);
    build_feel(rt, hud, wizard, spawner, upgrades);
    if (kind == Kind::world) build_first_hints(rt, hud, spawner, upgrades, board_ctr, attacks.shots);

    pk::Object& pops = pk::make_canvas(rt, "PopCanvas", k_pop_order);
    battle::build_popups(rt, pops, m, kind);

    m.Monster_Ctr = &spawner;
    m.WizardPlayer = &wizard;
    m.Board_Ctr = &board_ctr;
    m.Bar_Ctr = &bars;
    if (pk::Object* v = bars.Vertical.get()) m.Vertical_Bar = v;
    m.GameLayer = &field;
    m.Ingame_Particle = &particle_layer;
}

void register_battle_screens(pk::Runtime& rt) {
    for (int w = 1; w <= 4; ++w)
        rt.register_screen(k_world_screen_first + w - 1, [w](pk::Runtime& r) { build_battle_screen(r, BattleScreen::world, w); });
    // The bonus stage and the tutorial take the look of the selected world.
    rt.register_screen(k_bonus_screen, [](pk::Runtime& r) {
        const int w = Data_Manager::_Inst ? Data_Manager::_Inst->SelectWorld : 1;
        build_battle_screen(r, BattleScreen::bonus, w);
    });
    rt.register_screen(k_tutorial_screen, [](pk::Runtime& r) { build_battle_screen(r, BattleScreen::tutorial, 1); });
}

}  // namespace scenes
