/*
 * Runs the shop page: the free-box countdowns, the package ladder, and the gold packs with their
 * coin flight. The Data_Manager record holds the shared state, and the labels are redrawn from it.
 * fixed_update turns elapsed time into countdown text and sets a free flag once the wait is over;
 * the Use_ methods store a new start time and clear it. Package_Bttn checks the offer and wraps
 * Buy_Package in one save. SetPrice must come before each Buy_Gold, which pays and starts a flight
 * that blocks menu input until Blind_Off.
 */
#include "meta/shop_page.h"

#include <algorithm>
#include <cstdio>

#include "attacks/beziercurve.h"
#include "data/data_manager.h"
#include "meta/rune_boxes.h"
#include "platform/object.h"
#include "platform/runtime.h"
#include "platform/ui.h"

namespace {

// Columns are gold, diamonds, keys, rune grade and rune count; grade 0 means no runes. Grade and
// count must be a pair that draw_package_runes handles, or the package grants no runes.
constexpr PackageGrant k_packages[6] = {
    {5000, 200, 1, 0, 0},     {10000, 1000, 3, 0, 0},  {10000, 1500, 5, 1, 3},
    {20000, 2500, 8, 2, 1},   {25000, 3500, 10, 2, 1}, {30000, 6000, 15, 2, 2},
};
// The labels are separate text, so a changed amount needs its label changed too.
constexpr GoldPack k_gold_packs[3] = {
    {30, 4500, "30", "4,500G"}, {80, 13000, "80", "13,000G"}, {200, 39000, "200", "39,000G"}};

struct Parts {
    long long days, hours, minutes, seconds;
};
// Components of a span as a clock shows them: whole days, then hours 0..23 and so on. A clock
// set back (a negative span) counts as no time elapsed, as the bonus-stage timer does.
Parts parts_of(std::chrono::seconds span) {
    long long s = std::max<long long>(0, span.count());
    // 93784 seconds gives 1 day, 2 hours, 3 minutes and 4 seconds.
    return {s / 86400, (s / 3600) % 24, (s / 60) % 60, s % 60};
}

void set_text(pk::Text* t, std::string s) {
    if (t) t->text = std::move(s);
}

}  // namespace

// Subtracts each field from 5:59:59, so no borrowing is needed: 1h 10m 20s elapsed reads "Free 4h
// 49m 39s". Days are ignored, so the text only holds for spans under six hours.
std::string normal_free_text(std::chrono::seconds span) {
    Parts p = parts_of(span);
    char buf[112];
    std::snprintf(buf, sizeof buf, "Free %lldh %02lldm %02llds", 5 - p.hours, 59 - p.minutes, 59 - p.seconds);
    return buf;
}

// The same method from 2d 23h 59m: 1 day, 5 hours and 30 minutes elapsed reads "Free 1d 18h 29m".
std::string premium_free_text(std::chrono::seconds span) {
    Parts p = parts_of(span);
    char buf[112];
    std::snprintf(buf, sizeof buf, "Free %lldd %02lldh %02lldm", 2 - p.days, 23 - p.hours, 59 - p.minutes);
    return buf;
}

const PackageGrant* package_grant(int idx) { return idx >= 0 && idx < 6 ? &k_packages[idx] : nullptr; }
const GoldPack* gold_pack(int idx) { return idx >= 1 && idx <= 3 ? &k_gold_packs[idx - 1] : nullptr; }

// ---------------------------------------------------------------- the page

void Shop_Page::start() {
    if (Data_Manager* d = Data_Manager::_Inst) {
        d->NormalFree ? Normal_Free_On() : Normal_Free_Off();
        d->PrimiumFree ? Primium_Free_On() : Primium_Free_Off();
    }
    // Must follow the premium label above, because it replaces the diamond price with the key
    // count when there are keys.
    Primium_Key_Check();
    Check_Package_Idx();
}

void Shop_Page::fixed_update() {
    Data_Manager* d = Data_Manager::_Inst;
    if (!d) return;
    const pk::UtcTime now = d->now();
    if (!d->NormalFree) {
        NormalSpan = now - d->NormalTime;
        set_text(Tx_NormalTime, normal_free_text(NormalSpan));
        Parts p = parts_of(NormalSpan);
        // The days test is needed because hours wrap at 24: after 26 hours p.hours is only 2.
        // Normal_Free_On then blanks the countdown text written just above.
        if (p.hours > 5 || p.days > 0) {
            d->NormalFree = true;
            Normal_Free_On();
        }
    }
    if (!d->PrimiumFree) {
        PrimiumSpan = now - d->PrimiumTime;
        set_text(Tx_PrimiumTime, premium_free_text(PrimiumSpan));
        if (parts_of(PrimiumSpan).days >= 3) {
            d->PrimiumFree = true;
            Primium_Free_On();
        }
    }
}

// Restarts the six-hour wait. With the flag cleared, the next fixed_update writes the countdown
// again.
void Shop_Page::Use_NormalFree() {
    Data_Manager* d = Data_Manager::_Inst;
    if (!d) return;
    d->SaveNormal_Time();
    d->NormalFree = false;
    d->SaveNormalFree();
    Normal_Free_Off();
}

void Shop_Page::Use_PrimiumFree() {
    Data_Manager* d = Data_Manager::_Inst;
    if (!d) return;
    d->SavePrimium_Time();
    d->PrimiumFree = false;
    d->SavePrimiumFree();
    Primium_Free_Off();
}

void Shop_Page::Normal_Free_On() {
    set_text(Tx_Normal_Buy, "Free");
    set_text(Tx_NormalTime, " ");
    if (Normal_Icon) Normal_Icon->sprite = Icons[0];
}

void Shop_Page::Normal_Free_Off() {
    if (Data_Manager* d = Data_Manager::_Inst) set_text(Tx_Normal_Buy, std::to_string(d->Normal_Price));
    if (Normal_Icon) Normal_Icon->sprite = Icons[0];
}

void Shop_Page::Primium_Free_On() {
    set_text(Tx_Primium_Buy, "Free");
    set_text(Tx_PrimiumTime, " ");
}

// Writes the diamond price whatever the key count; Primium_Key_Check decides between the two.
void Shop_Page::Primium_Free_Off() {
    if (Data_Manager* d = Data_Manager::_Inst) set_text(Tx_Primium_Buy, std::to_string(d->Primium_Price));
}

// A free box comes first, then keys, then diamonds. With three keys the label reads "x 3".
void Shop_Page::Primium_Key_Check() {
    Data_Manager* d = Data_Manager::_Inst;
    if (!d) return;
    if (d->PrimiumFree) {
        Primium_Free_On();
    } else if (d->PrimiumKey <= 0) {
        if (Primium_Icon) Primium_Icon->sprite = Icons[1];
        set_text(Tx_Primium_Buy, std::to_string(d->Primium_Price));
    } else {
        if (Primium_Icon) Primium_Icon->sprite = Icons[2];
        set_text(Tx_Primium_Buy, "x " + std::to_string(d->PrimiumKey));
    }
}

// Package_Idx counts from 1 and the list from 0, so 1 shows entry 0. A value past the last entry,
// or no record, hides them all.
void Shop_Page::Check_Package_Idx() {
    const Data_Manager* d = Data_Manager::_Inst;
    for (size_t i = 0; i < Package_List.size(); ++i)
        if (Package_List[i]) Package_List[i]->set_active(d && d->Package_Idx == int(i) + 1);
}

void Shop_Page::Package_Bttn(int idx) {
    Data_Manager* d = Data_Manager::_Inst;
    if (!d || idx < 0 || idx >= int(d->Package_Buy.size()) || d->Package_Buy[size_t(idx)]) return;
    if (d->Package_Idx != idx + 1) return;  // only the offered package can be taken
    // The bought flag, the whole grant and the next offer are one save: a kill keeps the package
    // offered or granted, never marked bought with its contents missing.
    auto batch = d->save_batch();
    // The batch lives until this method returns, so both calls fall inside it.
    d->SavePackage_Buy(idx);
    Buy_Package(idx);
}

// Does not check whether the package was already bought; Package_Bttn does that first.
void Shop_Page::Buy_Package(int idx) {
    Data_Manager* d = Data_Manager::_Inst;
    if (!d) return;
    if (const PackageGrant* g = package_grant(idx)) {
        d->SetGameGold(g->gold);
        d->SetGameDia(g->dia);
        d->SetPrimiumKey(g->keys);
        if (g->rune_grade > 0) {
            // The runes belong to the inventory from now on; the reveal only shows them.
            std::vector<Rune_Type> runes = draw_package_runes(rt().random(), g->rune_grade, g->rune_count);
            if (auto* h = hub.get()) h->PackageRune_Pop_On(g->rune_grade, runes);
        }
        d->ADdPackge_Idx();
    }
    // Runs after the index has advanced, so the next offer appears. The key label follows because
    // the grant may have added keys.
    Check_Package_Idx();
    Primium_Key_Check();
}

// ---------------------------------------------------------------- gold packs

void BuyCheck_Pop::SetPrice(int idx) {
    Index = idx;
    // Armed even for an unknown index; Buy_Gold then finds no pack and just closes the pop-up.
    m_armed = true;
    const GoldPack* pack = gold_pack(idx);
    if (!pack) return;
    if (Icon) Icon->sprite = Gold_Icon[size_t(idx - 1)];
    set_text(Tx_Price, pack->price_label);
    set_text(Tx_GoldPrice, pack->gold_label);
}

void BuyCheck_Pop::Buy_Gold() {
    // One payment per opening: a second press while the pop-up closes does nothing.
    if (!m_armed) return;
    m_armed = false;
    Data_Manager* d = Data_Manager::_Inst;
    if (const GoldPack* pack = gold_pack(Index); pack && d) {
        // An exact balance is enough: 30 diamonds buy pack 1, 29 bring up the toast.
        if (d->GameDia < pack->dia) {
            if (auto* h = hub.get()) h->EmptyDia_Pop_On();
        } else {
            auto batch = d->save_batch();  // the diamonds with the gold they buy: one save
            // The setters take a change rather than a new total, hence the minus sign.
            d->SetGameDia(-pack->dia);
            d->SetGameGold(pack->gold);
            // In pack order, since Index counts from 1.
            Gold_Shop* flights[3] = {Gold_Pack_1, Gold_Pack_2, Gold_Pack_3};
            if (Gold_Shop* g = flights[Index - 1]) g->StartCoin_Bazier();
        }
    }
    if (auto* h = hub.get()) h->Buy_Check_Pop_Off();
}

void Gold_Shop::awake() { op("Blind_Off", [this] { Blind_Off(); }); }

// Input goes off before the flight starts, and the delayed Blind_Off gives it back without waiting
// on the coins.
void Gold_Shop::StartCoin_Bazier() {
    if (auto* h = hub.get()) h->SetMainTouch(false);
    invoke("Blind_Off", 3.f);
    start_sequence(coins());
}

void Gold_Shop::Blind_Off() {
    if (auto* h = hub.get()) h->SetMainTouch(true);
}

pk::Seq Gold_Shop::coins() {
    co_await pk::wait_seconds(0.7);
    for (int i = 0; i < k_coins; ++i) {
        // A missing template, parent or end point skips the coin but not the wait.
        if (Pre_Coin && Parents && EndPos) {
            pk::Object& coin = rt().instantiate(Pre_Coin, Parents);
            coin.set_world_position(object().world_position());
            coin.local_scale = {0.8f, 0.8f, 1};
            if (auto* curve = coin.get<Beziercurve>()) curve->SetPoint(object().world_position(), EndPos->world_position());
        }
        // Staggers the coins so they leave as a trail instead of all at once.
        co_await pk::wait_seconds(0.01);
    }
}
