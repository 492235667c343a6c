#pragma once
// The front-end hub: the main screen's interface switch, currency and title texts, every hub
// pop-up and toast with the price checks in front of them, battle start, slow motion, the back
// key, the loading cover and the tutorial overlays.
//
// - The newest hub wins: each load of the main screen builds a fresh one, which destroys the
//   older one and runs the whole start again. It is persistent, so the battle screens still
//   reach it (loading cover, rate-us, interstitial, back key).
// - Fields that point at main-screen objects are checked handles: they read empty on the
//   battle screens, and every operation then does nothing for them.
// - Rate-us across the reload: the outgoing battle asks for it just before the main screen is
//   loaded, and the incoming hub closes every pop-up at start. A request made off the main
//   screen is kept (s_rate_us_due) and the new hub opens the pop-up when its loading cover
//   lifts, so the player sees it once on the main screen.
// - Split: game_manager.cpp (life cycle, layers, texts, battle, time, back key, tutorial,
//   debug hooks), game_manager_pops.cpp (pop-up and toast entries, boxes, the video offer).
#include <cstdint>
#include <string>
#include <vector>

#include "data/record_hooks.h"
#include "meta/meta_hub.h"
#include "platform/component.h"
#include "platform/handle.h"

namespace pk {
class Button;
class Object;
class Text;
}  // namespace pk

class Ability_Ctr;
class BuyCheck_Pop;
class Main_Title;
class NormalBox_Pop;
class PackageRune_Pop;
class PrimiumBox_Pop;
class Rune_Page;
class RuneDetail_Pop;
class RuneInfo_Pop;
class Shop_Page;
class WolrdMap_Pop;

enum GAME_LAYER : int32_t {
    LAYER_TITLE = 0,
    LAYER_INGMAE = 1,
    LAYER_INVEN = 2,
    LAYER_SETTING = 3,
    LAYER_CONTINUE = 4,
    LAYER_RESULT = 5,
    LAYER_TUTORIAL = 6,
};

class Game_Manager : public pk::Component, public HubHooks, public MetaHub {
public:
    using ObjectRef = pk::Handle<pk::Object>;

    static inline Game_Manager* _Inst = nullptr;

    // ---- scene data
    std::vector<ObjectRef> TopUI_List;  // moved down one world unit on screens taller than 16:9
    GAME_LAYER UI_Game_Layer = LAYER_TITLE;
    bool Main_Touch = false;
    bool Info_Tab = false;
    bool Tutorial_Touch = false;
    std::vector<ObjectRef> Select_Map;  // world pictures, entry i for world i + 1
    ObjectRef UI_MainRoom, UI_MainUI;
    ObjectRef Title_Layer;
    pk::Handle<Main_Title> title;        // the Main_Title on Title_Layer
    pk::Handle<WolrdMap_Pop> world_map;  // the WolrdMap_Pop on WorldMap_Pop

    ObjectRef Ability_LevelUp_Pop, Rune_Result_Pop, Rune_Effect_Pop, Buy_Check_Pop, WorldMap_Pop, RuneDetail_Pop,
        RuneInfo_Pop, NormalBox_Pop, PrimiumBox_Pop, LoadingAds_Pop, EmptyDia_Pop, EmptyGold_Pop, RateUs_Pop,
        Package_Pop, Quit_Pop, BoxInfo_Pop, RVFail_Pop;

    pk::Handle<pk::Button> CreateDice;
    ObjectRef Ad_Bttn;
    pk::Handle<pk::Text> Tx_GameGold, Tx_GameDia, Tx_SelectWorld, Tx_BestStage;
    ObjectRef WaveLevel_Text;  // the wave banner; its text is the first Text in it
    std::vector<ObjectRef> Tutorials;

    // The pages whose rules live in runes/ and meta/, and the pop-ups the hub fills: the rune
    // page with its information and detail pop-ups, the shop with its box, package and
    // gold-pack pop-ups, the ability page. The roots above open and close them.
    pk::Handle<Rune_Page> Rune_Ctr;
    pk::Handle<::RuneInfo_Pop> rune_info;
    pk::Handle<::RuneDetail_Pop> rune_detail;
    pk::Handle<Shop_Page> Shop_Layer;
    pk::Handle<::NormalBox_Pop> normal_box;
    pk::Handle<::PrimiumBox_Pop> primium_box;
    pk::Handle<PackageRune_Pop> package_reveal;
    pk::Handle<BuyCheck_Pop> buy_check;
    pk::Handle<::Ability_Ctr> Ability_Ctr;

    std::string StoreUrl;  // the game's store listing (a setting), opened by RateLink
    bool debug = false;    // the debug hooks exist only when the game was started with --debug

    static constexpr float k_tall_ratio = 1.777778f;
    static constexpr float k_slow_scale = 0.2f, k_slow_seconds = 0.4f;
    static constexpr float k_banner_seconds = 1.5f;
    static constexpr int k_video_diamonds = 20;

    Game_Manager();
    void awake() override;
    void start() override;
    void update() override;
    void on_destroy() override;

    // ---- layers and the main interface
    void SetLayerState(GAME_LAYER layer);
    void LayerState();
    void UI_MainRoom_On();
    void UI_MainRoom_Off();
    void ChangeLayer();
    void IngameLayer_On();

    // ---- texts
    void SetTitleText();
    void Change_Select_Map_Image();
    void SetGameMoney();
    void SetGameGold() override;
    void SetGameDia() override;
    // "{0:#,###}" for positive values; 0 or less as the plain number (the pattern alone shows
    // nothing for 0).
    static std::string currency_text(int value);

    // ---- loading cover, battle exits
    void Loading_Pop_On() override;
    void Loading_Pop_Off() override;
    void RateUs_Pop_On() override;
    void RateUs_Pop_Off();
    void RateLink();
    void Show_Is() override;

    // ---- pop-ups and toasts
    void Pop_Off();
    void Ad_Dia();
    void Ad_Dia_Active();
    void NormalBox_Pop_On() override;
    void NormalBox_Sale_Pop_On() override;
    void NormalBox_Pop_Off();
    void PrimiumBox_Pop_On() override;
    void PrimiumBox_Sale_Pop_On() override;
    void PrimiumBox_Pop_Off();
    void Box_Pop_Off(bool premium) override { premium ? PrimiumBox_Pop_Off() : NormalBox_Pop_Off(); }
    void RuneDetail_Pop_On(Rune_Type type, int idx);
    void RuneDetail_Pop_Off();
    void Runeinfo_Pop_On(Rune_Type type);
    void Runeinfo_Pop_Off();
    void RuneInfo_Off_Select();
    void WorldMap_Pop_On();
    void WorldMap_Pop_Off();
    void Ability_LevelUp_Pop_On() override;
    void Ability_LevelUp_Pop_Off_Ani();
    void Ability_LevelUp_Pop_Off() override;
    void Buy_Check_Pop_On(int idx) override;
    void Buy_Check_Pop_Off() override;
    // The package card reveal of the runes a purchase has already added (kept until shown).
    void PackageRune_Pop_On(int grade, const std::vector<Rune_Type>& runes) override;
    void PackageRune_Pop_On(int grade, int count);
    void PackageRune_Pop_Off() override;
    void BoxInfo_Pop_On() override;
    // What "Again" charges after a normal or a premium box.
    static int NormalAgain_Price(const Data_Manager& d);
    static int PrimiumAgain_Price(const Data_Manager& d);
    // The box pop-up's text: each box's price, the grades it may hold with their chances, and "Again".
    static std::string BoxInfo_Text(const Data_Manager& d);
    pk::Text* Tx_BoxInfo = nullptr;
    void BoxInfo_Pop_Off();
    void Quit_Pop_On();
    void Quit_Pop_Off();
    void Quit_Game();
    void EmptyGold_Pop_On();
    void EmptyGold_Pop_Off();
    void EmptyDia_Pop_On() override;
    void EmptyDia_Pop_Off();
    void RVFail_Pop_On();
    void RVFail_Pop_Off();
    void LoadingAdsPop_On();
    void LoadingAdsPop_Off();

    // ---- the menu input gate and attribution, for the pages
    void SetMainTouch(bool on) override { Main_Touch = on; }
    void ReportEvent(const std::string& name) override;

    // ---- tutorial overlays
    void SetTutorial(int idx);
    void Tutorial_Off() override;
    void Tutorial_Skip();
    // The ability page opened during the tutorial: overlay 2 points at the first level-up. A
    // purse that cannot pay for it would leave the player in the tutorial for good (its
    // battles pay nothing), so the tutorial ends there as a skip would.
    void Tutorial_Ability_Page();

    // ---- time, battle helpers
    void SlowTime();
    void ReturnTime();
    void CheckCreateRune();
    void Cross();
    void CreateDice_On();
    void CreateDice_Off();
    void WaveCount_Text_On();
    void WaveCount_Text_Off();
    void Initialize();

    // ---- debug hooks (registered as operations only with `debug`)
    void zz();
    void Test_Open(int world, bool hard);
    void RV_Test();
    void IS_Test();
    void Testin();

    // A rate-us request from a screen without the main interface waits here for the next hub.
    static inline bool s_rate_us_due = false;

private:
    void adjust_screen();
    void register_debug_ops();
    void on_dia_video(bool rewarded);
    void on_normal_box_video(bool rewarded);
    void open_normal_box();
    void open_primium_box(int kind);
    pk::Seq change_layer();

    std::vector<Rune_Type> m_package_runes;  // granted by a package purchase, waiting for their reveal
};
