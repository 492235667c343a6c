/*
 * Carries a pooled monster through one life: stats, walk down the board, attack at the dead line,
 * damage, death and removal. SetMonsterStat has to come before Monster_UseStart, because it lifts
 * the dead state that would otherwise refuse the walk. From then on update, the trigger handlers,
 * damage and named delayed calls steer it through SetMonsterState. Body animation events come back
 * through MonsterAnimation, and SpriteFade ends a death by calling InactivosMonster, which clears
 * the leftovers of that life and may queue the win.
 */
#include "battle/monster.h"

#include <algorithm>

#include "attacks/effect_ctr.h"
#include "audio/sound_managers.h"
#include "battle/damage_pop.h"
#include "battle/ingame_manager.h"
#include "battle/monster_ctr.h"
#include "battle/wizard_player.h"
#include "data/data_manager.h"
#include "platform/animator.h"
#include "platform/object.h"
#include "platform/runtime.h"
#include "platform/triggers.h"
#include "platform/ui.h"

namespace {

constexpr pk::Color k_white{1, 1, 1, 1};
constexpr pk::Color k_red{1, 0.25f, 0.25f, 1};
constexpr float k_flash_seconds = 0.3f;
constexpr float k_continue_knockback_y = 5;
// Fractions of _TotalHP. The index is shared with UseSkill and with the rows of final_boss_skill,
// and the falling order makes the lowest threshold crossed the last one handled.
constexpr std::array<float, 4> k_skill_thresholds = {0.8f, 0.6f, 0.4f, 0.2f};

struct BossStats {
    float speed, hp, att;
};
// By world 1..4.
constexpr std::array<BossStats, 4> k_mid_boss = {{{0.25f, 20000, 10}, {0.25f, 35000, 10}, {0.25f, 55000, 10}, {0.3f, 150000, 20}}};
// These are values before _AddHp and hard mode: with no _AddHp, the world 3 boss has 330000 hit
// points and attack 30, or 2970000 and 60 in hard mode.
constexpr std::array<BossStats, 4> k_final_boss = {{{0.25f, 150000, 30}, {0.25f, 210000, 30}, {0.25f, 330000, 30}, {0.25f, 660000, 30}}};

bool is_stunned(MONSTER_STATE s) { return s == State_Stun || s == State_Freeze; }

}  // namespace

Monster::Monster() {
    listen_for_tags({"StartLine", "DeadLine"});
    // The strings are the names that invoke, cancel_invoke and the MonsterAnimation relays use, so
    // a rename must be made in those places too.
    op("AttPlayer", [this] { AttPlayer(); });
    op("BombMonsterAtt", [this] { BombMonsterAtt(); });
    op("ReturnMove", [this] { ReturnMove(); });
    op("Monster_Stun_Complete", [this] { Monster_Stun_Complete(); });
    op("ReturnColor", [this] { ReturnColor(); });
    op("ArriveSkill", [this] { ArriveSkill(); });
    op("Win_Game", [this] { Win_Game(); });
    op("InactivosMonster", [this] { InactivosMonster(); });
    op("Skill_ChangeAllBoard", [this] { Skill_ChangeAllBoard(); });
    op("Skill_LockOneDice", [this] { Skill_LockOneDice(); });
    op("Skill_LockOneLine", [this] { Skill_LockOneLine(); });
    op("Skill_Decrease_Dice", [this] { Skill_Decrease_Dice(); });
    op("Skill_Slice_Bar", [this] { Skill_Slice_Bar(); });
    op("BonusIdle", [this] { play_body("walk"); });
}

void Monster::awake() {
    if (BodyObj) {
        m_body = BodyObj->get<pk::Animator>();
        m_body_image = BodyObj->get<pk::Image>();
    }
    if (_Type == TYPE_BONUS) return;  // keeps its scene values
    _BaseHp = 15;
    _PoisonCnt = 5;
    _Att = 1;
    _StartSpeed = 1.5f;
    _Poison = false;
    UseSkill.fill(false);
    show_freeze(false);
    if (Hp_Bar) Hp_Bar->local_scale = {1, 1, 1};
}

void Monster::start() {
    find_player();
}

// Looked up again before attacks because _Player stays null if Battle had no controller or wizard
// at start. Once found, it is kept.
void Monster::find_player() {
    if (Ingame_Manager* m = Battle.get(); m && !_Player) _Player = m->WizardPlayer;
}

// ---- spawn

MONSTER_STATE Monster::final_boss_skill(int world, int threshold) {
    // Rows: 80 %, 60 %, 40 %, 20 %; columns: worlds 1..4.
    static constexpr MONSTER_STATE table[4][4] = {
        {State_Skill_1, State_Skill_1, State_Skill_1, State_Skill_1},
        {State_Skill_1, State_Skill_2, State_Skill_2, State_Skill_1},
        {State_Skill_1, State_Skill_1, State_Skill_1, State_Skill_2},
        {State_Skill_1, State_Skill_2, State_Skill_2, State_Skill_2},
    };
    if (threshold < 0 || threshold > 3) return State_Skill_1;
    // World 2 at the 60 % threshold reads table[1][1], State_Skill_2. Worlds outside 1..4 use the
    // nearest column.
    return table[threshold][std::clamp(world, 1, 4) - 1];
}

void Monster::SetMonsterStat(int world) {
    m_world = world;
    const Data_Manager* data = Data_Manager::_Inst;
    if (is_regular(_Type)) {
        // Levels count from 1 while the lookup counts from 0, so _Level 1 asks for entry 0.
        if (data) data->GetMonsterData(stat_kind(_Type), _Level - 1, *this, world);
    } else if (_Type == TYPE_MIDBOSS || _Type == TYPE_FINALBOSS) {
        const BossStats& b = (_Type == TYPE_MIDBOSS ? k_mid_boss : k_final_boss)[size_t(std::clamp(world, 1, 4) - 1)];
        _Speed = b.speed;
        _BaseHp = b.hp;
        _Att = b.att;
    }
    _Hp = _BaseHp + _AddHp;
    // Applied after _AddHp, so the added hit points are multiplied too: 20000 + 1000 becomes
    // 189000.
    if (data && data->HardMode) {
        _Hp *= 9;
        _Att *= 2;
    }
    _ExpectHp = _TotalHP = _Hp;
    refresh_hp_bar();
    _Death = _InScreen = _Use = false;
    // A fade left running would keep painting the new life black and then remove it.
    if (auto* fade = BodyObj ? BodyObj->get<SpriteFade>() : nullptr) fade->StopFade();
    set_body_color(k_white);
    // Assigned directly because SetMonsterState refuses every change out of State_Dead.
    _State = State_None;
}

// Expects SetMonsterStat to have run for this life. It does not activate the object, which
// InactivosMonster leaves inactive.
void Monster::Monster_UseStart(pk::Vec3 pos) {
    _Use = true;
    ++s_use_starts;
    SetMonsterState(State_Move);
    object().set_world_position(pos);
}

// ---- movement and triggers

void Monster::update() {
    // Walking happens in State_Move alone, so a hit, stun, skill or attack halts the monster
    // simply by changing the state.
    if (_Type == TYPE_BONUS || _Type == TYPE_TUTORIAL || _State != State_Move) return;
    if (_Hp <= 0) {
        die();
        return;
    }
    // The approach uses _StartSpeed until StartLine is touched; a mid boss in world 1 then drops
    // from 1.5 to 0.25 units per second.
    object().local_position.y -= dt() * (_InScreen ? _Speed : _StartSpeed);
}

void Monster::on_trigger_enter(pk::TriggerArea& other) {
    if (other.object().tag == "StartLine") _InScreen = true;
    on_trigger_stay(other);
}

// Sets _Arrival again after knock, ReturnMove or Monster_Stun_Complete has cleared it, so a
// monster still on the line resumes its attack.
void Monster::on_trigger_stay(pk::TriggerArea& other) {
    if (other.object().tag != "DeadLine") return;
    _Arrival = true;
    SetMonsterState(State_Att);
}

void Monster::on_trigger_exit(pk::TriggerArea& other) {
    if (other.object().tag == "DeadLine") _Arrival = false;
}

// ---- the state machine

void Monster::SetMonsterState(MONSTER_STATE state) {
    if (_Type == TYPE_BONUS || _Type == TYPE_TUTORIAL) return;
    if (_State == State_Dead) return;  // until the next SetMonsterStat
    // The final boss can still be frozen, and the continue still pushes it back.
    if (_Type == TYPE_FINALBOSS && (state == State_Stun || state == State_Hit || state == State_KnockBack)) return;
    if (state == State_Countinue_KnockBack) {
        _State = state;
        if (_Death) return;
        play_body("hit");
        _Arrival = false;
        pk::Vec3 p = object().world_position();
        // Moves to a fixed height, whatever the distance, keeping x and z. Walking resumes about 2
        // seconds after the start: 1 until Monster_Stun_Complete and 1 more until ReturnMove.
        rt().tweens().move_to(object(), {p.x, k_continue_knockback_y, p.z}, 0.5f, pk::Ease::OutCubic);
        invoke("Monster_Stun_Complete", 1);
        return;
    }
    // Otherwise the hit's ReturnMove, due after 0.2 seconds, would cut the stun short.
    if (state == State_Hit && is_stunned(_State)) return;

    _State = state;
    // State_Dead must pass this check because die() sets _Death before asking for it.
    if (_Death && state != State_Skill_1 && state != State_Skill_2 && state != State_Dead) return;
    switch (state) {
        case State_Move:
            play_body("walk");
            show_freeze(false);
            break;
        case State_Att:
            play_body("att");
            show_freeze(false);
            break;
        case State_Stun:
        case State_Freeze: {
            show_freeze(true);
            if (FreezeAni) FreezeAni->play_from_start("freeze");
            play_body("hit");
            // The newest stun counts in full instead of ending when an earlier one would have.
            cancel_invoke("Monster_Stun_Complete");
            float stun = Data_Manager::_Inst ? Data_Manager::_Inst->Stun_Time : 1.f;
            if (state == State_Freeze) {
                // A ReturnMove still pending from a hit would end the freeze early. With a
                // Stun_Time of 1, a freeze holds for 2 seconds, plus 1 for the break animation.
                cancel_invoke("ReturnMove");
                stun *= 2;
            }
            invoke("Monster_Stun_Complete", stun);
            break;
        }
        case State_Hit:
            play_body("hit");
            knock({0, 0.2f, 0}, 0.2f);
            invoke("ReturnMove", 0.2f);
            break;
        case State_KnockBack:
            play_body("hit");
            knock({0, 1, 0}, 0.5f);
            invoke("Monster_Stun_Complete", 1);
            break;
        case State_Skill_1:
        case State_Skill_2:
            // A pending return to walking would interrupt the skill animation.
            cancel_invoke("ReturnMove");
            if (m_body) m_body->play_from_start(state == State_Skill_1 ? "skill_1" : "skill_2");
            break;
        case State_Dead:
            // Stops a knock still in progress from sliding the dying body.
            rt().tweens().stop_all(object());
            show_freeze(false);
            cancel_invoke("ReturnMove");
            _Death = true;
            _Hp = 0;
            play_body("die");
            EffectSound_1_Manager::cue(Effect1Cue::Sound_Monster_Die);
            // Reached once per life, since State_Dead refuses re-entry. A bonus of 5 gives 30.
            if (Data_Manager* d = Data_Manager::_Inst) d->SetInGameMoney(int(d->Ability_8_KillBonus) + 25);
            break;
        default:
            break;
    }
}

void Monster::Monster_Stun_Complete() {
    // A knock-back that starts on the dead line is replaced by the line's State_Att while the
    // push is still moving the monster off it; off the line that attack would last for ever,
    // so it returns to walking like the knock-back it replaced.
    const bool attacking_off_line = _State == State_Att && !_Arrival;
    // Cleared only after attacking_off_line has read it.
    _Arrival = false;
    if (_Hp <= 0) {
        die();
        return;
    }
    // If the state has moved on to something else during the wait, this late call changes nothing
    // more.
    if (is_stunned(_State) || _State == State_KnockBack || _State == State_Countinue_KnockBack || attacking_off_line) {
        if (FreezeAni) FreezeAni->play_from_start("break");
        invoke("ReturnMove", 1);
    }
}

void Monster::ReturnMove() {
    _Arrival = false;
    if (_Hp <= 0)
        die();
    else
        SetMonsterState(State_Move);
}

void Monster::ArriveSkill() {
    if (_Hp <= 0) die();
}

// Calling it again on a dead monster has no further effect. A tutorial monster only gets the
// _Death flag, because SetMonsterState ignores its type.
void Monster::die() {
    _Death = true;
    SetMonsterState(State_Dead);
}

// ---- damage

void Monster::ExpectDamage(float damage) {
    // Damage leaves this tally alone, so a damage source has to report its amount here as well, as
    // Poison_Tick does.
    if (!_Death) _ExpectHp -= damage;
}

void Monster::Damage(float damage) {
    if (_Death) return;
    // The bonus monster has no hit points to lose: damage adds to the controller's TimeAtt_Damage,
    // and each hit restarts the 0.2 second return to the walk animation.
    if (_Type == TYPE_BONUS) {
        if (m_body) m_body->play_from_start("hit");
        cancel_invoke("BonusIdle");
        invoke("BonusIdle", 0.2f);
        if (Ingame_Manager* m = Battle.get()) {
            m->TimeAtt_Damage += damage;
            if (m->Effect_Ctr) m->Effect_Ctr->CoinEffectPlay();
        }
        return;
    }
    _Hp -= damage;
    // Runs before the death check, so on a fatal hit State_Dead replaces whatever skill state was
    // set here.
    if (_Type == TYPE_FINALBOSS) check_boss_skills();
    refresh_hp_bar();
    flash_red();
    if (_Hp <= 0) die();
}

void Monster::DamageAndStun(float) {
    if (_Death) return;
    if (_Type == TYPE_BONUS) {
        if (m_body) m_body->play_from_start("hit");
        return;
    }
    SetMonsterState(State_Freeze);
    refresh_hp_bar();
    flash_red();
    if (_Hp <= 0) die();
}

void Monster::PoisonDamage(float poison) {
    _PoisonCnt = 5;
    _PoisonDamage = poison;
    if (!_Death) start_sequence(Poison_Tick());
}

pk::Seq Monster::Poison_Tick() {
    // Read once, so the halving and the later doubling match even if the rune setting changes in
    // between: 0.25 becomes 0.125, then 0.25 again.
    const bool slows = Data_Manager::_Inst && Data_Manager::_Inst->Special_PoisonRune;
    if (slows) _Speed *= 0.5f;
    _Poison = true;
    // The first tick lands at once and the others 1 second apart, so one dose of 10 deals 50 over
    // 4 seconds.
    while (_PoisonCnt > 0) {
        _PoisonCnt -= 1;
        Damage(_PoisonDamage);
        const pk::Vec3 at = object().world_position();
        DamagePop_Ctr::Show(_PoisonDamage, at + rt().random().inside_unit_sphere() + pk::Vec3{0, 1, 0}, 0);
        ExpectDamage(_PoisonDamage);
        ArriveSkill();
        if (Ingame_Manager* m = Battle.get(); m && m->Effect_Ctr) m->Effect_Ctr->IntoxicationEffectPlay(at);
        co_await pk::wait_seconds(1);
    }
    _PoisonCnt = 5;
    _Poison = false;
    if (slows) _Speed *= 2;
}

void Monster::check_boss_skills() {
    // Thresholds passed meanwhile stay unmarked and are picked up by a later hit.
    if (_State == State_Freeze || _State == State_Skill_1 || _State == State_Skill_2) return;
    for (int i = 0; i < 4; ++i) {
        if (UseSkill[size_t(i)] || _Hp > _TotalHP * k_skill_thresholds[size_t(i)]) continue;
        UseSkill[size_t(i)] = true;
        // In world 2 with 210000 hit points, a hit from 170000 to 120000 passes 168000 and 126000:
        // State_Skill_1 is set, then replaced by State_Skill_2.
        SetMonsterState(final_boss_skill(m_world, i));
    }
}

// ---- attacks on the wizard

void Monster::AttPlayer() {
    find_player();
    // Both checks are needed: leaving the line clears _Arrival but keeps State_Att, and an
    // animation event can still arrive then.
    if (_Arrival && _State == State_Att && _Player) _Player->GetDamage(_Att);
}

void Monster::BombMonsterAtt() {
    find_player();
    if (_Player) _Player->GetDamage(_Att);
    // Removes the monster without State_Dead, so there is no kill money and no fade.
    InactivosMonster();
}

// ---- removal and reset

void Monster::InactivosMonster() {
    if (_Type == TYPE_BONUS || _Type == TYPE_TUTORIAL) return;
    Data_Manager* data = Data_Manager::_Inst;
    Ingame_Manager* battle = Battle.get();
    const int r = rt().random().range(1, 101);
    // A roll of 1 drops a diamond; with RunePage_2_Complate a 2 does as well.
    if (r < (data && data->RunePage_2_Complate ? 3 : 2)) {
        if (data) data->WaveGetDia += 1;
        if (battle && battle->Effect_Ctr) battle->Effect_Ctr->Play_DiaEffect(object().world_position());
    }
    _Hp = 0;
    _ExpectHp = 0;
    // Must happen once per life, or the wave count would drift.
    if (data) data->TotalWaveCount -= 1;
    // A pooled monster must not carry a move or a timed return into its next life.
    rt().tweens().stop_all(object());
    cancel_invoke();
    if (auto* fade = BodyObj ? BodyObj->get<SpriteFade>() : nullptr) fade->StopFade();
    object().local_scale = {1, 1, 1};
    _Use = false;
    play_body("hit");
    // Keeps a pooled monster from taking damage until SetMonsterStat clears the flag.
    _Death = true;
    object().set_active(false);
    ::Monster_Ctr* spawner = battle ? battle->Monster_Ctr : nullptr;
    // Has to follow cancel_invoke() above, which would drop it, and relies on delayed calls still
    // running on an inactive object.
    if (spawner && spawner->LastWave && spawner->CheckMonsterLive()) invoke("Win_Game", 3);
}

void Monster::Win_Game() {
    // The win pop-up holds time while it is open.
    if (Ingame_Manager* m = Battle.get()) m->Win_Pop_On();
}

void Monster::Initalize() {
    if (_Type == TYPE_BONUS) return;
    _InScreen = _Use = _Poison = false;
    _Att = 100;
    _PoisonCnt = 5;
    _State = State_None;
    if (Hp_Bar) Hp_Bar->local_scale.x = 0;
    // SetMonsterStat does not clear these marks, so a reused final boss depends on this call to
    // have its skills again.
    UseSkill.fill(false);
}

// ---- skills: forwarded to the battle controller

void Monster::Skill_ChangeAllBoard() {
    if (Ingame_Manager* m = Battle.get()) m->ChangeAllBorad();
}
void Monster::Skill_LockOneDice() {
    if (Ingame_Manager* m = Battle.get()) m->Skill_LockOneDice();
}
void Monster::Skill_LockOneLine() {
    if (Ingame_Manager* m = Battle.get()) m->Skill_LockOneLine();
}
void Monster::Skill_Decrease_Dice() {
    if (Ingame_Manager* m = Battle.get()) m->Skill_DecreaseDice();
}
void Monster::Skill_Slice_Bar() {
    if (Ingame_Manager* m = Battle.get()) m->SliceBar();
}

// ---- looks

void Monster::refresh_hp_bar() {
    // Overkill is held at 0, and a zero total gives an empty bar instead of a division by zero.
    if (Hp_Bar) Hp_Bar->local_scale.x = std::max(0.f, _TotalHP > 0 ? _Hp / _TotalHP : 0.f);
}

void Monster::flash_red() {
    set_body_color(k_red);
    cancel_invoke("ReturnColor");  // a newer hit restarts the flash
    invoke("ReturnColor", k_flash_seconds);
}

void Monster::ReturnColor() {
    // After death the colour belongs to the fade, and a late white would undo the silhouette.
    if (!_Death) set_body_color(k_white);
}

void Monster::set_body_color(pk::Color c) {
    if (m_body_image) m_body_image->color = c;
}

void Monster::play_body(const char* state) {
    if (m_body) m_body->play(state);
}

void Monster::show_freeze(bool on) {
    if (Freaze) Freaze->set_active(on);
}

void Monster::knock(pk::Vec3 offset, float duration) {
    // An attack event during the push then does no damage unless the line sets the flag again.
    _Arrival = false;
    rt().tweens().move_by(object(), offset, duration, pk::Ease::OutCubic);
}

// ---- companions

MonsterAnimation::MonsterAnimation() {
    auto relay = [this](const char* from, const char* to) {
        // The lambda keeps the pointer, not a copy of the text, so relay must be given strings
        // that outlive it, such as literals.
        op(from, [this, to] {
            if (m_monster) m_monster->call(to);
        });
    };
    relay("AttTiming", "AttPlayer");
    relay("BombMonsterAtt", "BombMonsterAtt");
    relay("ReturnMove", "ReturnMove");
    for (const char* skill : {"Skill_ChangeAllBoard", "Skill_LockOneDice", "Skill_LockOneLine", "Skill_Decrease_Dice",
                              "Skill_Slice_Bar"})
        relay(skill, skill);
}

void MonsterAnimation::awake() {
    if (object().parent()) m_monster = object().parent()->get<Monster>();
}

SpriteFade::SpriteFade() {
    op("StartFadeOut", [this] { StartFadeOut(); });
}

void SpriteFade::awake() {
    if (object().parent()) m_monster = object().parent()->get<Monster>();
    m_image = object().get<pk::Image>();
}

void SpriteFade::StartFadeOut() {
    Alpha = 1;
    m_fading = true;
}

void SpriteFade::fixed_update() {
    if (!m_fading) return;
    if (Alpha <= 0) {
        // Cleared before the removal so that the next step cannot remove the monster a second
        // time.
        m_fading = false;
        if (m_monster) m_monster->InactivosMonster();
        return;
    }
    // Full fade takes about 1 second of scaled time; removal follows on the step after Alpha
    // reaches 0.
    Alpha -= dt();
    if (m_image) m_image->color = {0, 0, 0, std::max(0.f, Alpha)};
}
