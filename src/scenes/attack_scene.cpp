/*
 * Builds the battle's attack objects and its upgrade and skill controls in code. Shots, hit
 * effects and meteors are not created here: each is a template, a function stored in a controller
 * that builds one object whenever it is called. build_attacks makes the effects controller first,
 * since the shots controller keeps a pointer to it, then the meteor and ice age skills, whose
 * animations report back through named events. build_battle_hud is a separate step that takes the
 * effects controller, if there is one, and registers its button glows there.
 */
#include "scenes/attack_scene.h"

#include <string>

#include "attacks/effect_ctr.h"
#include "attacks/ice_age.h"
#include "attacks/mine_look.h"
#include "attacks/meteo_contorl.h"
#include "attacks/skill_ctr.h"
#include "attacks/ui_ingame.h"
#include "platform/animator.h"
#include "platform/object.h"
#include "platform/runtime.h"
#include "platform/sprites.h"
#include "platform/triggers.h"
#include "platform/ui.h"

namespace {

// Element names of the sprites, SKILL_ELEMENT order.
constexpr const char* k_element_names[7] = {"fire", "water", "wind", "lightning", "land", "poison", "base"};
// Parallel to k_element_names: one index picks name, colour and glow, so reordering elements means
// changing all three. The battle HUD uses its button number 0 to 5 as this index, which is why
// base has to stay last.
constexpr uint32_t k_element_colour[7] = {0xFF5A36, 0x3FB8FF, 0x7CE07A, 0xFFD23F, 0xC08A4A, 0xA25CFF, 0x9AA3AD};
// The paler partner of each colour: particles are born in the glow and turn to the full colour
// while fading to alpha 0.
constexpr uint32_t k_element_glow[7] = {0xFFB199, 0xB8E8FF, 0xD4F7C9, 0xFFF1A8, 0xE9C99B, 0xD9BDFF, 0xD0D4D9};

// Levels 1 and 2 give tier 1, levels 3 and 4 tier 2, anything higher tier 3: prefix "shot_",
// element 0 and level 5 make "shot_fire_3".
std::string element_sprite(const char* prefix, int element, int level) {
    int tier = level <= 2 ? 1 : (level <= 4 ? 2 : 3);  // three looks over six levels
    return std::string(prefix) + k_element_names[element] + "_" + std::to_string(tier);
}

// Always starts square. Callers that need another shape overwrite the returned image's size, as
// the frost strips and the gauge background do.
pk::Image& add_sprite(pk::Object& o, std::string_view sprite, float size, pk::Color c = {1, 1, 1, 1}) {
    return pk::add_image(o, sprite, {size, size}, c);
}

pk::TriggerArea& add_circle(pk::Object& o, float radius) {
    return o.add<pk::TriggerArea>([&](pk::TriggerArea& t) {
        t.shape = pk::TriggerArea::Shape::Circle;
        t.radius = radius;
    });
}

// Sets the look shared by the battle's particles, which shrink to a fifth of their starting size.
// The rate of 30 applies besides the burst, so a burst of 0 still emits. The system is returned so
// that callers can adjust it, for example to make it loop.
pk::ParticleSystem& add_particles(pk::Object& o, int element, float duration, float lifetime, int burst,
                                  std::string_view sprite, float size) {
    return o.add<pk::ParticleSystem>([&](pk::ParticleSystem& p) {
        p.config.duration = duration;
        p.config.lifetime = lifetime;
        p.config.burst = burst;
        p.config.rate = 30;
        p.config.speed_min = 0.5f;
        p.config.speed_max = 2.5f;
        p.config.size_start = size;
        p.config.size_end = size * 0.2f;
        p.config.color_start = pk::Color::rgb(k_element_glow[element]);
        p.config.color_end = pk::Color::rgb(k_element_colour[element], 0);
        p.config.sprite = pk::sprite_id(sprite);
    });
}

// ---- shot templates

template <class T>
Prefab projectile_prefab(int element, int level) {
    // Element and level are captured by value because the function is kept by a controller and
    // called after the building loop is gone.
    return [element, level](pk::Runtime& rt, pk::Object* parent) -> pk::Object& {
        pk::Object& o = rt.create(std::string("Shot_") + k_element_names[element], parent);
        // In this file the tag goes on the objects that carry a trigger circle: shots, mines, both
        // explosions and the meteor. Purely visual hit effects have neither tag nor circle.
        o.tag = "Skill";
        // Level 1 gives 0.53 and level 6 gives 0.93. The trigger radius is half of this, so the
        // hit area grows together with the picture.
        float size = 0.45f + 0.08f * float(level);  // larger with level
        add_sprite(o, element_sprite("shot_", element, level), size);
        add_circle(o, size * 0.5f);
        // The base shot gets no Animator, so code that handles shots in general must not count on
        // finding one.
        if (element != SKILL_BASE) {
            o.add<pk::Animator>([](pk::Animator& a) {
                a.add_state("idle", 0.4f, true).pulse = 0.08f;
                a.add_state("shot", 0.3f, true).pulse = 0.04f;
            });
        }
        pk::Object& trail = rt.create("Trail", &o);
        // With no burst, the trail lives on the steady rate alone, and looping keeps it going past
        // its duration of 10.
        add_particles(trail, element, 10, 0.25f, 0, "shot_trail", size * 0.6f).config.looping = true;
        trail.get<pk::ParticleSystem>()->play_on_enable = true;
        // The shot's behaviour is added last, when the sprite, circle, animator and trail are
        // already in place.
        o.add<T>();
        return o;
    };
}

// A mine waits on the ground instead of flying, so it has its own template: a creation animation,
// a fuse effect for Land and a picture for Mine_Look.
Prefab land_prefab(int level) {
    return [level](pk::Runtime& rt, pk::Object* parent) -> pk::Object& {
        pk::Object& o = rt.create("LandMine", parent);
        o.tag = "Skill";
        // On the ground: drawn under the monsters (above the field's background) and faint, so a
        // path full of mines still shows what walks over it.
        pk::Image& mine = add_sprite(o, "landmine_" + std::to_string(level <= 2 ? 1 : (level <= 4 ? 2 : 3)),
                                     1.f + 0.04f * float(level), {1, 1, 1, 0.5f});
        mine.override_sorting = true;
        mine.sorting_order = k_ground_sorting_order;
        // Fixed at 0.6 while the picture grows from 1.04 at level 1 to 1.24 at level 6, so a
        // higher level does not widen the area that sets the mine off.
        add_circle(o, 0.6f);
        o.add<pk::Animator>([](pk::Animator& a) {
            auto& create = a.add_state("create", 0.5f, false);
            // Fires at the very end of the 0.5 s state. Events are identified by their text, so
            // the spelling has to match the receiver's exactly.
            create.events.push_back({0.5f, "CreateComplate"});
        });
        pk::Object& fuse = rt.create("ReadyEffect", &o);
        // The sparks' duration is taken from Land's own fuse constant, so changing the fuse keeps
        // picture and timing together.
        auto& ready = add_particles(fuse, SKILL_LAND, Land::k_fuse, 0.4f, 6, "fx_spark", 0.25f);
        o.add<Land>([&](Land& l) { l.ReadyEffect = &ready; });
        o.add<Mine_Look>([&](Mine_Look& look) { look.picture = &mine; });
        return o;
    };
}

// ---- effect templates

template <class T>
Prefab hit_effect_prefab(int element, int level, std::string_view sprite) {
    // An owned copy: the stored function outlives this call, and a captured string_view could by
    // then point at text that is gone.
    std::string name(sprite);
    return [element, level, name](pk::Runtime& rt, pk::Object* parent) -> pk::Object& {
        pk::Object& o = rt.create("Hit_" + std::string(k_element_names[element]), parent);
        // The burst runs from 10 particles at level 1 to 20 at level 6, their size from 0.4 to
        // 0.65.
        add_particles(o, element, 0.15f, 0.4f, 8 + 2 * level, name, 0.35f + 0.05f * float(level));
        o.add<T>();
        return o;
    };
}

Prefab fire_explosion_prefab(int level) {
    return [level](pk::Runtime& rt, pk::Object* parent) -> pk::Object& {
        pk::Object& o = rt.create("FireExplosion", parent);
        o.tag = "Skill";
        // Emits past the 0.3 s damage window so the effect stays in use while the window is open.
        add_particles(o, SKILL_FIRE, 0.35f, 0.45f, 12 + 2 * level, "fx_explosion", 0.8f);
        // The radius comes from the explosion class and is the same at each level; level adds
        // particles, not reach. The land explosion below does grow with level.
        add_circle(o, FireBall_Explosion::k_radius);
        o.add<FireBall_Explosion>();
        return o;
    };
}

Prefab land_explosion_prefab(int level) {
    return [level](pk::Runtime& rt, pk::Object* parent) -> pk::Object& {
        pk::Object& o = rt.create("LandExplosion", parent);
        o.tag = "Skill";
        add_particles(o, SKILL_LAND, 0.35f, 0.45f, 12 + 2 * level, "fx_land_explosion", 0.9f);
        // Reaches from 1.6 at level 1 to 2.1 at level 6.
        add_circle(o, 1.5f + 0.1f * float(level));
        o.add<LandMine_Explosion>();
        return o;
    };
}

pk::Object& group(pk::Runtime& rt, pk::Object& parent, const char* name) { return rt.create(name, &parent); }

Skill_Ctr& build_shots(pk::Runtime& rt, pk::Object& field, pk::Handle<AttackHooks> battle, Effect_Ctr* effects,
                       const AttackSceneConfig& config) {
    pk::Object& root = rt.create("Skill_Ctr", &field);
    pk::Object& cast = rt.create("Start_Pos", &root);
    // Set in world coordinates after parenting, so the cast point holds wherever the field itself
    // is placed.
    cast.set_world_position(config.cast_point);
    // Unlike the effect groups, these are not handed to the controller as pointers; their names
    // are what identifies them.
    for (const char* g : {"Fireball", "Iceball", "Stormball", "Poisonball", "Lightning", "Baseball", "Landball"})
        group(rt, root, g);
    return root.add<Skill_Ctr>([&](Skill_Ctr& s) {
        s.Start_Pos = &cast;
        s.Battle = battle;
        s.Effects = effects;
        for (int i = 0; i < Skill_Ctr::k_levels; ++i) {
            size_t k = size_t(i);
            // Slot 0 holds level 1, so the template for a level sits at level - 1. The base shot
            // has a single template and no levels.
            int level = i + 1;
            s.Pre_Fire[k] = projectile_prefab<FireBall>(SKILL_FIRE, level);
            s.Pre_Ice[k] = projectile_prefab<IceBall>(SKILL_WATER, level);
            s.Pre_Storm[k] = projectile_prefab<Storm>(SKILL_WIND, level);
            s.Pre_Lightning[k] = projectile_prefab<Lightning>(SKILL_LIGHTNING, level);
            s.Pre_Poison[k] = projectile_prefab<Poison>(SKILL_POSION, level);
            s.Pre_Land[k] = land_prefab(level);
        }
        s.Pre_Base = projectile_prefab<BaseBall>(SKILL_BASE, 1);
    });
}

// Makes one parent group per effect kind, two fixed pools and two single effects, then hands them
// to the controller together with the per-level templates.
Effect_Ctr& build_effects(pk::Runtime& rt, pk::Object& field, pk::Handle<AttackHooks> battle) {
    pk::Object& root = rt.create("Effect_Ctr", &field);
    pk::Object& fire = group(rt, root, "FireTrans");
    pk::Object& ice = group(rt, root, "IceTrans");
    pk::Object& storm = group(rt, root, "StormTrans");
    pk::Object& land = group(rt, root, "LandTrans");
    pk::Object& poison = group(rt, root, "PoisonTrans");
    pk::Object& light = group(rt, root, "LightTrans");
    pk::Object& base = group(rt, root, "BaseTrans");
    pk::Object& coin = group(rt, root, "CoinTrans");
    coin.set_world_position({0, 5.5f, 0});  // the bonus-stage target

    // Scene-filled pools: poison ticks and chain bolts.
    std::vector<ParicleEffect*> ticks;
    pk::Object& tick_group = group(rt, root, "IntoxicationTrans");
    // The pool is filled here with 20 inactive objects, and the controller receives pointers to
    // them rather than a template.
    for (int i = 0; i < 20; ++i) {
        pk::Object& o = rt.create("Intoxication", &tick_group, false);
        add_particles(o, SKILL_POSION, 0.1f, 0.5f, 6, "fx_hit_poison", 0.3f);
        ticks.push_back(&o.add<ParicleEffect>());
    }
    std::vector<ChainLightning*> bolts;
    pk::Object& bolt_group = group(rt, root, "ChainTrans");
    // Six bolts, prepared like the ticks: created inactive and listed for the controller.
    for (int i = 0; i < 6; ++i) {
        pk::Object& o = rt.create("ChainBolt", &bolt_group, false);
        o.add<pk::LineRenderer>([](pk::LineRenderer& l) {
            l.points.reserve(8);  // now, not at the bolt's first strike: it is built inactive
            l.width = 0.18f;
            l.color = pk::Color::rgb(0xFFF1A8);
            l.sprite = pk::sprite_id("fx_bolt_glow");
        });
        bolts.push_back(&o.add<ChainLightning>());
    }
    pk::Object& dia = rt.create("Dia_Effect", &root, false);
    add_sprite(dia, "fx_diamond", 0.8f);
    dia.add<pk::Animator>([](pk::Animator& a) { a.add_state("play", 1.f, false).fade_to = 0; });
    Dia_Effect& dia_effect = dia.add<Dia_Effect>();
    pk::Object& revive = rt.create("Revive_Effect", &root);
    revive.set_world_position({0, -7, 0});
    auto& revive_fx = add_particles(revive, SKILL_WATER, 0.8f, 1.f, 30, "fx_revive", 0.6f);

    return root.add<Effect_Ctr>([&](Effect_Ctr& e) {
        e.Battle = battle;
        e.FireTrans = &fire;
        e.IceTrans = &ice;
        e.StormTrans = &storm;
        e.LandTrans = &land;
        e.PoisonTrans = &poison;
        e.LightTrans = &light;
        e.BaseTrans = &base;
        e.CoinTrans = &coin;
        for (int i = 0; i < Effect_Ctr::k_levels; ++i) {
            size_t k = size_t(i);
            int level = i + 1;
            // Fire and land get explosions with a trigger circle; the other four elements get
            // particle bursts that have no trigger.
            e.Pre_FireEffect[k] = fire_explosion_prefab(level);
            e.Pre_IceEffect[k] = hit_effect_prefab<ParicleEffect>(SKILL_WATER, level, "fx_hit_water");
            e.Pre_StormEffect[k] = hit_effect_prefab<ParicleEffect>(SKILL_WIND, level, "fx_hit_wind");
            e.Pre_LandEffect[k] = land_explosion_prefab(level);
            e.Pre_PoisonEffect[k] = hit_effect_prefab<ParicleEffect>(SKILL_POSION, level, "fx_hit_poison");
            e.Pre_LightEffect[k] = hit_effect_prefab<ParicleEffect>(SKILL_LIGHTNING, level, "fx_hit_lightning");
        }
        e.Pre_BaseEffect = hit_effect_prefab<ParicleEffect>(SKILL_BASE, 1, "fx_hit_base");
        // Coins have no element of their own; the land index is used for its brown and gold
        // colours, with the coin sprite on top.
        e.Pre_CoinEffect = hit_effect_prefab<ParicleEffect>(SKILL_LAND, 1, "fx_coin");
        e.Intoxication_List = ticks;
        e.Chainlightning_List = bolts;
        e._Dia_Effect = &dia_effect;
        e.Revive_Effect = &revive_fx;
    });
}

// A magic circle drawn above the field, animating on real time while game time stands still.
pk::Object& magic_circle(pk::Runtime& rt, pk::Object& parent, const char* name, std::string_view sprite) {
    // Shared by the meteor and ice age skills. The circle leaves here without a receiver for its
    // events: build_attacks adds one afterwards, because the receiver needs a pointer to a
    // controller that in turn needs this circle.
    pk::Object& o = rt.create(name, &parent);
    add_sprite(o, sprite, 8.f);
    o.add<pk::Animator>([](pk::Animator& a) {
        a.unscaled = true;
        auto& s = a.add_state("start", 1.5f, false);
        s.pulse = 0.1f;
        s.events.push_back({0.4f, "Play_Sound"});
        // Placed at the state's full length of 1.5 s, so it marks the end of the animation; change
        // both numbers together.
        s.events.push_back({1.5f, "EndFrame"});
    });
    return o;
}

Prefab meteor_prefab() {
    return [](pk::Runtime& rt, pk::Object* parent) -> pk::Object& {
        pk::Object& o = rt.create("Meteo", parent);
        o.tag = "Skill";
        add_sprite(o, "meteor", 1.6f);
        add_circle(o, 1.f);
        o.add<pk::Animator>([](pk::Animator& a) {
            // The fall repeats every 0.3 s until another state is started, so the length of the
            // drop is not set here. The explosion state plays once, fades out and ends with its
            // EndFrame event at 0.5 s.
            a.add_state("fall", 0.3f, true);
            auto& boom = a.add_state("explotion", 0.5f, false);
            boom.pulse = 0.3f;
            boom.fade_to = 0;
            boom.events.push_back({0.5f, "EndFrame"});
        });
        auto& fx = add_particles(o, SKILL_FIRE, 0.2f, 0.5f, 24, "fx_explosion", 1.f);
        o.add<Meteo>([&](Meteo& m) { m.Explosion_Effect = &fx; });
        return o;
    };
}

}  // namespace

AttackScene build_attacks(pk::Runtime& rt, pk::Object& field, pk::Handle<AttackHooks> battle, const AttackSceneConfig& config) {
    AttackScene scene;
    // Effects must come first: build_shots stores this pointer in the shots controller.
    scene.effects = &build_effects(rt, field, battle);
    scene.shots = &build_shots(rt, field, battle, scene.effects, config);

    // The camera is optional; without one both skills are given an empty handle.
    pk::Handle<pk::Object> camera = config.camera ? config.camera->handle() : pk::Handle<pk::Object>{};
    pk::Object& meteor_root = rt.create("Meteo_Contorl", &field);
    pk::Object& zone = rt.create("Meteo_zone", &meteor_root);
    zone.set_world_position(config.meteor_zone);
    pk::Object& meteor_circle = magic_circle(rt, meteor_root, "MagicCircle", "magic_circle_meteor");
    scene.meteor = &meteor_root.add<Meteo_Contorl>([&](Meteo_Contorl& m) {
        m.Pr_Meteo = meteor_prefab();
        m.Meteo_zone = &zone;
        m.MagicCircle = &meteor_circle;
        m.Battle = battle;
        m.Camera = camera;
    });
    // Closes the loop between the two: the controller already points at the circle, and now the
    // circle's receiver points at the controller.
    meteor_circle.add<Meteo_MagicCircle>([&](Meteo_MagicCircle& c) { c.Meteo_Ctr = scene.meteor; });

    pk::Object& ice_root = rt.create("IceAge", &field);
    pk::Object& ice_circle = magic_circle(rt, ice_root, "MagicCircle", "magic_circle_ice");
    // The frame: a cold tint over the field with frost creeping in from both edges.
    pk::Object& frame = rt.create("IceAge_Frame", &ice_root);
    // Replaces the square size with 11.25 x 20, a 9:16 portrait area.
    add_sprite(frame, "ui_white", 1.f).size = {11.25f, 20.f};
    frame.get<pk::Image>()->color = pk::Color::rgb(0xB8E8FF, 0.22f);
    frame.add<pk::Animator>([](pk::Animator& a) { a.add_state("framestart", 0.5f, false); });
    for (int side = 0; side < 2; ++side) {
        pk::Object& edge = rt.create(side == 0 ? "Frost_Left" : "Frost_Right", &frame);
        // Each strip is 2 wide and centred 4.7 from the middle, so it spans 3.7 to 5.7 and just
        // covers the tint's edge at 5.625.
        edge.local_position = {side == 0 ? -4.7f : 4.7f, 0, 0};
        pk::Image& img = add_sprite(edge, "fx_frost_edge", 1.f);
        img.size = {2.f, 20.f};
        img.flip_x = side == 1;  // the strip is painted for the left edge
    }
    // The freeze itself: a burst of cold light over the field.
    pk::Object& skill = rt.create("IceAge_Skill", &ice_root);
    add_sprite(skill, "fx_glow", 14.f).color = pk::Color::rgb(0xB8E8FF, 0.85f);
    skill.add<pk::Animator>([](pk::Animator& a) {
        auto& s = a.add_state("start", 1.5f, false);
        // Two steps of the skill hang on this animation: the freeze event comes at 0.5 s, a third
        // of the way through the flash, and the closing event when it ends at 1.5 s.
        s.events.push_back({0.5f, "FreezeMonster"});
        s.events.push_back({1.5f, "EndIceAge"});
        s.fade_to = 0;
    });
    scene.ice_age = &ice_root.add<IceAge>([&](IceAge& i) {
        i.MagicCircle = &ice_circle;
        i.IceAge_Frame = &frame;
        i.IceAge_Skill = &skill;
        i.Battle = battle;
        i.Camera = camera;
    });
    ice_circle.add<IceAge_MagicCircle>([&](IceAge_MagicCircle& c) { c._IceAge = scene.ice_age; });
    // The same receiver class sits on the circle and on the flash, so it has to cope with the
    // events of both animations.
    skill.add<IceAge_MagicCircle>([&](IceAge_MagicCircle& c) { c._IceAge = scene.ice_age; });
    return scene;
}

namespace {

pk::Text& add_text(pk::Runtime& rt, pk::Object& parent, const char* name, pk::Vec3 at, float size) {
    pk::Object& o = rt.create(name, &parent);
    o.local_position = at;
    return o.add<pk::Text>([&](pk::Text& t) {
        t.font_size = size;
        // The box height follows the font, 1.3 times its size, while the width is a fixed 160.
        // Labels inside the 150 wide upgrade buttons narrow it afterwards.
        t.size = {160, size * 1.3f};
        t.outline = pk::Color::rgb(0x1E2233);
    });
}

// Carries the parts of one skill button from skill_button to the HUD set-up, which copies the
// pointers; root is kept for attaching the tap listener.
struct SkillButton {
    pk::Object* root;
    pk::Image* body;
    pk::Object* lock;
    pk::Object* gauge;
    pk::Image* fill;
    pk::Object* bloom;
};

SkillButton skill_button(pk::Runtime& rt, pk::Object& parent, const char* name, pk::Vec3 at, std::string_view icon) {
    SkillButton b{};
    pk::Object& o = rt.create(name, &parent);
    o.local_position = at;
    b.root = &o;
    pk::Object& bloom = rt.create("Bloom", &o, false);
    add_sprite(bloom, "fx_glow", 190.f, pk::Color::rgb(0xFFF1A8));
    b.bloom = &bloom;
    b.body = &o.add<pk::Image>([&](pk::Image& img) {
        img.set_sprite(icon);
        img.size = {130, 130};
        img.raycast_target = true;
    });
    // Left without a listener here, as the HUD component it must call does not exist yet.
    o.add<pk::Button>();
    pk::Object& gauge = rt.create("Gage", &o);
    gauge.local_position = {0, -82, 0};
    add_sprite(gauge, "ui_gauge_bg", 120.f).size = {120, 16};
    pk::Object& fill = rt.create("Fill", &gauge);
    // Measures 116 x 12 on a 120 x 16 background, leaving a rim of 2 units all round. It starts
    // empty and fills horizontally.
    b.fill = &fill.add<pk::Image>([](pk::Image& img) {
        img.set_sprite("ui_gauge_fill");
        img.size = {116, 12};
        img.fill_method = pk::FillMethod::Horizontal;
        img.fill_amount = 0;
    });
    b.gauge = &gauge;
    pk::Object& lock = rt.create("Lock", &o);
    add_sprite(lock, "die_lock", 70.f);
    b.lock = &lock;
    return b;
}

}  // namespace

UI_Ingame& build_battle_hud(pk::Runtime& rt, pk::Object& canvas, pk::Handle<AttackHooks> battle, Effect_Ctr* effects) {
    pk::Object& root = rt.create("UI_Ingame", &canvas);
    // These three lists and the loop below share one order, fire to poison, matching the element
    // tables above. The index also picks the glow slot, the shortcut key and the element passed to
    // InPassive_LevelUp, so no list can be reordered alone.
    constexpr const char* k_upgrade_names[6] = {"Fire_Upgrade", "Ice_Upgrade", "Wind_Upgrade",
                                                "Lightning_Upgrade", "Land_Upgrade", "Poison_Upgrade"};
    constexpr const char* k_level_names[6] = {"Fire_Level", "Ice_Level", "Wind_Level",
                                              "Lightning_Level", "Land_Level", "Poison_Level"};
    constexpr const char* k_price_names[6] = {"Fire_Price", "Ice_Price", "Wind_Price",
                                              "Lightning_Price", "Land_Price", "Poison_Price"};
    std::array<pk::Button*, 6> buttons{};
    std::array<pk::Text*, 6> levels{}, prices{};
    for (int i = 0; i < k_upgrade_elements; ++i) {
        size_t k = size_t(i);
        pk::Object& b = rt.create(k_upgrade_names[i], &root);
        // Centres run from -450 to 450 in steps of 180, which leaves 30 units between buttons 150
        // wide.
        b.local_position = {-450.f + 180.f * float(i), -870, 0};
        pk::Object& glow = rt.create("Possible_Effect", &b);
        auto& glow_fx = add_particles(glow, i, 1.f, 0.8f, 0, "fx_upgrade_glow", 40.f);
        glow_fx.config.looping = true;
        glow_fx.config.rate = 12;
        // A HUD built without an effects controller still gets its glows; they are just not
        // registered anywhere.
        if (effects) effects->Possible_Effect[k] = &glow_fx;
        b.add<pk::Image>([&](pk::Image& img) {
            img.set_sprite("ui_button_secondary");
            img.size = {150, 150};
            img.color = pk::Color::rgb(k_element_colour[i]);
            img.raycast_target = true;
        });
        // Level, symbol and price all inside the button; a coin in front of the price.
        pk::Object& icon = rt.create("Icon", &b);
        icon.local_position = {0, 4, 0};
        add_sprite(icon, std::string("icon_element_") + k_element_names[i], 66.f);
        buttons[k] = &b.add<pk::Button>();
        // Index 0 answers to key '1' and index 5 to '6'; the sum stays a single digit because
        // there are six elements.
        b.add<pk::KeyShortcut>([i](pk::KeyShortcut& s) { s.key = char('1' + i); });
        levels[k] = &add_text(rt, b, k_level_names[i], {0, 44, 0}, 27);
        levels[k]->size = {124, 34};
        pk::Object& coin = rt.create("Coin", &b);
        // A four-figure price keeps a gap from its coin.
        coin.local_position = {-46, -44, 0};
        add_sprite(coin, "icon_gold", 26.f);
        prices[k] = &add_text(rt, b, k_price_names[i], {12, -44, 0}, 28);
        // Centred at 12 and 88 wide, the price box starts at -32, just right of the coin, whose
        // edge is at -46 + 13 = -33.
        prices[k]->size = {88, 34};
        prices[k]->color = pk::Color::rgb(0xFFC83D);
    }
    SkillButton meteor = skill_button(rt, root, "FireSkill", {-250, -700, 0}, "icon_meteor");
    SkillButton ice = skill_button(rt, root, "IceSkill", {250, -700, 0}, "icon_iceage");

    // The HUD component is added after the buttons, so its set-up can receive every part at once.
    UI_Ingame& hud = root.add<UI_Ingame>([&](UI_Ingame& h) {
        h.Upgrade = buttons;
        h.Level_Text = levels;
        h.Price_Text = prices;
        h.FireSkill_Body = meteor.body;
        h.FireSkill_Lock = meteor.lock;
        h.FireSkill_Gage = meteor.gauge;
        h.FireSkill_Fill = meteor.fill;
        h.FireSkill_Bloom = meteor.bloom;
        h.IceSkill_Body = ice.body;
        h.IceSkill_Lock = ice.lock;
        h.IceSkill_Gage = ice.gauge;
        h.IceSkill_Fill = ice.fill;
        h.IceSkill_Bloom = ice.bloom;
        h.Effect_Ctr = effects;
        h.Battle = battle;
    });
    // Listeners wait until the HUD exists. hud is a reference to the component, so capturing it by
    // reference stays valid after this function returns, while the index must be copied for each
    // button.
    for (int i = 0; i < k_upgrade_elements; ++i) buttons[size_t(i)]->add_listener([&hud, i] { hud.InPassive_LevelUp(i); });
    meteor.root->get<pk::Button>()->add_listener([&hud] { hud.Skill_Meteo(); });
    ice.root->get<pk::Button>()->add_listener([&hud] { hud.Skill_IceAge(); });
    return hud;
}
