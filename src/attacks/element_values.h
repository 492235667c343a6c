#pragma once
// The per-element values of the game state record that shots and the HUD read, by
// SKILL_ELEMENT index, and the one home of the shot attack formula.
class Data_Manager;

// The in-battle upgrade level / price of element 0..5; nullptr for any other index.
int* upgrade_level(Data_Manager& data, int element);
int* upgrade_price(Data_Manager& data, int element);

// Attack value of a shot of `element` (0..5) at die `level`, from the current game state, in
// single precision and in this order: base × L + merge × (L − 1), + total-attack ability,
// × 1.2^(upgrade − 1), then (a + a × rune) × 10. Without a record: the defaults of a new game.
float shot_attack(int element, int level);

// In-battle upgrade price rule: price = DiceUpgrade_Rate × (level − 1) + 400.
int upgrade_price_for(int level);
// Data_Manager::SetInPassivePrice: recomputes the six prices from the six levels.
void SetInPassivePrice(Data_Manager& data);
// Data_Manager::InitInPassive_Preice: the six levels back to 1, then the prices.
void InitInPassive_Preice(Data_Manager& data);
