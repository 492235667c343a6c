/*
 * Stages the rune page for tests and lets them drive it through the controls a player would tap.
 * RuneScreen sets up the runtime with a CountingPrefs store, seeds it, then builds the record, a
 * canvas carrying HubRecorder, and the page view. Taps on runes reach HubRecorder through its
 * hooks; it logs the pop-up requests as text and passes some on to the pop-ups or the page.
 * Seeding has to come before the build, because the record loads its values then. Tests read
 * results from the live inventory, the store or the call log.
 */
#pragma once
// The rune page as the main screen builds it, headless, on an in-memory store, with a hub
// that records what the page asks of it.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "data/data_manager.h"
#include "platform/object.h"
#include "platform/prefs.h"
#include "platform/random.h"
#include "platform/runtime.h"
#include "runes/rune_combine.h"
#include "runes/rune_ctr.h"
#include "runes/rune_page.h"
#include "runes/rune_pops.h"
#include "runes/rune_tab.h"
#include "scenes/game_record.h"
#include "scenes/rune_page_view.h"

namespace pk_test {

// An in-memory store that counts writes and how many outermost batches they came in.
class CountingPrefs final : public pk::Prefs {
public:
    // Writes made by the seed and by the screen's build count too, so call reset() just before the
    // action to be measured. It leaves the batch depth and the stored data alone.
    int writes = 0, writes_outside_batch = 0, batches = 0;
    void reset() { writes = writes_outside_batch = batches = 0; }

    int get_int(std::string_view k, int f) const override { return m_inner->get_int(k, f); }
    float get_float(std::string_view k, float f) const override { return m_inner->get_float(k, f); }
    bool get_bool(std::string_view k, bool f) const override { return m_inner->get_bool(k, f); }
    std::string get_string(std::string_view k, std::string_view f) const override { return m_inner->get_string(k, f); }
    void set_int(std::string_view k, int v) override { note(); m_inner->set_int(k, v); }
    void set_float(std::string_view k, float v) override { note(); m_inner->set_float(k, v); }
    void set_bool(std::string_view k, bool v) override { note(); m_inner->set_bool(k, v); }
    void set_string(std::string_view k, std::string_view v) override { note(); m_inner->set_string(k, v); }
    bool has_key(std::string_view k) const override { return m_inner->has_key(k); }
    void delete_key(std::string_view k) override { note(); m_inner->delete_key(k); }
    void delete_all() override { m_inner->delete_all(); }
    std::map<std::string, pk::PrefValue> all() const override { return m_inner->all(); }
    // Only the step from depth 0 to 1 counts: begin, begin, commit, commit is one batch. The inner
    // store is not told, so this tracks nesting and groups nothing.
    void begin_batch() override { batches += m_depth++ == 0; }
    void commit_batch() override { --m_depth; }

private:
    // Runs before the write is forwarded. With one write before a batch and two inside it, writes
    // is 3 and writes_outside_batch is 1.
    void note() {
        ++writes;
        writes_outside_batch += m_depth == 0;
    }
    int m_depth = 0;
    std::unique_ptr<pk::Prefs> m_inner = pk::make_memory_prefs();
};

// Both gates are plain flags that a test may set directly; changing them leaves no entry in calls.
struct HubRecorder : pk::Component, RuneHubHooks {
    bool touch = true, info = false;
    std::vector<std::string> calls;
    // Null until build() has the view, since the page needs the hub first. The forwarding hooks
    // dereference it unchecked.
    scenes::RunePageView* view = nullptr;

    bool Main_Touch() const override { return touch; }
    void SetMain_Touch(bool open) override { touch = open; }
    bool Info_Tab() const override { return info; }
    void SetInfo_Tab(bool open) override { info = open; }
    void Runeinfo_Pop_On(Rune_Type t) override {
        calls.push_back("info " + std::to_string(int(t)));
        view->info_pop->SetRuneInfo(t);
    }
    void RuneDetail_Pop_On(Rune_Type t, int slot) override {
        // Rune type 18 for slot 0 is logged as "detail 18@0".
        calls.push_back("detail " + std::to_string(int(t)) + "@" + std::to_string(slot));
        view->detail_pop->SetRuneImage(t, slot);
    }
    void Runeinfo_Pop_Off() override {
        calls.push_back("info off");
        view->page->Info_Close();
    }
    void RuneInfo_Off_Select() override {
        calls.push_back("info select");
        view->page->Info_Select();
    }
    void RuneDetail_Pop_Off() override { calls.push_back("detail off"); }
    void EmptyGold_Pop_On() override { calls.push_back("no gold"); }
    void EmptyDia_Pop_On() override { calls.push_back("no diamonds"); }
};

class RuneScreen {
public:
    using Seed = std::function<void(pk::Prefs&)>;

    explicit RuneScreen(const Seed& seed = {}, std::unique_ptr<pk::Random> random = {}) : rt(services(std::move(random))) {
        if (seed) seed(rt.prefs());
        build();
    }

    // A new load of the main screen on the same store.
    void restart() {
        // Walks a copy, so destroying objects cannot disturb the iteration. References taken from
        // the old screen are dead afterwards, and the new hub starts with an empty log.
        for (auto* r : std::vector<pk::Object*>(rt.roots())) r->destroy();
        rt.step();
        build();
    }

    Data_Manager& d() { return *Data_Manager::_Inst; }
    // The cast holds because services() installs no other kind of store.
    CountingPrefs& store() { return static_cast<CountingPrefs&>(rt.prefs()); }
    Rune_Page& page() { return *view.page; }
    Rune_Ctr& inv() { return *view.page->RuneCtr; }
    Rune_Tab_1& page_1() { return *view.page->Tab_1_Page; }
    Rune_Tab_2& page_2() { return *view.page->Tab_2_Page; }
    Rune_Tab_3& combine() { return *view.page->Tab_3_Page; }
    Rune_Tab_4& change() { return *view.page->Tab_4_Page; }

    std::vector<int> types() {
        std::vector<int> out;
        for (int i = 0; i < inv().rune_count(); ++i) out.push_back(int(inv().rune_type(i)));
        return out;
    }
    std::vector<int> indices() {
        std::vector<int> out;
        for (Rune_Item* r : inv().Rune_List) out.push_back(r->_Index);
        return out;
    }
    std::vector<int> stored_list() {
        std::vector<int> out;
        // Stops at the first missing index, so entries beyond a gap are not returned.
        for (int i = 0; rt.prefs().has_key("Rune_List" + std::to_string(i)); ++i)
            out.push_back(rt.prefs().get_int("Rune_List" + std::to_string(i), -1));
        return out;
    }
    Rune_Item* item(Rune_Type t, int nth = 0) {
        for (Rune_Item* r : inv().Rune_List)
            if (r->_Type == t && nth-- == 0) return r;
        return nullptr;
    }
    // Taps an inventory rune, then (on a page) the information pop-up's select control.
    void choose(Rune_Type t, int nth = 0) {
        Rune_Item* r = item(t, nth);
        // Returns before the null is used; the macro needs a void function for that.
        ASSERT_NE(r, nullptr) << "no rune " << int(t);
        r->RuneInfo_On();
        if (page()._PageType == Rune_Page_1 || page()._PageType == Rune_Page_2) page().Info_Select();
    }
    // Page p should be the one on show, as choose() acts on the current page. The slot index is
    // not checked.
    void equip(Rune_Tab& p, Rune_Type t, int slot) {
        choose(t);
        p.RuneSlot_List[size_t(slot)]->SelectThis();
    }

    pk::Runtime rt;
    HubRecorder* hub = nullptr;
    scenes::RunePageView view;

private:
    static pk::Services services(std::unique_ptr<pk::Random> random) {
        pk::Services s;
        s.prefs = std::make_unique<CountingPrefs>();
        // A fixed default seed makes random draws repeat from run to run.
        s.random = random ? std::move(random) : std::make_unique<pk::SeededRandom>(1);
        return s;
    }
    void build() {
        scenes::add_record(rt);
        pk::Object& canvas = pk::make_canvas(rt, "Canvas", 100);
        hub = &canvas.add<HubRecorder>();
        // Bare pop-ups: the callback argument is ignored, so tests close them through the hub's
        // hooks.
        scenes::RunePopMaker make_pop = [this, &canvas](const char* name, pk::Vec2 size, std::function<void()>) {
            pk::Object& root = rt.create(name, &canvas, false);
            pk::Object& panel = rt.create("Panel", &root);
            panel.add<pk::Image>([&](pk::Image& i) { i.size = size; });
            return scenes::RunePopParts{&root, &panel};
        };
        view = scenes::build_rune_page(rt, canvas, make_pop, pk::Handle<RuneHubHooks>(hub, canvas.id()));
        // Must come before the objects wake and the first frame runs, so any hook called then
        // finds the view.
        hub->view = &view;
        rt.wake_pending();
        rt.step();  // the record's first frame: late loads, rune values
    }
};

// Writes from index 0 and deletes nothing: a shorter list over a longer one keeps the old tail.
inline void store_list(pk::Prefs& p, const std::vector<int>& types) {
    for (size_t i = 0; i < types.size(); ++i) p.set_int("Rune_List" + std::to_string(i), types[i]);
}

}  // namespace pk_test
