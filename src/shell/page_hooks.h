#pragma once
// What the hub and the page row ask of the pages whose rules live elsewhere: the rune page and
// its pop-ups, the shop with its boxes, the ability page.
//
// - The hub and MainLayer hold checked handles to these; the main screen builder sets them.
// - Every operation is pure: a page that is not built yet is wired to an explicit stand-in
//   (the "coming soon" pages of the main screen builder), never to a silent default.
// - Names are the owning components' own operation names.
#include "data/rune_type_fwd.h"

// The rune page, its inventory and the rune detail / information pop-ups.
struct RuneViewHooks {
    virtual ~RuneViewHooks() = default;
    virtual void InitPage() = 0;                                // back to the page's resting state
    virtual void Tab_1_On() = 0;                                // first tab of the rune page
    virtual void SetRuneImage(Rune_Type type, int slot) = 0;    // detail pop-up: the slot's rune
    virtual void SetRuneInfo(Rune_Type type) = 0;               // information pop-up: the rune
    virtual void All_Off() = 0;                                 // inventory: every highlight off
    virtual void SelectItem() = 0;                              // inventory: select the shown item again
};

// The shop page, its confirmation and the box and package pop-ups.
struct ShopHooks {
    virtual ~ShopHooks() = default;
    virtual void Use_NormalFree() = 0;                          // consumes the free normal box
    virtual void Use_PrimiumFree() = 0;                         // consumes the free premium box
    virtual void Primium_Key_Check() = 0;                       // refreshes the premium button
    virtual void SetPrice(int idx) = 0;                         // gold-for-diamonds confirmation
    virtual void PickRandomRune() = 0;                          // normal box pop-up
    virtual void PrimiumBox_Pop_PickRandomRune(int kind) = 0;   // 1 diamonds/sale, 2 key, 3 free
    virtual void StartCard(int grade, int count) = 0;           // package pop-up's card reveal
};

// The ability page.
struct AbilityHooks {
    virtual ~AbilityHooks() = default;
    virtual void CheckGold() = 0;  // refreshes the ability button's price state
};
