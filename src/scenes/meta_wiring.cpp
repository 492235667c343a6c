/*
 * Builds the ability page and its pop-up and joins them to the hub through one component that sits
 * on the page. Calls from the page travel through its MetaHub side to Game_Manager; the
 * AbilityHooks side, returned as a handle, carries CheckGold to Ability_Ctr. When the hub's handle
 * is empty, calls meant for the hub do nothing.
 */
#include "scenes/meta_wiring.h"

#include "meta/ability_ctr.h"
#include "meta/meta_hub.h"
#include "platform/modal.h"
#include "platform/object.h"
#include "platform/social_sdk.h"
#include "scenes/ability_page.h"
#include "shell/game_manager.h"

namespace scenes {
namespace {

// Lives on the page, so it goes with the main screen; the hub is reached through its handle.
struct MetaHubLink final : pk::Component, MetaHub, AbilityHooks {
    pk::Handle<Game_Manager> hub;
    Ability_Ctr* ability = nullptr;

    Game_Manager* h() const { return hub.get(); }
    void Tutorial_Off() override { if (auto* g = h()) g->Tutorial_Off(); }
    void SetMainTouch(bool on) override { if (auto* g = h()) g->Main_Touch = on; }
    void Ability_LevelUp_Pop_On() override { if (auto* g = h()) g->Ability_LevelUp_Pop_On(); }
    void ReportEvent(const std::string& name) override { pk::track_event(name); }
    void EmptyDia_Pop_On() override { if (auto* g = h()) g->EmptyDia_Pop_On(); }
    void Buy_Check_Pop_Off() override { if (auto* g = h()) g->Buy_Check_Pop_Off(); }
    void PackageRune_Pop_On(int grade, const std::vector<Rune_Type>& runes) override {
        // Only the grade and the number of runes reach the hub, not the runes themselves.
        if (auto* g = h()) g->PackageRune_Pop_On(grade, int(runes.size()));
    }
    void NormalBox_Sale_Pop_On() override { if (auto* g = h()) g->NormalBox_Sale_Pop_On(); }
    void PrimiumBox_Sale_Pop_On() override { if (auto* g = h()) g->PrimiumBox_Sale_Pop_On(); }
    void Box_Pop_Off() override { if (auto* g = h()) g->Pop_Off(); }
    void NormalBox_Pop_On() override { if (auto* g = h()) g->NormalBox_Pop_On(); }
    void PrimiumBox_Pop_On() override { if (auto* g = h()) g->PrimiumBox_Pop_On(); }
    void Buy_Check_Pop_On(int idx) override { if (auto* g = h()) g->Buy_Check_Pop_On(idx); }
    void PackageRune_Pop_Off() override { if (auto* g = h()) g->PackageRune_Pop_Off(); }

    void CheckGold() override { if (ability) ability->CheckGold(); }
};

}  // namespace

// The page comes first because the link needs its Ability_Ctr, and the link must exist before the
// controller can be given its hub.
pk::Handle<AbilityHooks> wire_ability_page(pk::Runtime& rt, pk::Object& page, pk::Object& popup_canvas, Game_Manager& hub) {
    Ability_Ctr& ability = build_ability_page(rt, page);
    Ability_Pop& pop = build_ability_pop(rt, popup_canvas);
    auto& link = page.add<MetaHubLink>([&](MetaHubLink& l) {
        l.hub = hub.handle_as<Game_Manager>();
        l.ability = &ability;
    });
    // The link is a component of the page, so its handles carry the page's id.
    ability.hub = pk::Handle<MetaHub>(&link, page.id());
    ability.pop = pop.handle_as<Ability_Pop>();
    // The real pop-up takes the place of the hub's stand-in.
    if (pk::Object* stand_in = hub.Ability_LevelUp_Pop.get()) stand_in->destroy();
    if (pk::Object* root = pk::modal_root_of(pop.object())) hub.Ability_LevelUp_Pop = root->handle();
    return pk::Handle<AbilityHooks>(&link, page.id());
}

}  // namespace scenes
