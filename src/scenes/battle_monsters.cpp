// Monster templates and animation data of the battle screens.
// - Body states: "walk" (loop), "att" (loop; its hit frame sends AttTiming, or the bomb's
//   BombMonsterAtt), "hit", "skill_1"/"skill_2" (one skill event, then ReturnMove), "die" (its
//   end starts the fade). The freeze overlay has "freeze" and "break".
// - World geometry: y falls towards the wizard; sizes are world units.
#include <string>

#include "battle/battle_feel.h"
#include "battle/monster.h"
#include "platform/animator.h"
#include "platform/object.h"
#include "platform/sprites.h"
#include "platform/triggers.h"
#include "platform/ui.h"
#include "scenes/battle_parts.h"

namespace scenes::battle {
namespace {

// The index is the monster kind. This table and k_kind_size run in parallel, and other code leans
// on the order: kinds 0 to 4 become MONSTER_TYPE(kind + 1), 3 is the bomb, 5 and 6 are the mid and
// final boss. The key also goes into sprite and object names, so reordering or renaming changes
// which pictures are looked up.
constexpr const char* k_kind_keys[] = {"normal", "slow", "fast", "bomb", "group", "midboss", "boss"};
constexpr float k_kind_size[] = {1.3f, 1.5f, 1.1f, 1.2f, 0.9f, 2.6f, 3.2f};

constexpr float k_walk_cycle = 0.6f;
constexpr float k_att_cycle = 1.0f;
// Seconds into an attack of k_att_cycle length; add_body_states stretches it for any other cycle.
constexpr float k_att_hit_frame = 0.5f;
// Bosses swing a heavy attack: a slower cycle, the hit at the same point of the swing.
constexpr float k_boss_att_cycle = 3.5f;
constexpr float k_hit_length = 0.2f;
constexpr float k_skill_length = 1.2f;
constexpr float k_skill_event = 0.6f;
constexpr float k_die_length = 0.4f;

int sprite(const std::string& name) { return pk::sprite_id(name); }

// Filled by position in the builders below, so the order of the fields matters. The defaults
// describe an ordinary monster: no bomb, no skill events, the one-second attack.
struct BodyShape {
    std::string prefix;  // "mon_forest_normal_" ...
    float size;
    bool bomb = false;
    const char* skill_1 = nullptr;  // bosses only
    const char* skill_2 = nullptr;
    float att_cycle = k_att_cycle;
};

void add_body_states(pk::Animator& a, const BodyShape& shape) {
    const int walk0 = sprite(shape.prefix + "walk0"), walk1 = sprite(shape.prefix + "walk1"), att = sprite(shape.prefix + "att");
    a.initial = "walk";
    a.add_state("walk", k_walk_cycle, true).frames = {walk0, walk1};
    auto& attack = a.add_state("att", shape.att_cycle, true);
    attack.frames = {walk0, att};
    // The hit time scales with the cycle to stay at the same point of the swing: 0.5 s for an
    // ordinary monster, 0.5 * 3.5 / 1.0 = 1.75 s for a boss.
    attack.events.push_back({k_att_hit_frame * shape.att_cycle / k_att_cycle, shape.bomb ? "BombMonsterAtt" : "AttTiming"});
    auto& hit = a.add_state("hit", k_hit_length);
    hit.frames = {walk0};
    hit.pulse = 0.08f;
    // Every monster gets both skill states, bosses or not. Without a skill name the state just
    // plays out and sends ReturnMove.
    for (auto [name, event] : {std::pair{"skill_1", shape.skill_1}, std::pair{"skill_2", shape.skill_2}}) {
        auto& s = a.add_state(name, k_skill_length);
        s.frames = {att};
        s.pulse = 0.12f;
        if (event) s.events.push_back({k_skill_event, event});
        // Sits at the very end of the clip, after the skill event at 0.6 s, so the skill fires
        // before the monster is sent back to moving.
        s.events.push_back({k_skill_length, "ReturnMove"});
    }
    auto& die = a.add_state("die", k_die_length);
    die.frames = {walk0};
    die.events.push_back({k_die_length, "StartFadeOut"});
}

// One monster tree: root (trigger, Monster), body, freeze overlay, hit-point bar.
pk::Object& build_monster(pk::Runtime& rt, pk::Object* parent, const std::string& name, const BodyShape& shape,
                          MONSTER_TYPE type, bool active) {
    pk::Object& root = rt.create(name, parent, active);
    root.tag = "Monster";
    // Narrower than the picture: a normal monster 1.3 wide is touched within 0.52 of its centre, a
    // diameter of 80% of its size.
    root.add<pk::TriggerArea>([&](pk::TriggerArea& t) { t.radius = shape.size * 0.4f; });

    pk::Object& shadow = rt.create("Shadow", &root);
    shadow.local_position = {0, -shape.size * 0.45f, 0};
    shadow.add<pk::Image>([&](pk::Image& i) {
        i.set_sprite("mon_shadow");
        i.size = {shape.size * 0.9f, shape.size * 0.3f};
    });

    pk::Object& body = rt.create("Body", &root);
    body.add<pk::Image>([&](pk::Image& i) {
        i.sprite = sprite(shape.prefix + "walk0");
        i.size = {shape.size, shape.size};
    });
    body.add<pk::Animator>([&](pk::Animator& a) { add_body_states(a, shape); });
    body.add<MonsterAnimation>();
    body.add<SpriteFade>();

    // Starts inactive and is a sibling of Body, a tenth larger so that it covers the body's edges.
    pk::Object& freeze = rt.create("Freaze", &root, false);
    freeze.add<pk::Image>([&](pk::Image& i) {
        i.set_sprite("fx_freeze");
        i.size = {shape.size * 1.1f, shape.size * 1.1f};
    });
    auto& freeze_ani = freeze.add<pk::Animator>([](pk::Animator& a) {
        a.add_state("freeze", 0.3f).pulse = 0.1f;
        a.add_state("break", 0.3f).fade_to = 0;
    });

    pk::Object& bar_bg = rt.create("HpBar", &root);
    bar_bg.local_position = {0, shape.size * 0.62f, 0};
    bar_bg.add<pk::Image>([&](pk::Image& i) {
        i.set_sprite("hp_bar_bg");
        i.size = {shape.size * 0.8f, 0.14f};
    });
    pk::Object& bar = rt.create("Hp_Bar", &bar_bg);
    // The fill starts at the background's left edge: the background is 0.8 of the size wide and
    // centred, so its edge lies 0.4 to the left. With the pivot at x = 0 both line up at full
    // width; change the width and this offset together.
    bar.local_position = {-shape.size * 0.4f, 0, 0};
    bar.add<pk::Image>([&](pk::Image& i) {
        i.set_sprite("hp_bar_fill");
        i.size = {shape.size * 0.8f, 0.12f};
        i.pivot = {0, 0.5f};  // shrinks towards its left end
        i.color = pk::Color::rgb(0xFF5A36);
    });

    if (type == TYPE_MIDBOSS || type == TYPE_FINALBOSS) root.add<BossMonster>();
    // The pointers lead to objects and components of this same tree, which is why the children are
    // built first.
    Monster& monster = root.add<Monster>([&](Monster& m) {
        m._Type = type;
        m.BodyObj = &body;
        m.Freaze = &freeze;
        m.FreezeAni = &freeze_ani;
        m.Hp_Bar = &bar;
    });
    // Looks only: the fade-in from under the top bar and the frost tint.
    pk::TintGroup& whole = root.add<pk::TintGroup>();
    // On Body rather than the root, so the shadow, freeze overlay and hit-point bar, being Body's
    // siblings, lie outside this group.
    pk::TintGroup& body_tint = body.add<pk::TintGroup>();
    root.add<MonsterLook>([&](MonsterLook& l) {
        l.owner = &monster;
        l.whole = &whole;
        l.body = &body_tint;
        l.freeze_ani = &freeze_ani;
        // With its centre at this height the body's lower edge just touches the top bar's lower
        // edge. One body height further down its upper edge has cleared the bar too, hence
        // reveal_length equals the size.
        l.reveal_top = k_top_bar_bottom * pk::k_canvas_to_world + shape.size * 0.5f;
        l.reveal_length = shape.size;
    });
    return root;
}

// World 2, kind 0 gives "mon_snow_normal_", to which the callers append "walk0", "walk1" or "att".
// The kind is not range-checked and must be 0 to 6.
std::string prefix(int world, int kind) { return "mon_" + std::string(world_look(world).key) + "_" + k_kind_keys[kind] + "_"; }

}  // namespace

// Worlds count from 1; any number outside 1 to 4 gets the forest look. The table is static, so the
// returned reference stays valid.
const WorldLook& world_look(int world) {
    static const WorldLook looks[4] = {
        {"forest", "bg_forest", pk::Color::rgb(0x3D6B3A), pk::Color::rgb(0x1F3B2A)},
        {"snow", "bg_snow", pk::Color::rgb(0xDCEBFA), pk::Color::rgb(0x2B3C55)},
        {"volcano", "bg_volcano", pk::Color::rgb(0x7A2E1A), pk::Color::rgb(0x2A1410)},
        {"fallen", "bg_fallen", pk::Color::rgb(0x4B3B5C), pk::Color::rgb(0x1C1A24)},
    };
    return looks[(world < 1 || world > 4) ? 0 : world - 1];
}

// World 1 and any unknown world share the default pair, matching world_look's fallback to the
// forest. The strings are the event names that add_body_states puts into the skill clips.
BossSkills boss_skills(int world) {
    // World 1 only ever plays skill_1; the later bosses mix row locks, re-rolls and bar slices.
    switch (world) {
        case 2: return {"Skill_LockOneLine", "Skill_ChangeAllBoard"};
        case 3: return {"Skill_Decrease_Dice", "Skill_Slice_Bar"};
        case 4: return {"Skill_ChangeAllBoard", "Skill_Slice_Bar"};
        default: return {"Skill_LockOneDice", "Skill_Decrease_Dice"};
    }
}

// Builds nothing yet: it returns a function that makes one inactive monster per call. World and
// kind are captured by value, so the template can outlive this call. Kind 3 in world 1, for
// example, yields "Monster_bomb" with "mon_forest_bomb_" sprites and BombMonsterAtt as its attack
// event.
MonsterTemplate monster_template(int world, int kind) {
    return [world, kind](pk::Runtime& rt, pk::Object* parent) -> pk::Object& {
        BodyShape shape{prefix(world, kind), k_kind_size[kind], kind == 3};
        return build_monster(rt, parent, std::string("Monster_") + k_kind_keys[kind], shape, MONSTER_TYPE(kind + 1), false);
    };
}

MonsterTemplate boss_template(int world, bool final_boss) {
    return [world, final_boss](pk::Runtime& rt, pk::Object* parent) -> pk::Object& {
        const int kind = final_boss ? 6 : 5;
        // The mid boss gets the same skill pair as the final boss of its world; the two differ in
        // size, sprites, name and type.
        const BossSkills skills = boss_skills(world);
        BodyShape shape{prefix(world, kind), k_kind_size[kind], false, skills.skill_1, skills.skill_2, k_boss_att_cycle};
        return build_monster(rt, parent, final_boss ? "Final_Boss" : "Mid_Boss", shape,
                             final_boss ? TYPE_FINALBOSS : TYPE_MIDBOSS, false);
    };
}

// Unlike the templates, this builds at once and leaves the monster active, already standing at its
// place.
pk::Object& build_bonus_monster(pk::Runtime& rt, pk::Object& parent) {
    BodyShape shape{"mon_bonus_", 3.0f};
    pk::Object& o = build_monster(rt, &parent, "Bonus_Monster", shape, TYPE_BONUS, true);
    o.local_position = {0, 5, 0};
    if (auto* m = o.get<Monster>()) {
        // Every aimed shot books expected damage on it: enough for any 30 s bonus stage.
        m->_ExpectHp = m->_Hp = m->_TotalHP = 1e12f;
        // It is placed straight on the field instead of walking in, so the flag is set by hand.
        m->_InScreen = true;
    }
    return o;
}

// Built in place like the bonus target but left inactive, so something else has to switch it on.
// Expected, current and total hit points start equal, as a full bar needs.
pk::Object& build_tutorial_monster(pk::Runtime& rt, pk::Object& parent) {
    BodyShape shape{"mon_tutorial_", 1.3f};
    pk::Object& o = build_monster(rt, &parent, "Tutorial_Monster", shape, TYPE_TUTORIAL, false);
    o.local_position = {0, 4, 0};
    if (auto* m = o.get<Monster>()) {
        m->_ExpectHp = m->_Hp = m->_TotalHP = 1e9f;
        m->_InScreen = true;
    }
    return o;
}

}  // namespace scenes::battle
