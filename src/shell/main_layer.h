#pragma once
// The main screen's row of five pages (shop, rune, title, ability, settings) and its bottom bar.
//
// - MainLayer moves the row and animates the bar: every change runs its 0.5 s moves at once and
//   MoveComplate snaps to the exact anchor at the end; the last change wins.
// - Every change does nothing while the hub's input gate Main_Touch is false.
// - The anchors sit beside the row (not in it): the row moves to the anchor on the opposite side
//   of its page, so moving by +2W brings the shop page, at -2W in the row, to the centre.
#include <array>
#include <cstdint>

#include "platform/component.h"
#include "platform/handle.h"
#include "platform/math.h"

namespace pk {
class Object;
}

class Ability_Ctr;
class Rune_Page;
class ScrollRectSnap;

enum Layer_State : int32_t {
    Layer_Shop = 0,
    Layer_Rune = 1,
    Layer_Title = 2,
    Layer_Ability = 3,
    Layer_Setting = 4,
};

class MainLayer : public pk::Component {
public:
    Layer_State _State = Layer_Title;
    ScrollRectSnap* BodyScroll = nullptr;
    pk::Object* Title_Trans = nullptr;
    pk::Object* Rune_Trans = nullptr;
    pk::Object* Shop_Trans = nullptr;
    pk::Object* Ability_Trans = nullptr;
    pk::Object* Setting_Trans = nullptr;
    pk::Object* Title_Bttn = nullptr;
    pk::Object* Rune_Bttn = nullptr;
    pk::Object* Shop_Bttn = nullptr;
    pk::Object* Ability_Bttn = nullptr;
    pk::Object* Setting_Bttn = nullptr;
    pk::Object* Title_Icon = nullptr;
    pk::Object* Rune_Icon = nullptr;
    pk::Object* Shop_Icon = nullptr;
    pk::Object* Ability_Icon = nullptr;
    pk::Object* Setting_Icon = nullptr;
    pk::Object* Bottom_Select = nullptr;
    pk::Object* TitleLayer = nullptr;
    pk::Object* RuneLayer = nullptr;
    pk::Object* ShopLayer = nullptr;
    pk::Object* AbilityLayer = nullptr;
    pk::Object* SettingLayer = nullptr;
    pk::Handle<::Rune_Page> Rune_Page;
    pk::Handle<Ability_Ctr> Ability;
    float LPos = 340, RPos = 260, TitlePos = 40;
    pk::Vec3 SelectScale{1.43f, 1, 1};
    float Width = 1080;  // W: the width of the row's rectangle, canvas units

    static constexpr float k_move_seconds = 0.5f;

    MainLayer();
    void start() override;

    void Title_Layer_Bttn() { change(Layer_Title, true); }
    void Rune_Layer_Bttn() { change(Layer_Rune, true); }
    void Shop_Layer_Bttn() { change(Layer_Shop, true); }
    void Ability_Layer_Bttn() { change(Layer_Ability, true); }
    void Setting_Layer_Bttn() { change(Layer_Setting, true); }
    void SetLayerState(Layer_State state);
    void Title_Layer() { change(Layer_Title, false); }
    void Rune_Layer() { change(Layer_Rune, false); }
    void Shop_Layer() { change(Layer_Shop, false); }
    void Ability_Layer() { change(Layer_Ability, false); }
    void Setting_Layer() { change(Layer_Setting, false); }
    void MoveComplate();

    // The anchor the row moves to for a page.
    pk::Object* anchor_of(Layer_State state) const;

private:
    void change(Layer_State state, bool button);
    void page_step(Layer_State state);
    void animate(Layer_State state);
};
