#pragma once
// Combining three equal runes into the next grade, and re-rolling a rune's element.
//
// - Payment and result are one step: the control pays, changes the inventory and saves both at
//   once; the animation that follows only reveals the result. A quit mid-animation loses
//   nothing, and a tab hidden mid-animation finishes it and opens input again.
// - A re-roll draws among the other values directly (five other elements, eleven other
//   special runes), never "until different".
#include <array>
#include <vector>

#include "platform/component.h"
#include "platform/sequence.h"
#include "platform/ui.h"
#include "runes/rune_type.h"

class Rune_Page;
class Rune_Ctr;
class Rune_Item;

// The draw of a change: another element of the same grade, or another special rune.
// `random_int(lo, hi)` returns an integer in [lo, hi).
template <class RandomInt>
Rune_Type changed_type(Rune_Type t, RandomInt&& random_int) {
    if (runes::is_special(t)) {
        int n = random_int(runes::k_first_special, END - 1);
        if (n >= int(t)) ++n;
        return Rune_Type(n);
    }
    int e = random_int(0, 5);
    if (e >= runes::element_of(t)) ++e;
    return Rune_Type(6 * runes::grade_of(t) + e);
}

class Rune_Tab_3 : public pk::Component {
public:
    std::array<bool, 3> CheckSlot_List{};
    std::array<pk::Image*, 3> Icon_List{};
    std::array<pk::Object*, 3> Select_List{};
    Rune_Type _Type = END;
    int Grade = 0;
    int Price = 0;
    pk::Text* Tx_UpgardePrice = nullptr;
    pk::Image *Circle_1 = nullptr, *Circle_2 = nullptr, *Circle_3 = nullptr;  // rings of slots 2, 1, 0
    pk::Object* Line = nullptr;  // the combine animation
    pk::Button* Upgrade_Bttn = nullptr;
    pk::Image* Result_Icon = nullptr;
    pk::Object* Get_Bttn = nullptr;
    Rune_Page* Page_Ctr = nullptr;
    float Line_Seconds = 1.4f;  // length of the combine animation

    void awake() override { Initalized(); }
    void on_disable() override;

    void Select_On(int grade);
    bool CheckSlot() const;
    void AutoEquip_Rune();
    void SetRuneImage(int idx);
    void Select_Off();
    void UpgradeBttn();
    void Result_Rune();
    void GetBttn_On();
    void Initalized();

    bool animating() const { return m_animating; }
    Rune_Type result() const { return m_result; }

private:
    Rune_Ctr* inventory() const;
    pk::Seq fill_ring(pk::Image* ring);
    pk::Seq play_line();

    bool m_animating = false;
    Rune_Type m_result = END;
    Rune_Item* m_result_item = nullptr;  // stored already, shown when revealed
};

// Receives the end of the combine animation.
class Combine_Effect : public pk::Component {
public:
    Rune_Tab_3* Parants = nullptr;
    void Combine_Rune() {
        if (Parants) Parants->Result_Rune();
    }
};

class Rune_Tab_4 : public pk::Component {
public:
    bool Check = false;
    Rune_Type _Type = END;
    pk::Image* Slot_Image = nullptr;
    pk::Object* Select = nullptr;
    pk::Image* Result_Image = nullptr;
    pk::Button* ChangeBttn = nullptr;
    pk::Object* GetBttn = nullptr;
    pk::Image *C_Glow = nullptr, *L_Glow = nullptr, *R_Glow = nullptr;
    Rune_Page* Page_Ctr = nullptr;

    void awake() override;
    void on_disable() override;

    void Select_On();
    void Select_Off();
    void EquipRune();
    void SetRuneImage(Rune_Type type);
    void SetRandomType();
    void Result_Rune();
    void GetRune();
    void Initalized();

    bool animating() const { return m_animating; }
    Rune_Type result() const { return m_result; }

private:
    Rune_Ctr* inventory() const;
    pk::Seq glow();

    bool m_animating = false;
    Rune_Type m_result = END;
    Rune_Item* m_changed = nullptr;  // changed already, shows its old picture until revealed
};

// A ten-card result view of rune draws; SetFrame frames card idx mod 10 by grade.
class Rune_Result_Pop : public pk::Component {
public:
    std::vector<int> spFrame;  // by grade
    std::array<pk::Image*, 10> Frame_List{};
    std::array<pk::Image*, 10> Icon_List{};
    void SetFrame(Rune_Type type, int idx);
};

class Rune_Effect_Pop : public pk::Component {};
