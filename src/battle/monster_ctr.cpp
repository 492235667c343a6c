/*
 * Keeps a fixed pool of monsters for one battle and feeds them into the field wave by wave.
 * CreateWorldMonster fills the pool, then StartWave turns the loaded row into either one boss or a
 * CreateMonster sequence, which draws kinds, wakes free pool entries and raises the battle's
 * CheckTimer when few are left to spawn. Attacks ask the same list for targets, and list positions
 * serve as monster indices throughout. Wave progress is shared with Data_Manager through its
 * per-slot arrays, so a slot number means the same in both. Initalize stops the running sequences
 * before it resets monsters and counters.
 */
#include "battle/monster_ctr.h"

#include <algorithm>
#include <string>

#include "attacks/effect_ctr.h"
#include "audio/sound_managers.h"
#include "battle/damage_pop.h"
#include "battle/ingame_manager.h"
#include "battle/monster.h"
#include "battle/wizard_player.h"
#include "data/data_manager.h"
#include "data/data_saver.h"
#include "platform/object.h"
#include "platform/runtime.h"
#include "platform/ui.h"

namespace {

constexpr int k_boss_zone = 4;
// The random draw covers index 4 too, so regular monsters can also appear at the boss point.
constexpr int k_zone_count = 9;
constexpr int k_countdown_remaining = 5;  // the next-wave countdown starts at this many left to spawn
constexpr float k_target_max_y = 100;
constexpr float k_chain_max_distance = 100;

}  // namespace

Monster_Ctr::Monster_Ctr() {
    // The delayed call in StartWave and its cancel in Initalize find this operation by its string,
    // so the name must stay the same in all three places.
    op("BossCreate", [this] { BossCreate(); });
    op("NextBttnOn", [this] { NextBttnOn(); });
    op("NextBttnOff", [this] { NextBttnOff(); });
    op("Initalize", [this] { Initalize(); });
}

void Monster_Ctr::awake() {
    Monster_List.clear();
    Monster_List.reserve(k_final_boss_index + 1);
    m_chain.reserve(8);
    m_spawners.reserve(64);
    clear_slots();
    MidBossCreate = FinalBossCreate = LastWave = false;
    RandCreate_Min = 0.5f;
    RandCreate_Max = 1.5f;
    NextBttnOff();
    // In a bonus stage the target monster is in the list from the start, without waiting for
    // CreateWorldMonster.
    if (DataSaver::BonusStage && Bonus_Monster) {
        if (Monster* bonus = Bonus_Monster->get<Monster>()) {
            bonus->Battle = Battle;
            Monster_List.push_back(bonus);
        }
    }
    // The tutorial monster only receives its battle handle here; it is not put in the list, so
    // FindTarget and the area effects do not reach it through this step.
    if (Monster* tutorial = Tutorial_Monster ? Tutorial_Monster->get<Monster>() : nullptr) tutorial->Battle = Battle;
}

void Monster_Ctr::update() {
    if (BonusTime) NextWaveTime();
}

// ---- the pool

void Monster_Ctr::CreateWorldMonster(int world) {
    (void)world;  // the templates are the screen's own world
    // The old objects are destroyed before their pointers are dropped, because the list is the
    // only thing this method walks to find them.
    for (Monster* m : Monster_List) m->object().destroy();
    Monster_List.clear();
    auto add = [this](const MonsterTemplate& tmpl, int index, MONSTER_TYPE type, const char* name) {
        if (!tmpl) return;
        // Built inactive, so a pooled monster wakes at its first spawn with its fields set.
        pk::Object& o = rt().instantiate(
            [&](pk::Runtime& rt, pk::Object* parent) -> pk::Object& {
                pk::Object& root = tmpl(rt, parent);
                root.set_active(false);
                return root;
            },
            &object());
        if (name) o.name = name;
        o.local_position = {};
        Monster* m = o.get<Monster>();
        if (!m) return;
        m->_Index = index;
        m->_Type = type;
        m->Battle = Battle;
        // Bosses are later fetched by list position, 100 and 101, so position and _Index must
        // agree. That holds only when all 100 regular entries were added before them, in this
        // order.
        Monster_List.push_back(m);
    };
    // Kind k fills one block: k = 2, j = 5 gives index 45 with type 3, TYPE_FAST.
    for (int k = 0; k < 5; ++k)
        for (int j = 0; j < k_per_kind; ++j) add(Pre_Monster[size_t(k)], k_per_kind * k + j, MONSTER_TYPE(k + 1), nullptr);
    add(MidBoss, k_mid_boss_index, TYPE_MIDBOSS, "Mid_Boss");
    add(FinalBoss, k_final_boss_index, TYPE_FINALBOSS, "Final_Boss");
    NextBttnOff();
}

void Monster_Ctr::SetWaveRow(int slot, const WaveRow& row) {
    // A row for a slot outside 0 to 4 is ignored, boss flags included.
    if (slot < 0 || slot >= k_wave_slots) return;
    const size_t i = size_t(slot);
    TotalCount[i] = row.Total;
    NormalCount[i] = row.Normal;
    FastCount[i] = row.Fast;
    SlowCount[i] = row.Slow;
    BombCount[i] = row.Bomb;
    GroupCount[i] = row.Group;
    // The boss flags are single values, not per slot, so each loaded row overwrites those of the
    // row before.
    MidBossCreate = row.MidBoss;
    FinalBossCreate = row.FinalBoss;
}

// Returns the list position of the first free monster of the kind, or -1 if all are busy. Here idx
// is the wave slot whose tally goes up, not a monster index. The entry is not reserved, so the
// caller has to start it before searching again.
int Monster_Ctr::FindUseMonster(int idx, MONSTER_TYPE type) {
    for (size_t i = 0; i < Monster_List.size(); ++i) {
        const Monster* m = Monster_List[i];
        if (m->_Use || m->_Type != type) continue;
        Create_Count[size_t(idx)] += 1;
        return int(i);
    }
    return -1;
}

// ---- waves

bool Monster_Ctr::further_wave() const {
    const Data_Manager* data = Data_Manager::_Inst;
    // Uses the world stored by the last StartWave and answers false when there is no data manager.
    return data && data->CheckWaveLevel(data->Wave_Level - 1, _Wolrd);
}

void Monster_Ctr::StartWave(int world) {
    Data_Manager* data = Data_Manager::_Inst;
    Ingame_Manager* battle = Battle.get();
    if (!data || !data->CheckWaveIdx()) return;
    if (!data->CheckWaveLevel(data->Wave_Level - 1, world)) {
        if (battle) battle->CheckTimer = false;  // every wave of the world has been started
        return;
    }
    if (data->Tutorial_Use) Tutorial_Monster_Off();
    _Wolrd = world;
    if (battle) battle->WaveCount_Text_On();
    data->SetCurrentWaveIdx();
    // The branch below depends on the counts and boss flags that SetWaveRow stores, so the row has
    // to be loaded before they are read.
    data->GetLevelData(data->Wave_Level - 1, world);
    const size_t cur = size_t(data->CurrentWaveIdx);

    if (MidBossCreate || FinalBossCreate) {
        // A boss wave keeps its slot for the rest of the battle: its to-spawn count is never spent.
        const bool final_boss = FinalBossCreate;
        data->WaveCount[cur] = 1;
        CreateCount = 0;
        data->WaveLevel_Up();
        start_boss(final_boss ? k_final_boss_index : k_mid_boss_index, world);
        invoke("BossCreate", 1);
        if (final_boss) {
            FinalBossCreate = false;
            LastWave = true;
        } else {
            MidBossCreate = false;
        }
    } else {
        data->WaveCount[cur] = WaveCount[cur] = TotalCount[cur];
        // Turns the counts into running upper bounds for SetMonsterType. Normal 3, fast 2, slow 4,
        // bomb 1, group 3 become 3, 5, 9, 10, 13. The order matters, since each line adds the
        // bound finished just above it.
        FastCount[cur] += NormalCount[cur];
        SlowCount[cur] += FastCount[cur];
        BombCount[cur] += SlowCount[cur];
        GroupCount[cur] += BombCount[cur];
        Create_Delay[cur] = 0;
        // Adds rather than assigns, because earlier waves may still be spawning and CreateCount
        // covers all of them.
        CreateCount += WaveCount[cur];
        m_spawners.push_back(start_sequence(CreateMonster(int(cur), world)));
        data->WaveLevel_Up();
    }
    if (data->Wave_Level > 2 && battle && battle->WizardPlayer) battle->WizardPlayer->GetHeal(data->Ability_3_GetHp);
}

void Monster_Ctr::start_boss(int index, int world) {
    Monster* boss = monster(index);
    if (!boss) return;
    // A pooled entry was built inactive and first wakes here, so activation precedes the stats and
    // the start position.
    boss->object().set_active(true);
    boss->SetMonsterStat(world);
    // With fewer than five zones the boss starts at the origin.
    boss->Monster_UseStart(Monster_Zone.size() > size_t(k_boss_zone) ? Monster_Zone[k_boss_zone] : pk::Vec3{});
}

// Creates no monster: it runs one second after a boss starts and lets the next-wave timer go,
// provided the world has another wave.
void Monster_Ctr::BossCreate() {
    if (Ingame_Manager* battle = Battle.get(); battle && further_wave()) battle->CheckTimer = true;
}

// Draws one kind by comparing a random number with the running bounds, then lowers that kind's
// bound and every later one. With bounds 3, 5, 9, 10, 13, a draw of 6 is slow and leaves 3, 5, 8,
// 9, 12 with a total of 12. Bounds below the drawn kind stay, as its range lies above them.
void Monster_Ctr::SetMonsterType(int idx) {
    const size_t i = size_t(idx);
    int& T = TotalCount[i];
    int &N = NormalCount[i], &F = FastCount[i], &S = SlowCount[i], &B = BombCount[i], &G = GroupCount[i];
    const int a = rt().random().range(0, T);
    if (a < N) {
        CreateType = TYPE_NORMAL;
        --N, --F, --S, --B, --G, --T;
    } else if (a < F) {
        CreateType = TYPE_FAST;
        --F, --S, --B, --G, --T;
    } else if (a < S) {
        CreateType = TYPE_SLOW;
        --S, --B, --G, --T;
    } else if (a < B) {
        CreateType = TYPE_BOMB;
        --B, --G, --T;
    } else if (a < G) {
        CreateType = TYPE_GROUP;
        // One group draw stands for three monsters, matching the three spawns in CreateMonster.
        G -= 3;
        T -= 3;
    } else {
        --T;  // every threshold spent: the previous kind is drawn again
    }
}

bool Monster_Ctr::spawn(int idx, MONSTER_TYPE type, int level, int world, pk::Vec3 at) {
    Monster* m = monster(FindUseMonster(idx, type));
    if (!m) return false;  // pool exhausted for this kind: retried on the next step
    m->object().set_active(true);
    m->_Level = level;
    m->_CreateIdx = idx;
    m->SetMonsterStat(world);
    m->Monster_UseStart(at);
    // Both counters drop only after a successful start, so a failed search leaves the monster owed
    // and keeps the slot's sequence running.
    if (Data_Manager* data = Data_Manager::_Inst) data->CreateCount[size_t(idx)] -= 1;
    CreateCount -= 1;
    return true;
}

pk::Seq Monster_Ctr::CreateMonster(int idx, int world) {
    const size_t i = size_t(idx);
    // Read once, so monsters of this wave keep its level even after later waves raise Wave_Level.
    const int level = Data_Manager::_Inst ? Data_Manager::_Inst->Wave_Level : 1;
    // The manager is fetched again after each wait, which ends the sequence if it has gone in the
    // meantime.
    while (Data_Manager* data = Data_Manager::_Inst) {
        if (data->CreateCount[i] <= 0) {
            // Gives the wave slot back once nothing is left to spawn in it.
            data->UseWaveLevel[i] = false;
            co_return;
        }
        pk::Random& random = rt().random();
        const int zone_index = random.range(0, k_zone_count);
        const pk::Vec3 zone = size_t(zone_index) < Monster_Zone.size() ? Monster_Zone[size_t(zone_index)] : pk::Vec3{};
        Create_Delay[i] = random.range(RandCreate_Min, RandCreate_Max);
        SetMonsterType(idx);
        if (CreateType == TYPE_GROUP) {
            for (int k = 0; k < 3; ++k) {
                // Scatters the group within one unit of the zone; z is set to zero so the members
                // stay in the zone's plane.
                const pk::Vec3 u = random.inside_unit_sphere();
                spawn(idx, TYPE_GROUP, level, world, zone + pk::Vec3{u.x, u.y, 0});
            }
        } else if (is_regular(CreateType)) {
            spawn(idx, CreateType, level, world, zone);
        }
        Ingame_Manager* battle = Battle.get();
        // CreateCount spans all running waves, so a slow earlier wave can hold the countdown back.
        if (CreateCount <= k_countdown_remaining && data->CheckWaveLevel(data->Wave_Level - 1, world) && battle)
            battle->CheckTimer = true;
        co_await pk::wait_seconds(Create_Delay[i]);
    }
}

// ---- targets

int Monster_Ctr::FindTarget(float) const {
    // Picks the lowest monster on screen, and the earlier list entry on equal height. The damage
    // argument plays no part. Monsters whose expected hit points are spent are passed over even
    // before they die, which spreads the attacks. The result is -1 when nobody qualifies or all
    // stand at y 100 or above.
    int best = -1;
    float best_y = k_target_max_y;
    for (size_t i = 0; i < Monster_List.size(); ++i) {
        const Monster* m = Monster_List[i];
        if (m->_ExpectHp <= 0 || !m->_InScreen || m->_Death) continue;
        const float y = m->object().world_position().y;
        if (y < best_y) {
            best_y = y;
            best = int(i);
        }
    }
    return best;
}

// Builds a list that begins with idx and gains up to loop further monsters, nearest first.
// Distances are measured from the first monster, not from the last link. With others at 2, 5 and
// 120 and loop 3, the ones at 2 and 5 join and the third pass finds nobody.
void Monster_Ctr::ChainlightningTarget(int idx, int loop, float damage) {
    const Monster* first = monster(idx);
    if (!first) return;
    m_chain.clear();
    m_chain.push_back(idx);
    const pk::Vec3 p = first->object().world_position();
    for (int n = 0; n < loop; ++n) {
        int best = -1;
        float best_d = k_chain_max_distance;
        for (size_t i = 0; i < Monster_List.size(); ++i) {
            const Monster* m = Monster_List[i];
            if (!m->object().active_in_hierarchy() || m->_Death || !m->_InScreen) continue;
            if (std::find(m_chain.begin(), m_chain.end(), int(i)) != m_chain.end()) continue;
            const float d = pk::distance2d(p, m->object().world_position());
            if (d < best_d) {
                best_d = d;
                best = int(i);
            }
        }
        if (best >= 0) m_chain.push_back(best);
    }
    if (Ingame_Manager* battle = Battle.get(); battle && battle->Effect_Ctr)
        battle->Effect_Ctr->ChainLightOn(m_chain, damage);
}

// ---- the early-next-wave button

void Monster_Ctr::NextBttnOn() {
    EffectSound_1_Manager::cue(Effect1Cue::Sound_NextTimer);
    if (NextBttn) NextBttn->set_active(true);
    if (NextTimer) NextTimer->fill_amount = 1;
    if (AdditionGold) AdditionGold->text = "+40";
    // From here update runs NextWaveTime each frame, which replaces the text set above with the
    // computed bonus.
    BonusTime = true;
}

// Clears BonusGold along with the timer, so code that pays out the bonus must read it before
// calling this.
void Monster_Ctr::NextBttnOff() {
    BonusTime = false;
    BonusGold = 0;
    Timer = 0;
    if (NextBttn) NextBttn->set_active(false);
    if (NextTimer) NextTimer->fill_amount = 1;
    if (AdditionGold) AdditionGold->text = "+50";
}

void Monster_Ctr::NextWaveTime() {
    const Data_Manager* data = Data_Manager::_Inst;
    const int W = data ? data->Wave_Level : 1;
    const float A = data ? data->Ability_2_NextBonus : 0;
    Timer += dt();
    // The bonus falls once per whole second, while the fill below shrinks smoothly. With W = 3 and
    // A = 20 it starts at 20 + 30 + 80 = 130 and loses 3 + 2 + 8 = 13 a second, leaving 13 in the
    // tenth second.
    BonusGold = int(A) + 10 * W + 80 - int(Timer) * (W + int(A * 0.1f) + 8);
    if (AdditionGold) AdditionGold->text = "+" + std::to_string(BonusGold);
    if (NextTimer) NextTimer->fill_amount = 1 - 0.1f * Timer;
    if (Timer >= 10) NextBttnOff();
}

// ---- all monsters at once

void Monster_Ctr::AllDemageStun(float damage) {
    for (Monster* m : Monster_List) {
        if (!m->_InScreen || m->_Death || !m->object().active_in_hierarchy()) continue;
        m->DamageAndStun(damage);
        const pk::Vec3 at = m->object().world_position() + rt().random().inside_unit_sphere() + pk::Vec3{0, 1, 0};
        DamagePop_Ctr::Show(damage, at, 0);
    }
}

void Monster_Ctr::AllDemage() {
    for (Monster* m : Monster_List)
        if (m->_InScreen && !m->_Death && m->object().active_in_hierarchy()) m->Damage(100);
}

bool Monster_Ctr::CheckMonsterLive() const {
    // True means that no monster is in use, despite the name; an empty list also gives true. A
    // dead monster still counts until its fade has ended and removed it.
    return std::none_of(Monster_List.begin(), Monster_List.end(), [](const Monster* m) { return m->_Use; });
}

void Monster_Ctr::SamllKockBack() {
    // Pushes back only monsters that are attacking; those still walking are left alone.
    for (Monster* m : Monster_List)
        if (m->_Use && m->_State == State_Att) m->SetMonsterState(State_KnockBack);
}

void Monster_Ctr::BigKnockBack() {
    // Goes by height instead of state: whatever is in use below y 5 is pushed.
    for (Monster* m : Monster_List)
        if (m->_Use && m->object().world_position().y < 5) m->SetMonsterState(State_Countinue_KnockBack);
}

void Monster_Ctr::SetMonster() {
    for (Monster* m : Monster_List) {
        m->object().local_position = {};
        m->object().local_scale = {1, 1, 1};
    }
}

void Monster_Ctr::Tutorial_Monster_On() {
    if (Tutorial_Monster) Tutorial_Monster->set_active(true);
}

void Monster_Ctr::Tutorial_Monster_Off() {
    if (Tutorial_Monster) Tutorial_Monster->set_active(false);
}

// ---- reset

void Monster_Ctr::clear_slots() {
    for (auto* a : {&TotalCount, &NormalCount, &FastCount, &SlowCount, &BombCount, &GroupCount, &WaveCount, &Create_Count})
        a->fill(0);
    // Filled apart from the loop because it holds floats, and the pointers in that list must share
    // one type.
    Create_Delay.fill(0);
}

void Monster_Ctr::Initalize() {
    // Sequences stop first so that none can spawn into the pool while it is reset. Finished ones
    // stay in m_spawners until now, so their ids are passed as well.
    for (pk::SeqId id : m_spawners) stop_sequence(id);
    m_spawners.clear();
    // A boss start may still be pending, and its late call could raise CheckTimer after the reset.
    cancel_invoke("BossCreate");
    BonusTime = false;
    for (Monster* m : Monster_List) {
        m->Initalize();
        // The bonus target stays active, since no wave would switch it on again.
        if (m->_Type != TYPE_BONUS) m->object().set_active(false);
    }
    clear_slots();
    CreateCount = 0;
    _Wolrd = 0;
    BonusGold = 0;
    Timer = 0;
    NextBttnOff();
    MidBossCreate = FinalBossCreate = LastWave = false;
}
