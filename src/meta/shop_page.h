#pragma once
// The shop page: the two rune boxes' labels and free timers, the package ladder, and the gold
// packs with their confirmation and coin flight.
//
// - The free timers run on the record's UTC clock every fixed step while the page is active. A
//   clock set back shows the box as still locked (the span is negative), never as free.
// - A package grant and a gold pack act once: the flag or the confirmation is consumed first.
#include <array>
#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "meta/meta_hub.h"
#include "platform/component.h"
#include "platform/handle.h"
#include "platform/math.h"

namespace pk {
class Image;
class Object;
class Runtime;
class Text;
}  // namespace pk

// The countdown texts: a normal box taken `span` ago, a premium one.
std::string normal_free_text(std::chrono::seconds span);
std::string premium_free_text(std::chrono::seconds span);

// One package of the ladder and one gold pack.
struct PackageGrant {
    int gold, dia, keys, rune_grade, rune_count;
};
const PackageGrant* package_grant(int idx);  // nullptr outside 0..5
struct GoldPack {
    int dia, gold;
    const char *price_label, *gold_label;
};
const GoldPack* gold_pack(int idx);  // packs 1..3, nullptr otherwise

// One gold pack's coin flight to the gold counter.
class Gold_Shop : public pk::Component {
public:
    using CoinTemplate = std::function<pk::Object&(pk::Runtime&, pk::Object* parent)>;
    CoinTemplate Pre_Coin;
    pk::Object* EndPos = nullptr;
    pk::Object* Parents = nullptr;
    pk::Handle<MetaHub> hub;
    static constexpr int k_coins = 20;

    void awake() override;
    void StartCoin_Bazier();
    void Blind_Off();

private:
    pk::Seq coins();
};

class Shop_Page : public pk::Component {
public:
    pk::Text* Tx_NormalTime = nullptr;
    pk::Text* Tx_PrimiumTime = nullptr;
    std::chrono::seconds NormalSpan{0}, PrimiumSpan{0};
    pk::Image* Normal_Icon = nullptr;
    pk::Image* Primium_Icon = nullptr;
    pk::Text* Tx_Normal_Buy = nullptr;
    pk::Text* Tx_Primium_Buy = nullptr;
    std::array<int, 3> Icons{};  // normal box icon, premium diamond icon, premium key icon
    std::array<pk::Object*, 6> Package_List{};
    pk::Handle<MetaHub> hub;

    void start() override;
    void fixed_update() override;

    void Use_NormalFree();
    void Use_PrimiumFree();
    void Normal_Free_On();
    void Normal_Free_Off();
    void Primium_Free_On();
    void Primium_Free_Off();
    void Primium_Key_Check();
    void Check_Package_Idx();
    // The offered entry's control: grants package idx once.
    void Package_Bttn(int idx);
    void Buy_Package(int idx);
};

class BuyCheck_Pop : public pk::Component {
public:
    pk::Text* Tx_Price = nullptr;
    pk::Text* Tx_GoldPrice = nullptr;
    pk::Image* Icon = nullptr;
    std::array<int, 3> Gold_Icon{};
    int Index = 0;
    Gold_Shop* Gold_Pack_1 = nullptr;
    Gold_Shop* Gold_Pack_2 = nullptr;
    Gold_Shop* Gold_Pack_3 = nullptr;
    pk::Handle<MetaHub> hub;

    void SetPrice(int idx);
    void Buy_Gold();

private:
    bool m_armed = false;  // SetPrice arms one confirmation; Buy_Gold consumes it
};
