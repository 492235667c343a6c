#pragma once
// The rune information pop-up (an inventory rune) and the rune detail pop-up (an equipped rune,
// with the take-off control). The hub opens and closes them; these fill their texts.
#include "platform/component.h"
#include "platform/ui.h"
#include "runes/rune_type.h"

class Rune_Page;

class RunePopBase : public pk::Component {
public:
    pk::Image* Rune_Image = nullptr;
    Rune_Type _Type = END;
    pk::Text* tx_Grade = nullptr;
    pk::Text* tx_Value = nullptr;
    pk::Text* tx_Explanation = nullptr;
    pk::Object* AttIcon = nullptr;       // shown with a value
    pk::Object* Atility_Text = nullptr;  // shown with an explanation

    // The texts of a type; types above 35 leave the pop-up as it is.
    void SelectItem(Rune_Type type);
};

class RuneInfo_Pop final : public RunePopBase {
public:
    void SetRuneInfo(Rune_Type type) { SelectItem(type); }
};

class RuneDetail_Pop final : public RunePopBase {
public:
    int SlotIdx = -1;
    Rune_Page* Page = nullptr;

    void SetRuneImage(Rune_Type type, int idx);
    // Take-off control: acts once per opening, so a second tap while the pop-up closes returns
    // nothing more.
    void ClearRune();
};
