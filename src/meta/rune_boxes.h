#pragma once
// The two rune boxes' reveal pop-ups and the package card reveal.
//
// - A draw adds its rune to the inventory at once, before the reveal; the reveal only shows it,
//   so closing early or leaving the screen loses nothing.
// - Package runes are drawn and added by the purchase (draw_package_runes); the card reveal only
//   shows them.
#include <array>
#include <string>
#include <vector>

#include "data/rune_type_fwd.h"
#include "meta/meta_hub.h"
#include "platform/component.h"
#include "platform/handle.h"

namespace pk {
class Image;
class Object;
class ParticleSystem;
class Random;
class Text;
}  // namespace pk

// Grades of the draws: r in [0, 101) for the normal box, [1, 101) for the premium one.
int normal_box_grade(int r);
int premium_box_grade(int r);
// A type of the grade: uniform over its six elements, or over the twelve specials for grade 4.
Rune_Type draw_rune_of_grade(pk::Random& random, int grade);
// The result line of a draw ("Rune Wind +7%", a special's explanation).
std::string rune_result_text(Rune_Type type);
// The runes a package grants, drawn and added to the inventory now: grade 1 gives three rare
// runes, grade 2 one or two epic ones (count), anything else none.
std::vector<Rune_Type> draw_package_runes(pk::Random& random, int grade, int count);
// Adds a rune to the record's inventory (and so to the stored list).
void add_rune_to_inventory(Rune_Type type);

// Shared design of both box pop-ups.
class BoxPop : public pk::Component {
public:
    std::array<int, 5> FrameSprite{};  // card frame per grade
    pk::Image* Frame_Image = nullptr;
    pk::Image* Rune_Image = nullptr;
    std::vector<int> Rune_Images;      // rune pictures by type
    pk::Object* Brunning = nullptr;
    pk::ParticleSystem* Mystic_Effect = nullptr;
    pk::ParticleSystem* legend_Effect = nullptr;
    pk::ParticleSystem* Epic_Effect = nullptr;
    pk::ParticleSystem* Open_Effect = nullptr;
    int Grade = 0;
    bool _Show = false;
    pk::Object* ReTry_Bttn = nullptr;
    pk::Object* Close_Bttn = nullptr;
    pk::Text* Tx_RuneResult = nullptr;
    Rune_Type _Type{};
    pk::Handle<MetaHub> hub;

    void awake() override;
    void SetFramesprite(int grade);
    void SetResultText(Rune_Type type);
    void PlayStart();
    void PlayShakeSound();
    void OpenEffect_On();
    void PlayCardSound();
    void StartEffect();
    void RuneEffect_Sound();
    void Start_Result();
    void Initialized();

protected:
    // The draw after the grade: type, pictures, the reveal, the rune stored at once.
    void draw(int grade);
    virtual bool shows_retry() const { return true; }
    virtual void after_draw() {}

private:
    float m_close_x = 0;
};

class NormalBox_Pop : public BoxPop {
public:
    void PickRandomRune();
};

class PrimiumBox_Pop : public BoxPop {
public:
    int Kind = 1;  // 1 diamonds or the sale control, 2 a key, 3 free
    pk::Object* Dia_Price = nullptr;
    pk::Object* Key_Price = nullptr;
    pk::Text* Tx_KeyCount = nullptr;

    void awake() override;
    void PickRandomRune(int kind);
    void SetRebuy_Icon();

protected:
    bool shows_retry() const override { return Kind != 2; }
    void after_draw() override { SetRebuy_Icon(); }
};

class PackageRune_Pop : public pk::Component {
public:
    std::array<int, 2> Frame_Grade_Image{};  // rare, epic frames
    std::array<pk::Object*, 3> Frame_Image{};
    std::array<pk::Image*, 3> Frame_Images{};  // the cards' frame pictures
    std::array<pk::Image*, 3> Icon_Image{};
    std::vector<int> Rune_Images;              // rune pictures by type
    pk::Object* Close_Bttn = nullptr;

    void awake() override;
    // Shows the cards of runes already granted (grade 1: three rare, grade 2: one or two epic).
    void StartCard(int grade, const std::vector<Rune_Type>& runes);
    void Close_Bttn_On();
    int RandomPick_Rare();
    int RandomPick_Epic();
};
