/*
 * Runs the ability page: paying for a random ability level, revealing it with a roulette, and
 * explaining icons in bubbles. A press on the level-up control goes through StartRanPick, which
 * draws and stores the result first and then starts RandomPick to move the frame around. Both the
 * sequence's end and on_disable lead to finish_pick, which redraws icons and price. Pick marks a
 * running roulette and m_result carries its stored outcome between these steps. The level, weight
 * and gold records live in Data_Manager, so the page and the pop-up read the new level from there
 * after the purchase.
 */
#include "meta/ability_ctr.h"

#include <climits>
#include <cstdio>

#include "audio/sound_managers.h"
#include "data/data_manager.h"
#include "data/data_saver.h"
#include "platform/animator.h"
#include "platform/modal.h"
#include "platform/object.h"
#include "platform/runtime.h"
#include "platform/ui.h"

namespace {

void cue(Effect1Cue c) { EffectSound_1_Manager::cue(c); }

// A text field left unset is skipped, so a scene may omit any of these labels.
void set_text(pk::Text* t, std::string s) {
    if (t) t->text = std::move(s);
}

}  // namespace

// Seven digits hide the rounding noise of a float widened to double: 5.9f prints as "5.9", not
// "5.900000095". From 10 million up, %g switches to exponent form such as "1e+07".
std::string general_number(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.7g", double(v));
    return buf;
}

// ---------------------------------------------------------------- texts

std::string ability_pop_name(int idx) {
    static const char* names[12] = {"2 SPOT DICE", "NEXT BONUS", "GET HP",  "TOTAL HP", "CRITICAL", "TOTAL ATK",
                                    "Start Coin",  "WAVE BONUS", "MP SPEED", "METEOR",  "ICE AGE",  "BAR SPEED"};
    return idx >= 0 && idx < 12 ? names[idx] : "";
}

namespace {

// The parts of a line joined without separators: prefix, number, suffix.
std::string line(const char* prefix, float n, const char* suffix) { return prefix + general_number(n) + suffix; }

}  // namespace

// The pop-up opens after the level is stored, so v is already the new value and the old one is v -
// r. With index 0, v = 6 and r = 2 this gives "+4%", and ability_after_text gives "+6%". Index 11
// is the exception and shows v itself here.
std::string ability_before_text(int idx, float v, float r) {
    const float b = v - r;
    switch (idx) {
        case 0: case 4: case 7: return line("+", b, "%");
        case 1: case 2: case 5: return line("+", b, "");
        case 3: case 6: case 9: return line("", b, "");
        case 8: return line("+", b, "Sec");
        case 10: return line("", b, "Sec");
        case 11: return line("", v, " Sec");
        default: return "";
    }
}

std::string ability_after_text(int idx, float v, float r) {
    switch (idx) {
        case 0: case 4: case 7: return line("+", v, "%");
        case 1: case 2: case 3: case 5: case 6: return line("+", v, "");
        case 8: return line("+", v, "Sec");
        case 9: return line("", v, "");
        case 10: return line("", v, "Sec");
        // The sweep gets shorter: "After" shows the next level's time, as the game always has.
        case 11: return line("", v - r, " Sec");
        default: return "";
    }
}

std::string ability_bubble_name(int idx) {
    static const char* names[12] = {"2 spot dice", "next bonus", "get hp",   "total hp", "critical", "total atk",
                                    "Start Coin",  "wave bonus", "mp speed", "meteo",    "ice age",  "bar speed"};
    return idx >= 0 && idx < 12 ? names[idx] : "";
}

std::string ability_bubble_text(int idx, float v) {
    const std::string n = general_number(v);
    switch (idx) {
        case 0: return n + "% chance to spawn 2pips on dice";
        case 1: return n + " gold bonus by skipping wave";
        case 2: return "hp recovery " + n + " by passing wave";
        case 3: return "total hp of castle" + n;
        case 4: return n + "% chance to critical attack";
        case 5: return "increase dice base attack +" + n;
        case 6: return "coin bonus " + n + " on game start";
        case 7: return "gold bonus " + n + "by mob";
        case 8: return "magician skill charging time " + n;
        case 9: return "meteo skill damage " + n;
        case 10: return "freezing enemies during " + n + "sec";
        case 11: return "bar moving speed " + n + " Sec";
        default: return "";
    }
}

namespace {

// Running sums of the pick weights, on a copy: the record keeps the raw weights.
std::array<long long, 12> running_weights(const Data_Manager& d) {
    // Each entry holds the sum up to and including its own weight: weights 5, 0, 3 give 5, 5, 8.
    // The sums are long long so that the total can be compared with INT_MAX before it is narrowed.
    std::array<long long, 12> sums{};
    long long running = 0;
    for (size_t i = 0; i < sums.size(); ++i) sums[i] = running += d.Ability_Weight[i];
    return sums;
}

}  // namespace

// ---------------------------------------------------------------- one icon

void Ability::lockAbility() {
    if (Icon) Icon->set_active(false);
    if (Lock) Lock->set_active(true);
}

void Ability::UnlockAbility() {
    if (Lock) Lock->set_active(false);
    if (Icon) Icon->set_active(true);
}

void Ability::SetLevelText(int level) {
    set_text(Level_Text, level >= Data_Manager::k_ability_max_level ? "Max" : std::to_string(level));
}

// ---------------------------------------------------------------- the level-up pop-up

void Ability_Pop::SetPop(Ability_Type type) {
    // Reads the record as it stands, so the level-up must be stored before this call. Without a
    // data manager or with an index outside 0 to 11 the pop-up keeps its earlier contents.
    Data_Manager* d = Data_Manager::_Inst;
    if (!d) return;
    const int idx = int(type);
    if (idx < 0 || idx >= 12) return;
    const float v = d->derived_ability(idx);
    const float r = d->Ability_Rate[size_t(idx)];
    if (Icon) Icon->sprite = Ability_IconImage[size_t(idx)];
    set_text(Icon_Name, ability_pop_name(idx));
    const int level = d->Ability_Level[size_t(idx)];
    set_text(Level_Text, level > 29 ? "Max" : std::to_string(level));
    set_text(Before_Text, ability_before_text(idx, v, r));
    set_text(After_Text, ability_after_text(idx, v, r));
    // Lets update start turning the light; Initialize stops it and sets the angle back to zero.
    Setting = true;
}

void Ability_Pop::awake() {
    op("SetActive", [this] { SetActive(); });
    op("PopOff_Play", [this] { PopOff_Play(); });
}

void Ability_Pop::Initialize() {
    Setting = false;
    if (Back_Light) Back_Light->rotation = 0;
}

// With an Animator this only starts the clip, and the object stays active until SetActive runs.
// Without one, the pop-up closes at once.
void Ability_Pop::PopOff_Play() {
    if (auto* a = object().get<pk::Animator>()) a->play("Pop_Off");
    else SetActive();
}

// Despite its name this switches the pop-up off. It takes the whole modal root when there is one,
// otherwise just this object.
void Ability_Pop::SetActive() {
    pk::Object* root = pk::modal_root_of(object());
    (root ? root : &object())->set_active(false);
}

void Ability_Pop::update() {
    // The light turns on real time: the pop-up may be open while the game is slowed.
    if (Setting && Back_Light) Back_Light->rotation += 50.f * time().unscaled_delta;
}

// ---------------------------------------------------------------- the page

void Ability_Ctr::awake() {
    op("StartRanPick", [this] { StartRanPick(); });
    op("SpeakBubble_Off", [this] { SpeakBubble_Off(); });
    op("CheckGold", [this] { CheckGold(); });
}

void Ability_Ctr::start() {
    Bubbleidx = -1;
    if (Select_Frame) Select_Frame->set_active(false);
    refresh_price();
    SetAbility_Icon();
    SpeakBubble_Off();
    CheckGold();
}

void Ability_Ctr::refresh_price() {
    const Data_Manager* d = Data_Manager::_Inst;
    if (!d) return;
    set_text(Ability_Price, Format_Grouped ? Format_Grouped(d->Ability_Price) : std::to_string(d->Ability_Price));
}

bool Ability_Ctr::CanPick() const {
    const Data_Manager* d = Data_Manager::_Inst;
    if (!d) return false;
    // A true Ability_Lock entry means the ability is open. While the meteor is still closed,
    // StartRanPick gives it without a draw, so the weights don't matter and only its level is
    // checked.
    if (!d->Ability_Lock[Ability_Meteor]) return d->Ability_Level[Ability_Meteor] < Data_Manager::k_ability_max_level;
    return running_weights(*d)[11] >= 1;
}

int Ability_Ctr::RandomWeight() {
    Data_Manager* d = Data_Manager::_Inst;
    if (!d) return -1;
    const std::array<long long, 12> sums = running_weights(*d);
    // The draw needs the total plus one as an int bound, so a total of INT_MAX or more is refused
    // along with an empty one.
    if (sums[11] < 1 || sums[11] >= INT_MAX) return -1;
    const int a = rt().random().range(1, int(sums[11]) + 1);
    for (int i = 0; i < 12; ++i) {
        // Picks the first index whose running sum reaches a. With sums 5, 5, 8, a draw of 5 gives
        // index 0 and a draw of 6 gives index 2; index 1 has weight 0 and an empty interval, so it
        // can't come up.
        if (a <= sums[size_t(i)] && (i == 0 || sums[size_t(i - 1)] < a)) {
            // Also moves the roulette's current position, so RandomNum steps away from the drawn
            // ability first.
            RanPos = i;
            return i;
        }
    }
    return -1;
}

int Ability_Ctr::RandomNum() {
    // With RanPos at 4, a draw of 3 stays 3, 4 becomes 5 and 10 becomes 11. RanPos must lie within
    // 0 to 11 for this to hold.
    int n = rt().random().range(0, 11);
    // Eleven choices mapped around the current position: never the same twice running.
    if (n >= RanPos) ++n;
    return n;
}

void Ability_Ctr::CheckGold() {
    Data_Manager* d = Data_Manager::_Inst;
    if (!Btn_Ability_Levelup || !d) return;
    // Pick keeps the control off during the roulette, even if gold changes and this check runs
    // again.
    Btn_Ability_Levelup->interactable = !Pick && d->GameGold >= d->Ability_Price && CanPick();
}

void Ability_Ctr::SetAbility_Icon() {
    Data_Manager* d = Data_Manager::_Inst;
    if (!d) return;
    for (size_t i = 0; i < Ability_List.size(); ++i) {
        Ability* a = Ability_List[i];
        if (!a) continue;
        if (d->Ability_Lock[i]) {
            a->UnlockAbility();
            a->SetLevelText(d->Ability_Level[i]);
        } else {
            a->lockAbility();
        }
    }
}

void Ability_Ctr::Select_Explantion(int idx) {
    Data_Manager* d = Data_Manager::_Inst;
    if (!d || idx < 0 || idx >= 12) return;
    // A second tap on the same icon closes its bubble, and a tap on a closed ability closes
    // whichever bubble is open.
    if (idx == Bubbleidx || !d->Ability_Lock[size_t(idx)]) {
        SpeakBubble_Off();
        return;
    }
    Bubbleidx = idx;
    if (!Ability_Explantion) return;
    Ability_Explantion->object().set_active(true);
    cue(Effect1Cue::Sound_Bubble);
    set_text(Tx_Explantion_Name, ability_bubble_name(idx));
    set_text(Tx_Explantion, ability_bubble_text(idx, d->derived_ability(idx)));
    // Icons stand three to a row, 100 apart across and 200 down. Index 7 is column 1, row 2, which
    // gives x = 0 and y = -100.
    Ability_Explantion->object().local_position = {100.f * float(idx % 3) - 100.f, 300.f - 200.f * float(idx / 3), 0};
    const int column = idx % 3;
    // The bubble arrays are stored left, right, middle, so the middle column takes entry 2 and the
    // right column entry 1.
    const size_t look = column == 0 ? 0 : column == 1 ? 2 : 1;
    Ability_Explantion->sprite = Speak_Bubble[look];
    Ability_Explantion->pivot.x = Speak_Pivot_X[look];
    // The picture's middle lies (0.5 - pivot) widths from its pivot: a pivot of 0.25 on a width of
    // 400 moves the texts 100 to the right.
    if (Bubble_Text) Bubble_Text->local_position.x = (0.5f - Speak_Pivot_X[look]) * Ability_Explantion->size.x;
}

void Ability_Ctr::SpeakBubble_Off() {
    if (Ability_Explantion) Ability_Explantion->object().set_active(false);
    Bubbleidx = -1;
}

void Ability_Ctr::StartRanPick() {
    Data_Manager* d = Data_Manager::_Inst;
    // Checks every condition again instead of relying on the control's state, which is only as
    // fresh as the last CheckGold.
    if (!d || Pick || d->GameGold < d->Ability_Price || !CanPick()) return;
    cue(Effect1Cue::Sound_Click_On);
    // The first pick ends the tutorial. The flag is saved here, so later picks skip this block and
    // the event isn't reported again.
    if (!d->Tutorial_Use) {
        if (auto* h = hub.get()) h->Tutorial_Off();
        d->Tutorial_Use = true;
        d->SaveTutorial();
        if (auto* h = hub.get()) h->ReportEvent("Tutorial_Complete");
    }
    SpeakBubble_Off();
    if (Select_Frame) Select_Frame->set_active(true);

    // Decided and stored with the payment; the roulette below only reveals it.
    const int result = d->Ability_Lock[Ability_Meteor] ? RandomWeight() : int(Ability_Meteor);
    {
        auto batch = d->save_batch();  // the price with the level it buys: a kill keeps both or neither
        // The argument is a change to the balance, not a new balance, hence the minus sign.
        d->SetGameGold(-d->Ability_Price);
        d->LevelUpAbility(result);
        d->AddAbilityCount();
    }

    // Must be set before the sequence starts, because finish_pick does nothing without it. The
    // result goes into m_result so that on_disable can finish the pick without the sequence.
    Pick = true;
    m_result = result;
    if (Btn_Ability_Levelup) Btn_Ability_Levelup->interactable = false;
    start_sequence(RandomPick(result));
}

pk::Seq Ability_Ctr::RandomPick(int result) {
    // Menu input stays off until finish_pick or on_disable gives it back; any new way out of the
    // roulette must do the same.
    if (auto* h = hub.get()) h->SetMainTouch(false);
    for (int i = 0; i < k_roulette_steps; ++i) {
        cue(Effect1Cue::Sound_Ability_Loop);
        RanPos = RandomNum();
        if (Select_Frame && Ability_List[size_t(RanPos)])
            Select_Frame->set_world_position(Ability_List[size_t(RanPos)]->object().world_position());
        co_await pk::wait_seconds(k_roulette_step_seconds);
    }
    // The random steps may stop anywhere, so the frame is put on the stored result at the end.
    if (Select_Frame && Ability_List[size_t(result)])
        Select_Frame->set_world_position(Ability_List[size_t(result)]->object().world_position());
    finish_pick(true);
}

void Ability_Ctr::finish_pick(bool reveal) {
    // Makes a second call harmless: once the sequence has finished, a later on_disable finds Pick
    // false and changes nothing.
    if (!Pick) return;
    // The roulette left RanPos on its last random stop; the pop-up below needs the real result.
    RanPos = m_result;
    if (Ability* a = Ability_List[size_t(RanPos)]) a->UnlockAbility();
    if (reveal)
        if (auto* h = hub.get()) h->Ability_LevelUp_Pop_On();
    // Has to come before CheckGold, which would otherwise keep the control off.
    Pick = false;
    SetAbility_Icon();
    refresh_price();
    if (Btn_Ability_Levelup) Btn_Ability_Levelup->interactable = true;
    if (Select_Frame) Select_Frame->set_active(false);
    if (reveal) {
        cue(Effect1Cue::Sound_Ability_Result);
        if (auto* p = pop.get()) p->SetPop(Ability_Type(RanPos));
    }
    if (auto* h = hub.get()) h->SetMainTouch(true);
    // Runs last because it has the final say on the control, switching it off again if the
    // remaining gold doesn't cover the price.
    CheckGold();
}

void Ability_Ctr::on_disable() {
    // The page went away mid-roulette: the pick is already stored, so only the view catches up
    // and the menu input is given back. When the page is being destroyed its icons are gone
    // already (children go first): then there is no view left to catch up.
    for (const pk::Object* o = &object(); o; o = o->parent())
        if (o->destroyed()) {
            // Input is given back only if a roulette took it, so destroying an idle page leaves
            // the menu's state alone.
            if (Pick)
                if (auto* h = hub.get()) h->SetMainTouch(true);
            Pick = false;
            return;
        }
    finish_pick(false);
}
