/*
 * Runs two rune tabs, one that turns three runes of one type into a single new one and one that
 * changes a rune's type, and sets the frames of a result popup. Both tabs take the rune selected
 * in the inventory into a slot, check the gold, then store payment and result in one batch before
 * anything is animated. m_animating guards the tab until Result_Rune shows the stored outcome,
 * after which the get button resets the tab and gives touches back. A tab disabled midway goes
 * through those last steps at once, unless its screen is being destroyed.
 */
#include "runes/rune_combine.h"

#include <algorithm>
#include <string>

#include "audio/sound_managers.h"
#include "data/data_manager.h"
#include "platform/object.h"
#include "platform/random.h"
#include "platform/runtime.h"
#include "platform/sprites.h"
#include "platform/time.h"
#include "runes/rune_ctr.h"
#include "runes/rune_page.h"

namespace {

void show(pk::Object* o, bool on) {
    if (o) o->set_active(on);
}

void show_image(pk::Image* img, Rune_Type type) {
    if (!img) return;
    img->sprite = pk::sprite_id(runes::sprite_name(type));
    img->object().set_active(true);
}

void hide(pk::Image* img) {
    if (img) img->object().set_active(false);
}

void fill(pk::Image* img, float amount) {
    if (img) img->fill_amount = amount;
}

void set_interactable(pk::Button* b, bool on) {
    if (b) b->interactable = on;
}

// The object or an ancestor is on its way out (its children may be gone already).
bool being_destroyed(const pk::Object& o) {
    for (const pk::Object* p = &o; p; p = p->parent())
        if (p->destroyed()) return true;
    return false;
}

void toast_no_gold(Rune_Page* page) {
    if (RuneHubHooks* hub = page ? page->hub() : nullptr) hub->EmptyGold_Pop_On();
}

}  // namespace

// ---- Rune_Tab_3, the combine tab

Rune_Ctr* Rune_Tab_3::inventory() const { return Page_Ctr ? Page_Ctr->RuneCtr : nullptr; }

void Rune_Tab_3::Select_On(int grade) {
    Grade = grade;
    for (size_t i = 0; i < 3; ++i) show(Select_List[i], !CheckSlot_List[i]);
}

// True when all three slots are empty; SetRuneImage uses it to tell the first ingredient from the
// later ones.
bool Rune_Tab_3::CheckSlot() const { return !CheckSlot_List[0] && !CheckSlot_List[1] && !CheckSlot_List[2]; }

void Rune_Tab_3::Select_Off() {
    for (pk::Object* o : Select_List) show(o, false);
}

void Rune_Tab_3::AutoEquip_Rune() {
    for (size_t i = 0; i < 3; ++i) {
        if (!CheckSlot_List[i]) {
            SetRuneImage(int(i));
            return;
        }
    }
    // All three slots are full: a fourth rune is not taken.
}

void Rune_Tab_3::SetRuneImage(int idx) {
    Rune_Ctr* inv = inventory();
    Rune_Item* item = inv ? inv->selected() : nullptr;
    if (!item || idx < 0 || idx > 2 || CheckSlot_List[size_t(idx)] || m_animating) return;
    // Keeps types from k_first_uncombinable up out of the slots, so the type + 6 in UpgradeBttn
    // starts from a combinable one.
    if (item->Check_check || item->_Type >= runes::k_first_uncombinable) return;
    if (!CheckSlot() && item->_Type != _Type) return;  // later ingredients match the first
    _Type = item->_Type;
    CheckSlot_List[size_t(idx)] = true;
    show_image(Icon_List[size_t(idx)], _Type);
    inv->Tyep_Blind_On(_Type);
    inv->Check_On(item->_Index);
    inv->All_Select_Off();
    // The rings run opposite to the slots: slot 0 fills Circle_3 and slot 2 fills Circle_1.
    pk::Image* rings[3] = {Circle_3, Circle_2, Circle_1};
    start_sequence(fill_ring(rings[idx]));
    Select_Off();
    // Grade becomes one above that of the ingredients, while the price is looked up by the
    // ingredient type itself.
    Grade = runes::grade_of(_Type) + 1;
    Price = runes::combine_price(_Type);
    if (Tx_UpgardePrice) Tx_UpgardePrice->text = std::to_string(Price);
    EffectSound_1_Manager::cue(Effect1Cue::Sound_RuneEuip);
}

pk::Seq Rune_Tab_3::fill_ring(pk::Image* ring) {
    float a = 0;
    while (a <= 1) {
        co_await pk::next_fixed_step();
        a += pk::Time::fixed_step;
        // The amount rises by the step length, so the ring is full after about one second; the
        // last step passes 1 and is cut back to it.
        fill(ring, a > 1 ? 1 : a);
    }
}

void Rune_Tab_3::UpgradeBttn() {
    if (m_animating || !CheckSlot_List[0] || !CheckSlot_List[1] || !CheckSlot_List[2]) return;
    Data_Manager* d = Data_Manager::_Inst;
    Rune_Ctr* inv = inventory();
    if (!d || !inv || Price <= 0) return;
    if (!d->CheckGameGold(Price)) {
        toast_no_gold(Page_Ctr);
        return;
    }
    // The outcome is decided and stored with the payment; the animation only shows it.
    m_result = Rune_Type(_Type + 6);
    {
        auto batch = d->save_batch();  // the gold and the rune list: one save
        d->SetGameGold(-Price);
        inv->Delete_Check();
        inv->CreateRune(m_result);
    }
    inv->All_Blind_On();
    m_result_item = inv->last_added();
    if (m_result_item) {
        // Hidden until the reveal, so the list does not give the result away during the animation.
        m_result_item->object().set_active(false);
        inv->SetRunePos();
    }

    // Set before the sequence starts, since Result_Rune does nothing without it; it also stops a
    // second press from paying again.
    m_animating = true;
    if (Page_Ctr) Page_Ctr->set_main_touch(false);
    set_interactable(Upgrade_Bttn, false);
    show(Line, true);
    start_sequence(play_line());
    EffectSound_1_Manager::cue(Effect1Cue::Sound_Click_On);
}

pk::Seq Rune_Tab_3::play_line() {
    float t = 0;
    while (t < Line_Seconds) {
        co_await pk::next_frame();
        t += time().unscaled_delta;
        if (Line) {
            // One full turn while the scale goes from 0.6 to 1.1; halfway, that is 180 degrees and
            // 0.85.
            Line->rotation = 360.f * t / Line_Seconds;
            const float s = 0.6f + 0.5f * (t / Line_Seconds);
            Line->local_scale = {s, s, 1};
        }
    }
    if (Line)
        if (auto* effect = Line->get<Combine_Effect>()) {
            // The effect takes over and the call below is not reached; the tab stays locked by
            // m_animating until Result_Rune is called.
            effect->Combine_Rune();
            co_return;
        }
    Result_Rune();
}

void Rune_Tab_3::Result_Rune() {
    if (!m_animating) return;
    m_animating = false;
    // The kept pointer is used only if it is still the inventory's last added item; the comparison
    // itself does not touch the object.
    if (Rune_Ctr* inv = inventory(); inv && m_result_item && inv->last_added() == m_result_item) {
        m_result_item->object().set_active(true);
        inv->SetRunePos();
    }
    m_result_item = nullptr;
    show_image(Result_Icon, m_result);
    for (size_t i = 0; i < 3; ++i) {
        CheckSlot_List[i] = false;
        hide(Icon_List[i]);
    }
    Select_Off();
    show(Line, false);
    show(Get_Bttn, true);
    set_interactable(Upgrade_Bttn, true);
    EffectSound_1_Manager::cue(Effect1Cue::Sound_RuneResult);
}

void Rune_Tab_3::GetBttn_On() {
    Initalized();
    if (Rune_Ctr* inv = inventory()) inv->All_Off();
    if (Page_Ctr) Page_Ctr->set_main_touch(true);
    EffectSound_1_Manager::cue(Effect1Cue::Sound_Click_On);
}

void Rune_Tab_3::on_disable() {
    // Hidden mid-animation (a screen change): the result is stored already; end the reveal
    // so input is not left blocked.
    if (!m_animating) return;
    if (being_destroyed(object())) {
        m_animating = false;  // nothing to reveal on a screen that goes; the store has the result
        return;
    }
    // Result_Rune has to come first: it clears m_animating, and Initalized, reached through
    // GetBttn_On, returns at once while that is set.
    Result_Rune();
    GetBttn_On();
}

void Rune_Tab_3::Initalized() {
    if (m_animating) return;  // the reveal runs to its end first
    CheckSlot_List.fill(false);
    for (pk::Image* i : Icon_List) hide(i);
    Select_Off();
    hide(Result_Icon);
    show(Get_Bttn, false);
    fill(Circle_1, 0);
    fill(Circle_2, 0);
    fill(Circle_3, 0);
    Grade = 0;
    // With a price of 0, UpgradeBttn refuses until a placed rune sets a new one.
    Price = 0;
    _Type = END;
    if (Tx_UpgardePrice) Tx_UpgardePrice->text = "?";
    show(Line, false);
}

// ---- Rune_Tab_4, the change tab

Rune_Ctr* Rune_Tab_4::inventory() const { return Page_Ctr ? Page_Ctr->RuneCtr : nullptr; }

void Rune_Tab_4::awake() {
    Check = false;
    Select_Off();
    hide(Slot_Image);
    hide(Result_Image);
    show(GetBttn, false);
}

void Rune_Tab_4::Select_On() { show(Select, !Check); }
void Rune_Tab_4::Select_Off() { show(Select, false); }

void Rune_Tab_4::SetRuneImage(Rune_Type type) {
    _Type = type;
    show_image(Slot_Image, type);
}

void Rune_Tab_4::EquipRune() {
    Rune_Ctr* inv = inventory();
    Rune_Item* item = inv ? inv->selected() : nullptr;
    if (!item || Check || m_animating) return;
    // The tab holds one rune, so further ones are refused until the change is revealed or the tab
    // is reset.
    Check = true;
    SetRuneImage(item->_Type);
    Select_Off();
    inv->Select_Blind_On();
    EffectSound_1_Manager::cue(Effect1Cue::Sound_RuneEuip);
}

void Rune_Tab_4::SetRandomType() {
    if (!Check || m_animating) return;
    Data_Manager* d = Data_Manager::_Inst;
    Rune_Ctr* inv = inventory();
    Rune_Item* item = inv ? inv->selected() : nullptr;
    // The selection can have moved since EquipRune, so the selected rune must still be of the type
    // shown in the slot.
    if (!d || !item || item->_Type != _Type) return;
    if (!d->CheckGameGold(runes::k_change_price)) {
        toast_no_gold(Page_Ctr);
        return;
    }
    pk::Random& random = rt().random();
    m_result = changed_type(_Type, [&random](int lo, int hi) { return random.range(lo, hi); });
    {
        auto batch = d->save_batch();  // the gold and the rune list: one save
        d->SetGameGold(-runes::k_change_price);
        inv->ChangeType(m_result);
        d->SaveRuneList();
    }
    inv->All_Blind_On();
    m_changed = item;
    // _Type still holds the old type here, so the list item keeps its former picture until
    // Result_Rune draws the new one.
    if (item->RuneImage) item->RuneImage->sprite = pk::sprite_id(runes::sprite_name(_Type));

    EffectSound_1_Manager::cue(Effect1Cue::Sound_Click_On);
    m_animating = true;
    if (Page_Ctr) Page_Ctr->set_main_touch(false);
    set_interactable(ChangeBttn, false);
    start_sequence(glow());
}

pk::Seq Rune_Tab_4::glow() {
    EffectSound_1_Manager::cue(Effect1Cue::Sound_RuneGage);
    float a = 0, b = 0;
    // C_Glow fills first, then L_Glow and R_Glow together. Each phase grows by 1.3 a second and
    // takes about 0.8 s, so the reveal comes after roughly 1.5 s.
    while (a <= 1) {
        a += pk::Time::fixed_step * 1.3f;
        fill(C_Glow, a);
        co_await pk::next_fixed_step();
    }
    while (b <= 1) {
        b += pk::Time::fixed_step * 1.3f;
        fill(L_Glow, b);
        fill(R_Glow, b);
        co_await pk::next_fixed_step();
    }
    Result_Rune();
}

void Rune_Tab_4::Result_Rune() {
    if (!m_animating) return;
    m_animating = false;
    // The pointer is searched for in Rune_List before it is used, in case the item left the list
    // during the glow; the result picture is shown either way.
    if (Rune_Ctr* inv = inventory(); inv && m_changed &&
        std::find(inv->Rune_List.begin(), inv->Rune_List.end(), m_changed) != inv->Rune_List.end())
        m_changed->SetRuneImage(m_changed->_Type);
    m_changed = nullptr;
    show_image(Result_Image, m_result);
    Check = false;
    Select_Off();
    hide(Slot_Image);
    if (Rune_Ctr* inv = inventory()) inv->All_Blind_On();
    show(GetBttn, true);
    set_interactable(ChangeBttn, true);
    EffectSound_1_Manager::cue(Effect1Cue::Sound_RuneResult);
}

void Rune_Tab_4::GetRune() {
    Initalized();
    if (Page_Ctr) Page_Ctr->set_main_touch(true);
    EffectSound_1_Manager::cue(Effect1Cue::Sound_Click_On);
}

void Rune_Tab_4::on_disable() {
    if (!m_animating) return;
    // The reveal is skipped on a screen that is going away; the new type was stored before the
    // glow began.
    if (being_destroyed(object())) {
        m_animating = false;
        return;
    }
    Result_Rune();
    GetRune();
}

void Rune_Tab_4::Initalized() {
    if (m_animating) return;
    Check = false;
    Select_Off();
    hide(Slot_Image);
    hide(Result_Image);
    show(GetBttn, false);
    if (Rune_Ctr* inv = inventory()) inv->All_Off();
    fill(C_Glow, 0);
    fill(L_Glow, 0);
    fill(R_Glow, 0);
}

// ---- Rune_Result_Pop

void Rune_Result_Pop::SetFrame(Rune_Type type, int idx) {
    // Special types and values that are not runes leave the frame as it was.
    if (runes::is_special(type) || !runes::is_rune(type)) return;
    // Wraps the index into 0 to 9: 13 gives 3 and -1 gives 9, where a plain % would leave -1
    // negative.
    const size_t at = size_t(((idx % 10) + 10) % 10);
    const size_t grade = size_t(runes::grade_of(type));
    if (Frame_List[at] && grade < spFrame.size()) Frame_List[at]->sprite = spFrame[grade];
}
