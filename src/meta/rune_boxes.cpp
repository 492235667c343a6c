/*
 * Draws runes for the boxes and packages and runs the pop-ups that reveal them. A box draw turns a
 * random number into a grade, the grade into a rune type, stores that rune and starts the
 * animation. The handlers bound by name in awake then carry the reveal through its sounds, effects
 * and result line. _Show is the gate between these stages: draw clears it, StartEffect sets it,
 * and Start_Result does nothing until it is set. The package pop-up only lays out cards for the
 * list it is given.
 */
#include "meta/rune_boxes.h"

#include "audio/sound_managers.h"
#include "data/data_manager.h"
#include "meta/ability_ctr.h"
#include "platform/animator.h"
#include "platform/object.h"
#include "platform/runtime.h"
#include "platform/ui.h"
#include "runes/rune_type.h"

namespace {

void cue(Effect1Cue c) { EffectSound_1_Manager::cue(c); }
void show(pk::Object* o, bool on) {
    if (o) o->set_active(on);
}
void play(pk::ParticleSystem* p) {
    if (p) p->play();
}
void set_picture(pk::Image* image, const std::vector<int>& pictures, int index) {
    if (image && index >= 0 && size_t(index) < pictures.size()) image->sprite = pictures[size_t(index)];
}

}  // namespace

// Of the 101 possible values, 0 to 53 (54 of them) give grade 0, 54 to 98 (45) give grade 1, and
// 99 and 100 give grade 2.
int normal_box_grade(int r) { return r <= 53 ? 0 : r <= 98 ? 1 : 2; }
// Out of 100 values: 50 give grade 1, 45 give grade 2, 96 and 97 give grade 3, and 98 to 100 give
// grade 4. Grade 0 cannot come up.
int premium_box_grade(int r) { return r <= 50 ? 1 : r <= 95 ? 2 : r <= 97 ? 3 : 4; }

// Relies on the enum order: each elemental grade is a block of six consecutive types, so grade 2
// draws from 12 to 17. The upper bound of range is exclusive.
Rune_Type draw_rune_of_grade(pk::Random& random, int grade) {
    if (grade >= runes::k_grade_mystic) return Rune_Type(random.range(runes::k_first_special, END));
    return Rune_Type(random.range(6 * grade, 6 * grade + 6));
}

// A rate of 0.07 reads as 7%. When there is no record, or its rate table is too short for the
// grade, the rate comes from a default-constructed Data_Manager. A type that is neither special
// nor elemental gives an empty string.
std::string rune_result_text(Rune_Type type) {
    static const char* prefixes[6] = {"Rune Fire +", "Rune Ice +",  "Rune Lightning +",
                                      "Rune Wind +", "Rune Land +", "Rune Poison +"};
    if (runes::is_special(type)) return runes::explanation_text(type);
    if (!runes::is_elemental(type)) return {};
    const Data_Manager* d = Data_Manager::_Inst;
    const float rate = d && size_t(runes::grade_of(type)) < d->Rune_Rate.size()
                           ? d->Rune_Rate[size_t(runes::grade_of(type))]
                           : Data_Manager{}.Rune_Rate[size_t(runes::grade_of(type))];
    return prefixes[runes::element_of(type)] + general_number(rate * 100.f) + "%";
}

void add_rune_to_inventory(Rune_Type type) {
    if (Data_Manager* d = Data_Manager::_Inst)
        if (RuneInventoryHooks* inventory = d->rune_inventory.get()) inventory->CreateRune(type);
}

// Grade 1 ignores count. The draws are independent, so a package can hold the same type twice.
std::vector<Rune_Type> draw_package_runes(pk::Random& random, int grade, int count) {
    std::vector<Rune_Type> out;
    if (grade == 1) {
        for (int i = 0; i < 3; ++i) out.push_back(Rune_Type(random.range(6, 12)));
    } else if (grade == 2 && (count == 1 || count == 2)) {
        for (int i = 0; i < count; ++i) out.push_back(Rune_Type(random.range(12, 18)));
    }
    for (Rune_Type t : out) add_rune_to_inventory(t);
    return out;
}

// ---------------------------------------------------------------- the box pop-ups

void BoxPop::awake() {
    op("PlayShakeSound", [this] { PlayShakeSound(); });
    op("OpenEffect_On", [this] { OpenEffect_On(); });
    op("PlayCardSound", [this] { PlayCardSound(); });
    op("StartEffect", [this] { StartEffect(); });
    op("RuneEffect_Sound", [this] { RuneEffect_Sound(); });
    op("Start_Result", [this] { Start_Result(); });
    // Remembered before Start_Result can move the button to the middle; without it the place
    // beside the retry button would be lost.
    if (Close_Bttn) m_close_x = Close_Bttn->local_position.x;
    op("Initialized", [this] { Initialized(); });
    Grade = 0;
    show(Brunning, false);
    show(ReTry_Bttn, false);
    show(Close_Bttn, false);
    if (Tx_RuneResult) Tx_RuneResult->object().set_active(false);
}

void BoxPop::SetFramesprite(int grade) {
    Grade = grade;
    _Type = draw_rune_of_grade(rt().random(), grade);
    set_picture(Rune_Image, Rune_Images, int(_Type));
    if (Frame_Image && grade >= 0 && grade < 5) Frame_Image->sprite = FrameSprite[size_t(grade)];
}

void BoxPop::SetResultText(Rune_Type type) {
    std::string text = rune_result_text(type);
    // An empty result leaves the previous text in place.
    if (Tx_RuneResult && !text.empty()) Tx_RuneResult->text = std::move(text);
}

void BoxPop::draw(int grade) {
    // A retry starts from a finished reveal, where Start_Result has left both buttons and the
    // result line visible.
    show(ReTry_Bttn, false);
    show(Close_Bttn, false);
    if (Tx_RuneResult) Tx_RuneResult->object().set_active(false);
    _Show = false;  // each draw waits for its own reveal effect
    SetFramesprite(grade);
    PlayStart();
    add_rune_to_inventory(_Type);
    SetResultText(_Type);
    after_draw();
}

void BoxPop::PlayStart() {
    if (auto* a = object().get<pk::Animator>()) a->play_from_start("start");
    cue(Effect1Cue::Sound_Box_Ready);
}

void BoxPop::PlayShakeSound() { cue(Effect1Cue::Sound_Box_Shake); }

void BoxPop::OpenEffect_On() {
    play(Open_Effect);
    cue(Effect1Cue::Sound_Box_Open_Effect);
}

void BoxPop::PlayCardSound() { cue(Effect1Cue::Sound_Box_Open); }

void BoxPop::RuneEffect_Sound() {
    switch (Grade) {
        case 0: case 1: cue(Effect1Cue::Sound_NormalRune); break;
        case 2: cue(Effect1Cue::Sound_EpicRune); break;
        case 3: cue(Effect1Cue::Sound_LegendRune); break;
        default: cue(Effect1Cue::Sound_MysticRune); break;
    }
}

// Works from the Grade that SetFramesprite stored. Grades 0 and 1 have no particle effect, but
// _Show must still be set for them or their result would never appear.
void BoxPop::StartEffect() {
    if (Grade == 4) {
        play(Mystic_Effect);
    } else if (Grade == 3) {
        play(legend_Effect);
        show(Brunning, true);
    } else if (Grade == 2) {
        play(Epic_Effect);
    }
    _Show = true;
}

// _Show stays set afterwards; the next draw or Initialized clears it.
void BoxPop::Start_Result() {
    if (!_Show) return;
    if (auto* a = object().get<pk::Animator>()) a->play_from_start("end");
    show(Brunning, false);
    show(Close_Bttn, true);
    if (Tx_RuneResult) Tx_RuneResult->object().set_active(true);
    show(ReTry_Bttn, shows_retry());
    // Beside "Again" as built; alone, in the middle.
    if (Close_Bttn) Close_Bttn->local_position.x = shows_retry() ? m_close_x : 0;
    cue(Effect1Cue::Sound_CardMove);
}

void BoxPop::Initialized() { _Show = false; }

void NormalBox_Pop::PickRandomRune() { draw(normal_box_grade(rt().random().range(0, 101))); }

void PrimiumBox_Pop::awake() {
    BoxPop::awake();
    SetRebuy_Icon();
}

void PrimiumBox_Pop::PickRandomRune(int kind) {
    // Kept for the end of the reveal, when shows_retry reads it: a box opened with a key (2)
    // offers no retry.
    Kind = kind;
    draw(premium_box_grade(rt().random().range(1, 101)));
}

// Keys take precedence over diamonds. It runs again after each draw, so the price shown follows
// the current key count.
void PrimiumBox_Pop::SetRebuy_Icon() {
    const Data_Manager* d = Data_Manager::_Inst;
    const int keys = d ? d->PrimiumKey : 0;
    show(Dia_Price, keys <= 0);
    show(Key_Price, keys > 0);
    if (keys > 0 && Tx_KeyCount) Tx_KeyCount->text = "x" + std::to_string(keys);
}

// ---------------------------------------------------------------- package cards

void PackageRune_Pop::awake() {
    op("Close_Bttn_On", [this] { Close_Bttn_On(); });
    show(Close_Bttn, false);
}

void PackageRune_Pop::StartCard(int grade, const std::vector<Rune_Type>& runes) {
    show(Close_Bttn, false);
    // An earlier reveal may have shown more cards than this one will.
    for (auto* card : Frame_Image) show(card, false);
    static constexpr pk::Vec2 k_three[3] = {{-250, 180}, {0, 180}, {250, 180}};
    static constexpr pk::Vec2 k_two[2] = {{-150, 180}, {150, 180}};
    const size_t n = std::min(runes.size(), Frame_Image.size());
    for (size_t i = 0; i < n; ++i) {
        pk::Object* card = Frame_Image[i];
        if (!card) continue;
        // Three cards and two cards have their own layouts; a single card goes in the middle.
        pk::Vec2 at = n == 3 ? k_three[i] : n == 2 ? k_two[i] : pk::Vec2{0, 180};
        card->local_position = {at.x, at.y, 0};
        card->set_active(true);
        if (Frame_Images[i]) Frame_Images[i]->sprite = Frame_Grade_Image[grade == 2 ? 1 : 0];
        set_picture(Icon_Image[i], Rune_Images, int(runes[i]));
        if (auto* a = card->get<pk::Animator>()) a->play_from_start("start");
    }
    // Uses the name bound in awake; the cards cannot be closed until the delay has passed.
    invoke("Close_Bttn_On", 1.5f);
}

void PackageRune_Pop::Close_Bttn_On() { show(Close_Bttn, true); }

// The same range as a grade 1 package rune, but nothing is added to the inventory.
int PackageRune_Pop::RandomPick_Rare() { return rt().random().range(6, 12); }
int PackageRune_Pop::RandomPick_Epic() { return rt().random().range(12, 18); }
