/*
 * Builds the 21 slots once, then answers purchases, merges, bar sweeps and boss effects by looking
 * slots up by index and calling the die on each one. Available_List is derived from the slots, so
 * each operation here that fills or resets dice ends by rebuilding it, and a purchase draws from
 * it. Sweeps turn dice into shots through the battle hooks, which may be absent. Boss effects act
 * at once and schedule their release as a delayed call under the operation's name.
 */
#include "board/borad_ctr.h"

#include <algorithm>
#include <string>

#include "audio/sound_managers.h"
#include "board/board.h"
#include "board/shake_object.h"
#include "data/data_manager.h"
#include "platform/animator.h"
#include "platform/object.h"
#include "platform/runtime.h"

Borad_Ctr::Borad_Ctr() {
    // Boss animation events reach the effects by name.
    op("ChangeAllElement", [this] { ChangeAllElement(); });
    // The strings for ShakePanel, UnLockOneLine and UnLockUpDownLine are also the ones passed to
    // invoke and cancel_invoke below, so a rename has to change both places.
    op("RandomLock", [this] { RandomLock(); });
    op("LockOneLine", [this] { LockOneLine(); });
    op("LockUpDownLine", [this] { LockUpDownLine(); });
    op("RandomeDecrease", [this] { RandomeDecrease(); });
    op("UnLockOneLine", [this] { UnLockOneLine(); });
    op("ShakePanel", [this] { ShakePanel(); });
    op("UnLockUpDownLine", [this] { UnLockUpDownLine(); });
}

void Borad_Ctr::start() { create_slots(); }

void Borad_Ctr::create_slots() {
    // Makes repeated calls harmless: start, SetBaseAtt and Tutorial_Create all come through here,
    // and only the first with a template builds slots.
    if (!Borad_List.empty() || !slot_template) return;
    Borad_List.reserve(k_slots);
    for (int i = 0; i < k_slots; ++i) {
        pk::Object& o = slot_template(rt(), &object());
        o.name = "Borad_" + std::to_string(i);
        o.local_scale = {1, 1, 1};
        Board* b = o.get<Board>();
        // A slot without a listed home position falls back to the board's origin.
        b->OriginPos = i < static_cast<int>(BoradTrans_List.size()) ? BoradTrans_List[size_t(i)] : pk::Vec3{};
        o.local_position = b->OriginPos;
        b->Index = i;
        o.set_active(false);
        Borad_List.push_back(b);
    }
    rt().wake_pending();
    CheckAvailable_Skill();
    // The merge effect and the row-lock overlay are drawn above the slots.
    for (pk::Object* top : {Tr_DiceEffect, Tr_Lock_OneLine}) {
        while (top && top->parent() && top->parent() != &object()) top = top->parent();
        // The climb above stops at the direct child of the board that contains the effect; an
        // effect outside the board fails this test and stays put. The lock overlay is moved
        // second, so it ends up last, after the merge effect.
        if (top && top->parent() == &object()) top->set_sibling_index(static_cast<int>(object().children().size()) - 1);
    }
}

Board* Borad_Ctr::slot(int idx) const {
    // Also gives null for every index while the slots are not built, which is why callers test the
    // result.
    if (idx < 0 || idx >= static_cast<int>(Borad_List.size())) return nullptr;
    return Borad_List[size_t(idx)];
}

int Borad_Ctr::face_sprite(SKILL_ELEMENT element, int level) const {
    const std::vector<int>* faces = nullptr;
    switch (element) {
        case SKILL_FIRE: faces = &Fire_Borad; break;
        case SKILL_WATER: faces = &Water_Borad; break;
        case SKILL_WIND: faces = &Wind_Board; break;
        case SKILL_LIGHTNING: faces = &Lightning_Board; break;
        case SKILL_LAND: faces = &Land_Borad; break;
        case SKILL_POSION: faces = &Poison_Board; break;
        case SKILL_BASE: return Base_Borad;
    }
    // An element outside the enumeration and an element with no pictures both give -1.
    if (!faces || faces->empty()) return -1;
    // With six faces, level 1 gives entry 0 and level 9 gives entry 5; level 0 is held at entry 0.
    const size_t i = static_cast<size_t>(std::clamp(level - 1, 0, static_cast<int>(faces->size()) - 1));
    return (*faces)[i];
}

// ---- purchase and merge

void Borad_Ctr::CheckAvailable_Skill() {
    Available_List.clear();
    for (Board* b : Borad_List)
        if (!b->Use || b->is_base()) Available_List.push_back(b->Index);
}

void Borad_Ctr::RandomCreate() {
    Data_Manager* data = Data_Manager::_Inst;
    // A refused purchase returns before money, price or random draw is touched.
    if (!data || Available_List.empty() || data->InGameMoney < data->DiceCreatePrice) return;
    // The current price is charged before SetDicePrice works out the next one.
    data->InGameMoney -= data->DiceCreatePrice;
    data->CheckInGameMoney();
    DiceBattleHooks* h = hooks();
    if (h) h->SetDicePrice();
    if (data->Special_KnockbackRune && h) h->SamllKockBack();
    const int pick = rt().random().range(0, static_cast<int>(Available_List.size()));
    // The draw is a position in Available_List, not a slot number: with {0, 4, 9}, a pick of 1
    // lands in slot 4.
    Board* b = slot(Available_List[size_t(pick)]);
    b->object().set_active(true);
    b->SetCreate();
    CheckAvailable_Skill();
}

// Compares index, level and element only. Use and the level limit are left to the caller, as
// BoardFeel::show_target does.
bool Borad_Ctr::CombineCheck(int idx, int level, int element) {
    const Board* b = slot(idx);
    return b && b->Index == idx && b->Level == level && b->Skill_Element == element;
}

void Borad_Ctr::LevelUpSkill(int idx) {
    Board* b = slot(idx);
    if (!b) return;
    b->LevelUp();
    if (Tr_DiceEffect) Tr_DiceEffect->set_world_position(b->object().world_position());
    if (DiceEffect_Ani) DiceEffect_Ani->play_from_start("Play");
}

// ---- sweeps

void Borad_Ctr::CheckVerticalityLine(int idx) {
    if (idx < 1 || idx > k_columns) return;  // the number comes from a trigger's name
    DiceBattleHooks* h = hooks();
    for (int row = 0; row < k_rows; ++row) {
        // Column 3 reads slots 2, 9 and 16, top to bottom; the row goes along with the shot as its
        // position.
        Board* b = slot(idx - 1 + row * k_columns);
        if (!b || !b->Use || b->Lock) continue;
        if (h) h->ShotSkill(row, b->Level, b->Skill_Element);
        b->play_active();
    }
}

void Borad_Ctr::CheckHorizontalLine(int idx) {
    if (idx < 1 || idx > k_rows) return;
    DiceBattleHooks* h = hooks();
    for (int column = 0; column < k_columns; ++column) {
        // Row 2 reads slots 7 to 13. Lock is not tested here, and each shot gets position 1
        // whatever the row.
        Board* b = slot((idx - 1) * k_columns + column);
        if (!b || !b->Use) continue;
        if (h) h->ShotSkill(1, b->Level, b->Skill_Element);
    }
}

void Borad_Ctr::SetBaseAtt() {
    // The battle start can come before the first frame, so the slots must exist before the loop.
    create_slots();
    for (Board* b : Borad_List) {
        b->object().set_active(true);
        b->set_base();
    }
    CheckAvailable_Skill();
}

// ---- boss effects

Board* Borad_Ctr::random_free_die() {
    int n = 0;
    for (const Board* b : Borad_List)
        if (b->Use && !b->Lock) ++n;
    if (n == 0) return nullptr;
    // Draws among the n free dice, then walks to the chosen one: with slots 2, 5 and 8 free and r
    // = 1, slot 2 uses up the count and slot 5 is returned.
    int r = rt().random().range(0, n);
    for (Board* b : Borad_List) {
        if (!b->Use || b->Lock) continue;
        if (r-- == 0) return b;
    }
    return nullptr;
}

void Borad_Ctr::ChangeAllElement() {
    play_sound_cue("Sound_DiceChange");
    if (Dust_Effect) Dust_Effect->play_from_start("play");
    if (Wave_Effect) Wave_Effect->play_from_start("play");
    // A base die has no level of its own: it becomes a level-1 die of the drawn element.
    for (Board* b : Borad_List)
        if (b->Use) b->SetRandomElement();
}

void Borad_Ctr::RandomLock() {
    Board* b = random_free_die();
    // With no free die the effect is dropped before its sound plays.
    if (!b) return;
    play_sound_cue("Sound_DiceLock");
    b->LockBorad();
}

void Borad_Ctr::LockOneLine() {
    cancel_invoke("ShakePanel");
    // A second lock 3 seconds after the first would otherwise be released by the first one's call
    // at 5 seconds instead of at 8.
    cancel_invoke("UnLockOneLine");
    play_sound_cue("Sound_DiceChain");
    if (Lock_OneLine_Ani) Lock_OneLine_Ani->play_from_start("lock");
    const int row = rt().random().range(0, k_rows);
    if (Tr_Lock_OneLine) Tr_Lock_OneLine->local_position.y = -150.f * static_cast<float>(row);
    // Remembered because the delayed unlock takes no argument and finds its row here.
    LockLine = row;
    // Covers each slot of the row, in use or not, unlike LockUpDownLine.
    for (int column = 0; column < k_columns; ++column)
        if (Board* b = slot(row * k_columns + column)) b->set_lock(true);
    invoke("ShakePanel", k_shake_delay);
    invoke("UnLockOneLine", k_line_lock_time);
}

void Borad_Ctr::ShakePanel() {
    if (!Board_Panel) return;
    if (auto* shake = Board_Panel->get<Shake_Object>()) shake->SmallShake();
}

void Borad_Ctr::UnLockOneLine() {
    if (Lock_OneLine_Ani) Lock_OneLine_Ani->play_from_start("unlock");
    for (int column = 0; column < k_columns; ++column)
        if (Board* b = slot(LockLine * k_columns + column)) b->set_lock(false);
}

void Borad_Ctr::LockUpDownLine() {
    for (int column = 0; column < k_columns; ++column) {
        // The outer rows are slots 0 to 6 and 14 to 20.
        for (int row : {0, k_rows - 1}) {
            Board* b = slot(row * k_columns + column);
            if (b && b->Use) b->set_lock(true);
        }
    }
    invoke("UnLockUpDownLine", k_up_down_lock_time);
}

void Borad_Ctr::UnLockUpDownLine() {
    // Goes by Lock alone across the whole board, not by row.
    for (Board* b : Borad_List)
        if (b->Use && b->Lock) b->set_lock(false);
}

void Borad_Ctr::RandomeDecrease() {
    Board* b = random_free_die();
    if (!b) return;
    if (b->Ani_Decrease) b->Ani_Decrease->play_from_start("decrase");
    // The call is scheduled on the die itself, so the choice is made now and the die shrinks after
    // its animation has had time to play.
    b->invoke("DecreaseDice", Board::k_decrease_time);
}

// ---- tutorial and reset

bool Borad_Ctr::Tutorial_Create() {
    create_slots();
    // Slots 9 and 11 are columns 2 and 4 of the middle row, counted from 0. Both receive a level-1
    // fire die, so the pair matches for a merge.
    const int idx = Tutorial_Touch == 0 ? 9 : Tutorial_Touch == 1 ? 11 : -1;
    if (idx < 0) return false;
    ++Tutorial_Touch;
    Board* b = slot(idx);
    if (!b) return false;
    b->object().set_active(true);
    b->set_die(SKILL_FIRE, 1);
    CheckAvailable_Skill();
    if (DiceBattleHooks* h = hooks()) h->Tutorial_Off();
    return true;
}

// Resets the dice but keeps the slot objects; Tutorial_Touch is left as it is.
void Borad_Ctr::Initalize() {
    for (Board* b : Borad_List) b->Initalize();
    CheckAvailable_Skill();
}
