#pragma once
// A headless battle field for the attacks: the real dispatcher, effect pools, skills and HUD,
// with small stand-ins for the battle around them (monsters, target choice, damage numbers).
#include <memory>
#include <string>
#include <vector>

#include "attacks/attack_hooks.h"
#include "attacks/effect_ctr.h"
#include "attacks/element_values.h"
#include "attacks/ice_age.h"
#include "attacks/meteo_contorl.h"
#include "attacks/skill_ctr.h"
#include "attacks/ui_ingame.h"
#include "audio/sound_managers.h"
#include "data/data_manager.h"
#include "data/data_saver.h"
#include "platform/animator.h"
#include "platform/runtime.h"
#include "platform/triggers.h"
#include "platform/ui.h"
#include "scenes/attack_scene.h"
#include "scenes/game_record.h"
#include "support/sound_plays.h"

// A monster that records what was done to it.
class FakeMonster : public MonsterHooks {
public:
    float hp = 1000;
    // Damage already promised by shots on their way. It falls before hp does, and FindTarget reads
    // it so that later shots leave a doomed monster alone.
    float expect_hp = 1000;
    bool dead = false;
    int index = 0;
    std::vector<float> hits;  // every Damage, in order
    std::vector<int> states;
    float poison = 0;

    void ExpectDamage(float d) override {
        if (!dead) expect_hp -= d;
    }
    void Damage(float d) override {
        if (dead) return;
        hits.push_back(d);
        hp -= d;
        if (hp <= 0) dead = true;
    }
    void PoisonDamage(float p) override { poison = p; }
    void SetMonsterState(int s) override { states.push_back(s); }
    bool is_dead() const override { return dead; }
    int pool_index() const override { return index; }
    pk::Object* body_object() override { return &object(); }
    float total() const {
        float t = 0;
        for (float h : hits) t += h;
        return t;
    }
};

struct Pop {
    float value;
    int kind;
};

// The battle controller and spawner as the attacks see them.
class FakeBattle : public AttackHooks {
public:
    std::vector<FakeMonster*> monsters;
    std::vector<Pop> pops;
    std::vector<std::pair<int, float>> chains;
    std::vector<float> freezes;
    bool started = true;
    Skill_Ctr* shots = nullptr;
    UI_Ingame* hud = nullptr;
    Meteo_Contorl* meteor = nullptr;

    // The spawner's rule: nearest the wizard (smallest y) among the living with expected hit points.
    int FindTarget(float) override {
        int best = -1;
        for (size_t i = 0; i < monsters.size(); ++i) {
            FakeMonster* m = monsters[i];
            if (m->dead || m->expect_hp <= 0 || !m->object().active_in_hierarchy()) continue;
            if (best < 0 || m->object().world_position().y < monsters[size_t(best)]->object().world_position().y)
                best = int(i);
        }
        return best;
    }
    MonsterHooks* monster(int i) override {
        return i >= 0 && i < int(monsters.size()) ? monsters[size_t(i)] : nullptr;
    }
    std::optional<pk::Vec3> zone_point(int k) override { return pk::Vec3{float(k) - 4, 12, 0}; }
    void SetDamage(float value, pk::Vec3, int kind) override { pops.push_back({value, kind}); }
    void ChainLightning_On(int idx, float damage) override { chains.emplace_back(idx, damage); }
    void FreezeMonsterDamage(float value) override { freezes.push_back(value); }
    void StartMeteoSkill() override {
        if (meteor) meteor->StartMagicCircle();
    }
    bool game_started() const override { return started; }
    // Stand-ins that do nothing: these tests start Ice Age on its own controller, stand no
    // tutorial monster on the field and have no wizard.
    void StartIceAgeSkill() override {}
    MonsterHooks* tutorial_monster() override { return nullptr; }
    void play_wizard_state(std::string_view) override {}
    void End_Effect() override {}
    // The battle controller's purchase, as far as the HUD relies on it.
    void InPassive_LevelUp(int idx) override {
        Data_Manager& d = *Data_Manager::_Inst;
        if (idx >= 0 && idx < k_upgrade_elements && d.InGameMoney >= *upgrade_price(d, idx)) {
            int price = *upgrade_price(d, idx);
            *upgrade_level(d, idx) += 1;
            d.SetInGameMoney(-price);
            if (shots) shots->SetIngamePassive(idx);
        }
        SetInPassivePrice(d);
        if (hud) hud->CheckPrice();
    }
};

struct AttackFixture {
    pk::Runtime rt;
    Data_Manager* data = nullptr;
    FakeBattle* battle = nullptr;
    pk::Object* field = nullptr;
    AttackScene scene;

    explicit AttackFixture(bool with_hud = false) {
        scenes::reset_run_flags();
        pk::Object& d = rt.create("Data_Manager", nullptr, false);  // never woken: no tables, no loads
        data = &d.add<Data_Manager>();
        data->bind(rt.prefs(), rt.clock());
        data->Tutorial_Use = true;
        SetInPassivePrice(*data);
        Data_Manager::_Inst = data;
        ensure_sound_managers(rt);
        battle = &rt.create("Ingame_Manager").add<FakeBattle>();
        field = &rt.create("Field");
        scene = build_attacks(rt, *field, battle->handle_as<AttackHooks>());
        battle->shots = scene.shots;
        battle->meteor = scene.meteor;
        if (with_hud) {
            pk::Object& canvas = pk::make_canvas(rt, "Canvas", 100);
            battle->hud = &build_battle_hud(rt, canvas, battle->handle_as<AttackHooks>(), scene.effects);
        }
        rt.wake_pending();
        rt.step();  // first frame: the pools are made
    }
    ~AttackFixture() { Data_Manager::_Inst = nullptr; }

    int plays(std::string_view cue) { return pk_test::cue_plays(rt, cue); }

    FakeMonster& add_monster(pk::Vec3 at, float hp = 1000, float radius = 0.5f) {
        pk::Object& o = rt.create("Monster_" + std::to_string(battle->monsters.size()), field);
        o.tag = "Monster";
        o.set_world_position(at);
        o.add<pk::TriggerArea>([&](pk::TriggerArea& t) { t.radius = radius; });
        FakeMonster& m = o.add<FakeMonster>();
        m.hp = m.expect_hp = hp;
        // The index is the monster's place in the battle's list, so FindTarget's result,
        // monster(i) and pool_index() agree. It is taken before the push_back below for that
        // reason.
        m.index = int(battle->monsters.size());
        battle->monsters.push_back(&m);
        rt.wake_pending();
        return m;
    }

    void script(std::initializer_list<double> values) {
        rt.set_random(std::make_unique<pk::ScriptedRandom>(values));
    }

    template <class T>
    static int in_use(const std::vector<T*>& pool, int level = 0) {
        int n = 0;
        // Level 0 counts entries of every level. Any other value counts only entries made for that
        // level.
        for (T* p : pool) n += p->_Use && (level == 0 || p->Level == level);
        return n;
    }
};
