#pragma once
// The shop page of the main screen and the pop-ups it opens: the two box reveals, the package
// cards and the gold-pack confirmation.
#include "platform/handle.h"
#include "platform/runtime.h"

struct MetaHub;
class Shop_Page;
class BuyCheck_Pop;
class NormalBox_Pop;
class PrimiumBox_Pop;
class PackageRune_Pop;
class Gold_Shop;

namespace scenes {

// Height of the shop's layout in canvas units (its centre at -k_shop_height / 2 under `page`).
constexpr float k_shop_height = 1800;

struct ShopParts {
    Shop_Page* page = nullptr;
    Gold_Shop* packs[3] = {};
};
struct ShopPops {
    NormalBox_Pop* normal = nullptr;
    PrimiumBox_Pop* premium = nullptr;
    PackageRune_Pop* package = nullptr;
    BuyCheck_Pop* buy_check = nullptr;
};

// The page's content under `page`; gold-pack coins fly in `coin_layer` to `gold_counter`.
ShopParts build_shop_page(pk::Runtime& rt, pk::Object& page, pk::Object& coin_layer, pk::Object* gold_counter,
                          pk::Handle<MetaHub> hub);
// The pop-ups, hidden, under `parent`; the confirmation is wired to the page's coin flights.
ShopPops build_shop_pops(pk::Runtime& rt, pk::Object& parent, const ShopParts& shop, pk::Handle<MetaHub> hub);

}  // namespace scenes
