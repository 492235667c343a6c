#pragma once
// What the dice board, the timing bars and the motion helpers ask of the screen around them.
//
// - The battle controller (Ingame_Manager) implements DiceBattleHooks: it is the one object
//   that reaches the spawner, the shot dispatcher, the wizard and the tutorial overlays.
//   Board and bars hold a checked handle to it, set by the battle screen builder.
// - Names are the battle controller's own where it has the operation; its Tutorial_Touch
//   field is read and written through tutorial_touch() / set_tutorial_touch().
// - Every battle call has a do-nothing default, so a board or bar runs on its own in tests and
//   tools; the bars' one call has none (the board's tutorial stalls without it).
#include <string_view>

// The timing bars over the board (Bar_Ctr), as the tutorial's merge drives them.
struct BoardBarHooks {
    virtual ~BoardBarHooks() = default;
    virtual void Tutorial_Move() = 0;  // the tutorial's next sweep
};

struct DiceBattleHooks {
    virtual ~DiceBattleHooks() = default;
    // While true, dice ignore the pointer (the tutorial's sweeps set it).
    virtual bool tutorial_touch() const { return false; }
    virtual void set_tutorial_touch(bool /*on*/) {}
    virtual void Tutorial_Off() {}
    virtual void PlayTutorial(int /*idx*/) {}
    virtual void CreateDice_On() {}
    virtual void Pause_Home_Bttn() {}
    // Prices the next die and shows the price (after each purchase).
    virtual void SetDicePrice() {}
    // End of the ultimate sweep: the bars' restart and the wizard's gauge restart.
    virtual void StartNormalBar() {}
    // The sliced bar's lock of the outer rows (forwarded to the board).
    virtual void LockUpDownLine() {}
    // Spawner: every attacking monster is knocked back a little (knock-back rune purchases).
    virtual void SamllKockBack() {}
    // Shot dispatcher: one shot of a die.
    virtual void ShotSkill(int /*posidx*/, int /*level*/, int /*element*/) {}
};
