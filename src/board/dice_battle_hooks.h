#pragma once
// What the dice board, the timing bars and the motion helpers ask of the screen around them.
//
// - The battle controller (Ingame_Manager) implements DiceBattleHooks: it is the one object
//   that reaches the spawner, the shot dispatcher, the wizard and the tutorial overlays.
//   Board and bars hold a checked handle to it, set by the battle screen builder.
// - Names are the battle controller's own where it has the operation; its Tutorial_Touch
//   field is read and written through tutorial_touch() / set_tutorial_touch().
// - No call has a default: an implementer that misses one fails to compile, and a stand-in
//   that does nothing says so where it is written.
#include <string_view>

// The timing bars over the board (Bar_Ctr), as the tutorial's merge drives them.
struct BoardBarHooks {
    virtual ~BoardBarHooks() = default;
    virtual void Tutorial_Move() = 0;  // the tutorial's next sweep
};

struct DiceBattleHooks {
    virtual ~DiceBattleHooks() = default;
    // While true, dice ignore the pointer (the tutorial's sweeps set it).
    virtual bool tutorial_touch() const = 0;
    virtual void set_tutorial_touch(bool on) = 0;
    virtual void Tutorial_Off() = 0;
    virtual void PlayTutorial(int idx) = 0;
    virtual void CreateDice_On() = 0;
    virtual void Pause_Home_Bttn() = 0;
    // Prices the next die and shows the price (after each purchase).
    virtual void SetDicePrice() = 0;
    // End of the ultimate sweep: the bars' restart and the wizard's gauge restart.
    virtual void StartNormalBar() = 0;
    // The sliced bar's lock of the outer rows (forwarded to the board).
    virtual void LockUpDownLine() = 0;
    // Spawner: every attacking monster is knocked back a little (knock-back rune purchases).
    virtual void SamllKockBack() = 0;
    // Shot dispatcher: one shot of a die.
    virtual void ShotSkill(int posidx, int level, int element) = 0;
};
