#pragma once
// The dice board: 21 slots in 3 rows of 7 (slot = row * 7 + column, row 0 at the top).
//
// - Slots are built from the slot template on the controller's first frame, named "Borad_"
//   and their index, and start empty (inactive).
// - Available_List holds the slots a bought die may land in: empty ones and base dice.
// - Sweeps turn a column or row passed by a timing bar into shots; boss effects lock, shrink
//   and re-roll dice on delayed calls, so a pause freezes them with the rest of the battle.
#include <functional>
#include <vector>

#include "board/dice_battle_hooks.h"
#include "board/skill_element.h"
#include "platform/component.h"
#include "platform/handle.h"
#include "platform/math.h"

namespace pk {
class Animator;
class Object;
class Runtime;
}  // namespace pk
class Board;

class Borad_Ctr : public pk::Component {
public:
    static constexpr int k_columns = 7;
    static constexpr int k_rows = 3;
    static constexpr int k_slots = k_columns * k_rows;
    static constexpr float k_line_lock_time = 5.f;
    static constexpr float k_shake_delay = 0.6f;
    static constexpr float k_up_down_lock_time = 6.f;

    std::vector<Board*> Borad_List;          // slot i at index i
    std::vector<pk::Vec3> BoradTrans_List;   // home positions, local to the board
    std::vector<int> Available_List;
    int LockLine = 0;
    int Tutorial_Touch = 0;                  // tutorial dice created so far
    pk::Object* Tr_DiceEffect = nullptr;
    pk::Animator* DiceEffect_Ani = nullptr;  // "Play"
    pk::Animator* Dust_Effect = nullptr;     // "play"
    pk::Animator* Wave_Effect = nullptr;     // "play"
    pk::Animator* Lock_OneLine_Ani = nullptr;  // "lock", "unlock"
    pk::Object* Tr_Lock_OneLine = nullptr;
    pk::Object* Board_Panel = nullptr;       // carries Shake_Object

    // Die faces by level - 1; the last entry serves every higher level.
    std::vector<int> Fire_Borad, Water_Borad, Wind_Board, Lightning_Board, Land_Borad, Poison_Board;
    int Base_Borad = -1;

    // Scene data of our own.
    std::function<pk::Object&(pk::Runtime&, pk::Object* parent)> slot_template;
    pk::Handle<DiceBattleHooks> battle;
    pk::Handle<BoardBarHooks> bar;
    int lift_sorting_order = 110;  // a dragged die's shadow; its face and text draw above

    Borad_Ctr();
    void start() override;

    void RandomCreate();
    bool CombineCheck(int idx, int level, int element);
    void LevelUpSkill(int idx);
    void CheckAvailable_Skill();
    void CheckVerticalityLine(int idx);
    void CheckHorizontalLine(int idx);
    void SetBaseAtt();
    void ChangeAllElement();
    void RandomLock();
    void LockOneLine();
    void LockUpDownLine();
    void RandomeDecrease();
    // Places the next tutorial die; false once both are placed (nothing happens then).
    bool Tutorial_Create();
    void Initalize();

    // The face picture of a die.
    int face_sprite(SKILL_ELEMENT element, int level) const;
    Board* slot(int idx) const;
    DiceBattleHooks* hooks() const { return battle.get(); }
    // Builds the slots now if the first frame has not come yet (the battle start may need them).
    void create_slots();

private:
    void UnLockOneLine();
    void ShakePanel();
    void UnLockUpDownLine();
    // The r-th slot in use and not locked (r drawn at random), or null when there is none.
    Board* random_free_die();
};
