#pragma once
// What the rune screen asks of the front-end hub, which owns the menu input gate, the
// information-tab flag, the rune pop-ups and the toasts. The hub implements it and hands it to
// Rune_Page as a checked handle; without a hub, input is open and pop-ups and toasts are skipped.
#include "runes/rune_type.h"

struct RuneHubHooks {
    virtual ~RuneHubHooks() = default;
    virtual bool Main_Touch() const = 0;  // menu input open; cleared during long menu animations
    virtual void SetMain_Touch(bool open) = 0;
    virtual bool Info_Tab() const = 0;    // a page information tab is open
    virtual void SetInfo_Tab(bool open) = 0;
    virtual void Runeinfo_Pop_On(Rune_Type type) = 0;             // about an inventory rune
    virtual void Runeinfo_Pop_Off() = 0;                          // its close: marks off, tabs reset
    virtual void RuneInfo_Off_Select() = 0;                       // its select: closes, then chooses the rune
    virtual void RuneDetail_Pop_On(Rune_Type type, int slot) = 0;  // about an equipped rune
    virtual void RuneDetail_Pop_Off() = 0;
    virtual void EmptyGold_Pop_On() = 0;  // "not enough gold" toast
    virtual void EmptyDia_Pop_On() = 0;   // "not enough diamonds" toast
};
