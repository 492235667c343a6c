#include "battle/result_pops.h"

#include <array>
#include <cmath>
#include <optional>

#include "audio/sound_managers.h"
#include "battle/ingame_manager.h"
#include "data/data_manager.h"
#include "data/screen_index.h"
#include "data/data_saver.h"
#include "platform/animator.h"
#include "platform/object.h"
#include "platform/runtime.h"
#include "platform/ui.h"

namespace {

constexpr std::array<const char*, 4> k_world_names = {"forest", "snowfield", "volcano", "fallen forest"};

void set_text(pk::Text* t, const std::string& s) {
    if (t) t->text = s;
}

std::string grouped(GroupedFormat format, double value) {
    // Without a formatter the value is rounded to a plain whole number.
    return format ? format(value) : std::to_string(std::llround(value));
}

// A whole amount, with "0" for nothing.
std::string amount_text(GroupedFormat format, int unmultiplied, int shown) {
    // The zero test uses the raw amount, while the text shows the multiplied one.
    return unmultiplied == 0 ? "0" : grouped(format, shown);
}

// A result's gold and diamonds are one save: a kill between them keeps both or neither.
std::optional<pk::PrefsBatch> grant_batch() {
    if (Data_Manager* d = Data_Manager::_Inst) return d->save_batch();
    return std::nullopt;
}

// The continue bought this battle: it is paid in the same save as the result.
void pay_continue() {
    if (Ingame_Manager* battle = Ingame_Manager::_Inst) battle->pay_continue();
}

}  // namespace

// ---- win and lose

void ResultPopBase::show_and_grant_gold() {
    Data_Manager* d = Data_Manager::_Inst;
    if (!d) return;
    set_text(Tx_GetGold, amount_text(Format_Grouped, d->WaveGetGold, d->result_reward(d->WaveGetGold)));
    set_text(Tx_GetDia, amount_text(Format_Grouped, d->WaveGetDia, d->result_reward(d->WaveGetDia)));
    granted_gold = d->result_reward(d->WaveGetGold);
    d->SetGameGold(granted_gold);
}

void ResultPopBase::show_world() {
    const Data_Manager* d = Data_Manager::_Inst;
    if (!d || d->SelectWorld < 1 || d->SelectWorld > 4) return;  // unknown world: picture and name stay
    const size_t w = size_t(d->SelectWorld - 1);
    if (Map && w < MapImage.size()) Map->sprite = MapImage[w];
    set_text(Tx_MapName, k_world_names[w]);
}

void ResultPopBase::grant_dia() {
    Data_Manager* d = Data_Manager::_Inst;
    if (!d) return;
    granted_dia = d->result_reward(d->WaveGetDia);
    d->SetGameDia(granted_dia);
}

void Win_Pop::SetResult() {
    auto batch = grant_batch();
    pay_continue();
    show_and_grant_gold();
    show_world();
    grant_dia();
}

void Lose_Pop::SetResult() {
    auto batch = grant_batch();
    pay_continue();
    show_and_grant_gold();
    if (const Data_Manager* d = Data_Manager::_Inst) {
        const int stages = d->World_1_MaxStage;
        set_text(Tx_ClearWave, std::to_string(d->Wave_Level - 1) + " / " + std::to_string(stages));
        const int step = stages > 0 ? 360 / stages : 0;
        if (Flag) Flag->local_position = {float(step * d->Wave_Level + 19), 30, 0};
    }
    show_world();
    grant_dia();
}

// ---- bonus-stage result

TimeResult_Pop::TimeResult_Pop() {
    op("TitleScene", [this] { TitleScene(); });
}

// Upper bounds are inclusive: 50 is grade 0, 51 and 85 are grade 1, 98 is grade 2 and 99 is grade
// 3.
int TimeResult_Pop::grade_of(int r) {
    if (r <= 50) return 0;
    if (r <= 85) return 1;
    if (r <= 98) return 2;
    return 3;
}

void TimeResult_Pop::SetResult() {
    const float D = Ingame_Manager::_Inst ? Ingame_Manager::_Inst->TimeAtt_Damage : 0.f;
    Result_Gold = int(D * 0.2f);
    Result_dia = int(D * 0.005f);
    set_text(Tx_Result_Gold, std::to_string(Result_Gold));
    set_text(Tx_Result_Dia, std::to_string(Result_dia));
    set_text(Tx_TotalDamage, grouped(Format_Grouped, D));
    const int grade = grade_of(rt().random().range(1, 101));
    _Type = rt().random().range(6 * grade, 6 * grade + 6);
    if (Result_Rune && size_t(_Type) < Rune_Image.size()) Result_Rune->sprite = Rune_Image[size_t(_Type)];
    DataSaver::TimeAtt_Rune = static_cast<Rune_Type>(_Type);
    // The whole reward is stored the moment it is decided, in one save: the gold, the diamonds,
    // the rune (after the stored list, which the inventory sorts when it loads) and the stage
    // used with its timer. However the run ends now, the reward is neither lost nor paid twice.
    if (Data_Manager* d = Data_Manager::_Inst) {
        auto batch = d->save_batch();
        d->SetGameGold(Result_Gold);
        d->SetGameDia(Result_dia);
        d->StoreWonRune(static_cast<Rune_Type>(_Type));
        d->BonuseStage = false;
        d->SaveBonusStage();
        d->BonusStageTime = rt().clock().now();
        d->SaveBonusStageTime();
    }
}

void TimeResult_Pop::TitleScene() {
    Data_Manager* d = Data_Manager::_Inst;
    if (d)
        if (auto* hub = d->hub.get()) hub->Loading_Pop_On();
    // The reward, the rune and the stage's timer were stored with the result.
    DataSaver::BonusStage = false;
    rt().load_screen(k_main_screen);
}

// ---- continue

Continue_Pop::Continue_Pop() {
    op("StartCountDown", [this] { StartCountDown(); });
    op("TimerSound", [this] { TimerSound(); });
    op("EndCoundDown", [this] { EndCoundDown(); });
}

void Continue_Pop::awake() {
    Countdown = 6;
    m_anim = object().get<pk::Animator>();
}

void Continue_Pop::update() {
    if (!Tx_Countdown || !m_anim || !m_anim->is_playing("countdown")) return;
    // Rounds up so that a number stays for its full second: 2.3 seconds into the animation, 6 -
    // 2.3 = 3.7 shows 4. Below zero it shows 0.
    const int left = int(std::ceil(Countdown - m_anim->state_time()));
    Tx_Countdown->text = std::to_string(left < 0 ? 0 : left);
}

void Continue_Pop::StartCountDown() {
    if (m_anim) m_anim->play_from_start("countdown");
}

void Continue_Pop::TimerSound() { EffectSound_1_Manager::cue(Effect1Cue::Sound_Timer); }

void Continue_Pop::EndCoundDown() {
    if (Ingame_Manager::_Inst) Ingame_Manager::_Inst->Continue_Over();
}
