#pragma once
// What the ability page, the shop and the box pop-ups ask of the main screen's hub. The hub
// implements it and hands it to them as a checked handle.
#include <string>
#include <vector>

#include "data/rune_type_fwd.h"

struct MetaHub {
    virtual ~MetaHub() = default;
    virtual void Tutorial_Off() = 0;           // hides the tutorial overlays
    virtual void SetMainTouch(bool on) = 0;     // the menu input gate
    virtual void Ability_LevelUp_Pop_On() = 0;  // opens the level-up pop-up
    virtual void ReportEvent(const std::string& name) = 0;  // attribution
    virtual void EmptyDia_Pop_On() = 0;         // "not enough diamonds" toast
    virtual void Buy_Check_Pop_Off() = 0;       // closes the gold-pack confirmation
    // Opens the package card reveal showing runes the purchase has already added.
    virtual void PackageRune_Pop_On(int grade, const std::vector<Rune_Type>& runes) = 0;
    virtual void NormalBox_Sale_Pop_On() = 0;   // the normal box's retry at its sale price
    virtual void PrimiumBox_Sale_Pop_On() = 0;
    virtual void Box_Pop_Off(bool premium) = 0;  // the close control of a box pop-up
    // The shop page's controls: the hub checks and takes the price, then opens and draws.
    virtual void NormalBox_Pop_On() = 0;
    virtual void PrimiumBox_Pop_On() = 0;
    virtual void Buy_Check_Pop_On(int idx) = 0;
    virtual void PackageRune_Pop_Off() = 0;
    virtual void BoxInfo_Pop_On() = 0;
};
