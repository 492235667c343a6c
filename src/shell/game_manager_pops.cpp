// The hub's pop-up and toast entries: boxes with their price checks, the video offer, the
// rune, ability, shop, world-map, rate-us and quit pop-ups.
#include <algorithm>
#include <cmath>

#include "ads/ad_communicator.h"
#include "audio/sound_managers.h"
#include "data/data_manager.h"
#include "platform/object.h"
#include "platform/random.h"
#include "platform/runtime.h"
#include "platform/social_sdk.h"
#include "meta/rune_boxes.h"
#include "meta/shop_page.h"
#include "runes/rune_ctr.h"
#include "runes/rune_page.h"
#include "runes/rune_pops.h"
#include "shell/game_manager.h"
#include "shell/number_format.h"
#include "shell/hub_pops.h"
#include "shell/main_title.h"
#include "shell/world_map_pop.h"

namespace {

// Null when no data manager exists; the entries that use it check for that and then leave purse
// and boxes untouched.
Data_Manager* data() { return Data_Manager::_Inst; }
void cue(Effect1Cue c) { EffectSound_1_Manager::cue(c); }

}  // namespace

void Game_Manager::Pop_Off() {
    // Hides without the closing animation, so nothing is still fading when a screen starts over.
    // The list is a selection: Buy_Check_Pop, RuneInfo_Pop, BoxInfo_Pop and the two empty-purse
    // toasts are left as they are. A new pop-up that must vanish with the rest has to be added
    // here.
    for (const ObjectRef* ref : {&Ability_LevelUp_Pop, &Rune_Effect_Pop, &WorldMap_Pop, &RuneDetail_Pop, &NormalBox_Pop,
                                 &PrimiumBox_Pop, &Quit_Pop, &LoadingAds_Pop, &RateUs_Pop, &Package_Pop, &RVFail_Pop})
        shell::hide_pop(ref->get());
}

// ---- diamonds for a video

void Game_Manager::Ad_Dia_Active() {
    pk::Object* button = Ad_Bttn.get();
    if (!button) return;
    // Only a draw of 0 shows the button; any other result hides it, so each call can also take
    // away a button that was showing.
    button->set_active(rt().random().range(0, 2) == 0);
}

void Game_Manager::Ad_Dia() {
    // The answer can arrive after a reload has replaced this hub. The checked handle then reads
    // empty and the callback does nothing, where a captured this would dangle.
    auto self = handle_as<Game_Manager>();
    AdCommunicator::Instance(rt()).showVideo([self](bool rewarded) {
        if (Game_Manager* hub = self.get()) hub->on_dia_video(rewarded);
    });
}

void Game_Manager::on_dia_video(bool rewarded) {
    if (rewarded) {
        if (Main_Title* t = title.get()) t->StartCoin_Bazier();
        // The setter takes a change, not a new total: 100 diamonds become 120 here, and the box
        // prices below go in as negative amounts.
        if (Data_Manager* d = data()) d->SetGameDia(k_video_diamonds);
    }
    // Runs with or without the reward, so the offer is gone after one try until Ad_Dia_Active
    // draws it again.
    shell::hide_pop(Ad_Bttn.get());
}

void Game_Manager::ReportEvent(const std::string& name) { pk::track_event(name); }

// ---- normal box

void Game_Manager::open_normal_box() {
    // Charges nothing itself. Callers must have taken the price or confirmed the free box first,
    // and hold a save batch around the call so payment and rune are stored together.
    shell::open_pop(NormalBox_Pop.get());
    if (::NormalBox_Pop* pop = normal_box.get()) pop->PickRandomRune();
}

void Game_Manager::NormalBox_Pop_On() {
    cue(Effect1Cue::Sound_Click_On);
    Data_Manager* d = data();
    if (!d) return;
    // A free box takes precedence over gold. NormalFree is not cleared here but only after a
    // rewarded video, so an abandoned one costs the player nothing.
    if (d->NormalFree) {
        // One video at a time: a second press while it shows does nothing. A video closed
        // early, failed or never answered leaves no show open, so the next press asks again.
        AdCommunicator& ads = AdCommunicator::Instance(rt());
        if (ads.videoShowing()) return;
        auto self = handle_as<Game_Manager>();
        ads.showVideo([self](bool rewarded) {
            // The answer may come late: from a hub that is gone, or after the box was taken.
            if (Game_Manager* hub = self.get()) hub->on_normal_box_video(rewarded);
        });
        return;
    }
    // Having exactly the price is enough: with a price of 1000, 1000 gold buys the box and leaves
    // 0, while 999 only brings the toast.
    if (d->GameGold < d->Normal_Price) {
        EmptyGold_Pop_On();
        return;
    }
    // The price and the rune it buys are one save: a kill between them keeps both or neither.
    auto batch = d->save_batch();
    d->SetGameGold(-d->Normal_Price);
    open_normal_box();
}

// NormalBox_RV_Result
void Game_Manager::on_normal_box_video(bool rewarded) {
    if (!rewarded) {
        // NormalFree is still set at this point, so the next press offers the video again.
        RVFail_Pop_On();
        return;
    }
    Data_Manager* d = data();
    if (!d || !d->NormalFree) return;  // the free box was used meanwhile
    // Keeps the rune and the use of the free box in one save; otherwise a kill between them could
    // leave the rune granted and the box still free.
    auto batch = d->save_batch();
    open_normal_box();
    if (Shop_Page* shop = Shop_Layer.get()) shop->Use_NormalFree();
    pk::track_event("RV_Complete");
}

void Game_Manager::NormalBox_Sale_Pop_On() {
    cue(Effect1Cue::Sound_Click_On);
    Data_Manager* d = data();
    if (!d) return;
    // "Again" does not look at NormalFree: it charges gold even if a free box is waiting. The
    // price comes from the same function as the information text, so the two cannot differ.
    const int price = NormalAgain_Price(*d);
    if (d->GameGold < price) {
        EmptyGold_Pop_On();
        return;
    }
    auto batch = d->save_batch();
    d->SetGameGold(-price);
    open_normal_box();
}

void Game_Manager::NormalBox_Pop_Off() {
    cue(Effect1Cue::Sound_Click_On);
    shell::hide_pop(NormalBox_Pop.get());
}

// ---- premium box

void Game_Manager::open_primium_box(int kind) {
    // The kind tells the pop-up how the box was paid: 1 for diamonds, 2 for a key, 3 for the free
    // box. "Again" passes 1 for both diamonds and a key.
    shell::open_pop(PrimiumBox_Pop.get());
    if (::PrimiumBox_Pop* pop = primium_box.get()) pop->PickRandomRune(kind);
}

void Game_Manager::PrimiumBox_Pop_On() {
    cue(Effect1Cue::Sound_Click_On);
    Data_Manager* d = data();
    if (!d) return;
    Shop_Page* shop = Shop_Layer.get();
    // Opened before the branches so that it covers whichever payment is used. On the early return
    // for too few diamonds nothing has changed yet.
    auto batch = d->save_batch();  // the price (or the free box, or a key) with the rune it buys
    // Payment goes free box first, then a key, then diamonds. A key is therefore never spent while
    // a free box waits, and diamonds are never spent while a key is left.
    if (d->PrimiumFree) {
        open_primium_box(3);
        if (shop) shop->Use_PrimiumFree();
    } else if (d->PrimiumKey <= 0) {
        if (d->GameDia < d->Primium_Price) {
            EmptyDia_Pop_On();
            return;
        }
        d->SetGameDia(-d->Primium_Price);
        open_primium_box(1);
    } else {
        d->PrimiumKey = std::max(0, d->PrimiumKey - 1);
        // The key count is written straight to the field, unlike gold and diamonds, which go
        // through their setters, so it needs its own save call.
        d->SavePrimiumKey();
        open_primium_box(2);
    }
    // Reached only after a box was opened, when the free box or the key count may just have
    // changed and the shop page has to follow.
    if (shop) shop->Primium_Key_Check();
}

void Game_Manager::PrimiumBox_Sale_Pop_On() {
    cue(Effect1Cue::Sound_Click_On);
    Data_Manager* d = data();
    if (!d) return;
    auto batch = d->save_batch();
    // As with the normal box, a waiting free box is ignored here. A key is used before diamonds,
    // and only the diamond price is reduced.
    if (d->PrimiumKey <= 0) {
        const int price = PrimiumAgain_Price(*d);
        if (d->GameDia < price) {
            EmptyDia_Pop_On();
            return;
        }
        d->SetGameDia(-price);
    } else {
        d->PrimiumKey = std::max(0, d->PrimiumKey - 1);
        d->SavePrimiumKey();
    }
    open_primium_box(1);
    if (Shop_Page* shop = Shop_Layer.get()) shop->Primium_Key_Check();
}

void Game_Manager::PrimiumBox_Pop_Off() {
    cue(Effect1Cue::Sound_Click_On);
    shell::hide_pop(PrimiumBox_Pop.get());
}

// ---- runes

void Game_Manager::RuneDetail_Pop_On(Rune_Type type, int idx) {
    shell::open_pop(RuneDetail_Pop.get());
    cue(Effect1Cue::Sound_PopOn);
    if (::RuneDetail_Pop* pop = rune_detail.get()) pop->SetRuneImage(type, idx);
}

void Game_Manager::RuneDetail_Pop_Off() { shell::close_pop(RuneDetail_Pop.get()); }

void Game_Manager::Runeinfo_Pop_On(Rune_Type type) {
    cue(Effect1Cue::Sound_PopOn);
    shell::open_pop(RuneInfo_Pop.get());
    if (::RuneInfo_Pop* pop = rune_info.get()) pop->SetRuneInfo(type);
}

// Closing without a choice: the selection is reset through All_Off and the page set up again.
// RuneInfo_Off_Select closes the same pop-up but goes on to SelectItem, so the two must not be
// swapped.
void Game_Manager::Runeinfo_Pop_Off() {
    shell::close_pop(RuneInfo_Pop.get());
    if (Rune_Page* page = Rune_Ctr.get()) {
        if (page->RuneCtr) page->RuneCtr->All_Off();
        page->InitPage();
    }
}

void Game_Manager::RuneInfo_Off_Select() {
    shell::close_pop(RuneInfo_Pop.get());
    if (Rune_Page* page = Rune_Ctr.get(); page && page->RuneCtr) page->RuneCtr->SelectItem();
}

// ---- world map

void Game_Manager::WorldMap_Pop_On() {
    cue(Effect1Cue::Sound_Map_Bttn);
    pk::Object* pop = WorldMap_Pop.get();
    if (!pop) return;
    // Activated ahead of open_pop so that LockCheck works on an active map and is done before the
    // opening animation starts.
    pop->set_active(true);
    cue(Effect1Cue::Sound_PopOn);
    if (WolrdMap_Pop* map = world_map.get()) map->LockCheck();
    shell::open_pop(pop);
}

void Game_Manager::WorldMap_Pop_Off() {
    shell::close_pop(WorldMap_Pop.get());
    // Picture and title are refreshed on every close, whether or not another world was picked on
    // the map.
    Change_Select_Map_Image();
    SetTitleText();
}

// ---- abilities, shop, packages, box information

void Game_Manager::Ability_LevelUp_Pop_On() {
    cue(Effect1Cue::Sound_PopOn);
    shell::open_pop(Ability_LevelUp_Pop.get());
}

void Game_Manager::Ability_LevelUp_Pop_Off_Ani() { shell::close_pop(Ability_LevelUp_Pop.get()); }

void Game_Manager::Ability_LevelUp_Pop_Off() { shell::hide_pop(Ability_LevelUp_Pop.get()); }

void Game_Manager::Buy_Check_Pop_On(int idx) {
    cue(Effect1Cue::Sound_PopOn);
    shell::open_pop(Buy_Check_Pop.get());
    if (BuyCheck_Pop* pop = buy_check.get()) pop->SetPrice(idx);
}

void Game_Manager::Buy_Check_Pop_Off() { shell::close_pop(Buy_Check_Pop.get()); }

void Game_Manager::PackageRune_Pop_On(int grade, const std::vector<Rune_Type>& runes) {
    // Stored first because the overload below shows what is in m_package_runes; the count passed
    // on equals its size, so nothing is trimmed.
    m_package_runes = runes;
    PackageRune_Pop_On(grade, int(runes.size()));
}

void Game_Manager::PackageRune_Pop_On(int grade, int count) {
    shell::open_pop(Package_Pop.get());
    // Can only shorten the list: with 3 runes waiting, a count of 5 keeps 3 and a count of 2 keeps
    // the first 2. The max turns a negative count into 0; cast directly, -1 would become a huge
    // size and keep them all.
    m_package_runes.resize(std::min(m_package_runes.size(), size_t(std::max(count, 0))));
    if (PackageRune_Pop* reveal = package_reveal.get()) reveal->StartCard(grade, m_package_runes);
    // Emptied so a later reveal cannot show the same runes again. The purchase has already added
    // them, so only the display list is lost.
    m_package_runes.clear();
}

void Game_Manager::PackageRune_Pop_Off() { shell::hide_pop(Package_Pop.get()); }

// A normal price of 2000 gives 1500 here. Both the charge and the information text call this, so a
// change applies to the two at once.
int Game_Manager::NormalAgain_Price(const Data_Manager& d) { return d.Normal_Price - 500; }
int Game_Manager::PrimiumAgain_Price(const Data_Manager& d) { return d.Primium_Price - 40; }

namespace {

// "normal 53%  rare 45%  epic 2%": each grade a box can give and its chance, read off the draw.
std::string grade_chances(int (*grade_of)(int), int first, int last) {
    // The position in this table is the grade number, 0 to 4.
    static const char* const names[] = {"normal", "rare", "epic", "legend", "mystic"};
    int counts[5] = {};
    // Feeds every roll from first to last, both included, through the real grade rule once,
    // counting each as equally likely. The clamp keeps an unexpected grade inside the array.
    for (int r = first; r <= last; ++r) ++counts[std::clamp(grade_of(r), 0, 4)];
    std::string out;
    for (int g = 0; g < 5; ++g) {
        if (!counts[g]) continue;
        // With 101 rolls, a grade hit twice is 1.98 and shows as 2%. The minimum of 1 keeps a
        // possible grade from reading 0%, as 1 roll in 300 would. Because of the rounding the
        // figures need not add up to 100.
        const int percent = std::max(1, int(std::lround(100.0 * counts[g] / (last - first + 1))));
        out += (out.empty() ? "" : "  ") + std::string(names[g]) + " " + std::to_string(percent) + "%";
    }
    return out;
}

}  // namespace

std::string Game_Manager::BoxInfo_Text(const Data_Manager& d) {
    // The normal box is counted over 101 rolls, 0 to 100, and the premium box over 100, 1 to 100.
    // The chances shown hold only while these ranges match the ones the boxes draw from.
    return "Normal box: " + format_grouped(d.Normal_Price) + " gold, or free with a video\n" + grade_chances(normal_box_grade, 0, 100) +
           "\nAgain: " + format_grouped(NormalAgain_Price(d)) + " gold\n\nPremium box: " + format_grouped(d.Primium_Price) +
           " diamonds or a key\n" + grade_chances(premium_box_grade, 1, 100) + "\nAgain: " + format_grouped(PrimiumAgain_Price(d)) +
           " diamonds or a key";
}

void Game_Manager::BoxInfo_Pop_On() {
    cue(Effect1Cue::Sound_PopOn);
    // Rebuilt at every opening, so it follows the current prices; without data the previous text
    // stays.
    if (Data_Manager* d = data(); d && Tx_BoxInfo) Tx_BoxInfo->text = BoxInfo_Text(*d);
    shell::open_pop(BoxInfo_Pop.get());
}

void Game_Manager::BoxInfo_Pop_Off() { shell::close_pop(BoxInfo_Pop.get()); }

// ---- quit

void Game_Manager::Quit_Pop_On() { shell::open_pop(Quit_Pop.get()); }

void Game_Manager::Quit_Pop_Off() { shell::hide_pop(Quit_Pop.get()); }

void Game_Manager::Quit_Game() { rt().device().quit(); }

// ---- toasts

void Game_Manager::EmptyGold_Pop_On() { shell::show_toast(EmptyGold_Pop.get()); }
// Toasts hide themselves when their animation ends; the Off entries cut one short.
void Game_Manager::EmptyGold_Pop_Off() { shell::hide_pop(EmptyGold_Pop.get()); }
void Game_Manager::EmptyDia_Pop_On() { shell::show_toast(EmptyDia_Pop.get()); }
void Game_Manager::EmptyDia_Pop_Off() { shell::hide_pop(EmptyDia_Pop.get()); }
void Game_Manager::RVFail_Pop_On() { shell::show_toast(RVFail_Pop.get()); }
void Game_Manager::RVFail_Pop_Off() { shell::hide_pop(RVFail_Pop.get()); }
void Game_Manager::LoadingAdsPop_On() { shell::show_toast(LoadingAds_Pop.get()); }
void Game_Manager::LoadingAdsPop_Off() { shell::hide_pop(LoadingAds_Pop.get()); }
