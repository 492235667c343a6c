// The battle at full load, headless: the cost of a frame and of a fixed step against the 16.7 ms
// frame budget, heap allocations per frame, and the peak resident memory of a 30-wave battle.
//
// - Full load: 21 level-6 dice (bought and merged up through the board), 100 monsters from the
//   spawner's pool made unkillable, the normal bar sweeping, shot and effect pools busy.
//   Monsters that reach the dead line are sent back to the top now and then, so the field keeps
//   a mix of walking and attacking monsters. The recycling runs outside the timed region.
//   Further runs sweep the bar in 1.5 s and 0.4 s instead of 6.5 s: the last is the really
//   full load, with 50 and more shots and effects live at once.
// - The store is a real SQLite file in the temp folder, as in the game: every commit the
//   battle makes is timed on the frame thread, and the allocation count includes SQLite's
//   (malloc is counted as well as operator new).
// - Lines starting "figure" are read by bench/run.
// - 60 Hz frames run 0 or 1 fixed steps; frames with a step are "step + frame logic", frames
//   without one are frame logic alone. A second phase ticks 0.02 s frames (one step each).
// - The 30-wave battle runs in a forked child first, so its peak resident memory is its own.
// - PK_BENCH_TRACE=1 prints where the measured frames allocate (symbols need -rdynamic or a
//   debug build; addresses can be fed to addr2line).
#include "alloc_counter.h"

#include <stdlib.h>

#include <execinfo.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "battle/ingame_manager.h"
#include "battle/monster.h"
#include "battle/monster_ctr.h"
#include "battle/result_pops.h"
#include "battle/wizard_player.h"
#include "board/board.h"
#include "board/borad_ctr.h"
#include "data/data_manager.h"
#include "data/data_saver.h"
#include "platform/object.h"
#include "platform/prefs.h"
#include "platform/runtime.h"
#include "scenes/battle_screens.h"
#include "scenes/game_record.h"

namespace {

constexpr float k_frame = 1.f / 60.f;
constexpr double k_budget_ms = 1000.0 / 60.0;
constexpr int k_warmup_frames = 600;
constexpr int k_measured_frames = 6000;
constexpr int k_measured_steps = 5000;
constexpr int k_monsters = 100;
constexpr int k_waves = 30;

// ---- allocation trace (PK_BENCH_TRACE=1)

constexpr int k_trace_depth = 12;
constexpr int k_trace_slots = 512;
struct TraceSlot {
    std::array<void*, k_trace_depth> frames{};
    int depth = 0;
    unsigned long long count = 0;
    std::size_t size = 0;
};
TraceSlot g_trace[k_trace_slots];
bool g_tracing = false;

void record_allocation(std::size_t size) {
    if (!g_tracing) return;
    g_tracing = false;  // backtrace may allocate on its first call; never recurse
    void* frames[k_trace_depth + 2];
    const int n = backtrace(frames, k_trace_depth + 2);
    const int depth = std::max(0, n - 2);
    for (TraceSlot& s : g_trace) {
        if (s.count == 0) {
            std::copy(frames + 2, frames + 2 + depth, s.frames.begin());
            s.depth = depth;
            s.count = 1;
            s.size = size;
            break;
        }
        if (s.depth == depth && std::equal(frames + 2, frames + 2 + depth, s.frames.begin())) {
            ++s.count;
            break;
        }
    }
    g_tracing = true;
}

void print_trace() {
    std::vector<TraceSlot*> used;
    for (TraceSlot& s : g_trace)
        if (s.count) used.push_back(&s);
    std::sort(used.begin(), used.end(), [](auto* a, auto* b) { return a->count > b->count; });
    for (TraceSlot* s : used) {
        std::printf("-- %llu allocations of %zu bytes from:\n", s->count, s->size);
        char** names = backtrace_symbols(s->frames.data(), s->depth);
        for (int i = 0; i < s->depth; ++i) std::printf("     %s\n", names ? names[i] : "?");
        std::free(names);
    }
}

// ---- the store, timed

double now_ms();

// Forwards to the SQLite store and times every write (each one a commit) as the frame sees it.
class TimedPrefs final : public pk::Prefs {
public:
    explicit TimedPrefs(std::unique_ptr<pk::Prefs> inner) : m_inner(std::move(inner)) { m_ms.reserve(1 << 20); }
    int get_int(std::string_view k, int f) const override { return m_inner->get_int(k, f); }
    float get_float(std::string_view k, float f) const override { return m_inner->get_float(k, f); }
    bool get_bool(std::string_view k, bool f) const override { return m_inner->get_bool(k, f); }
    std::string get_string(std::string_view k, std::string_view f) const override { return m_inner->get_string(k, f); }
    bool has_key(std::string_view k) const override { return m_inner->has_key(k); }
    std::map<std::string, pk::PrefValue> all() const override { return m_inner->all(); }
    void set_int(std::string_view k, int v) override { timed([&] { m_inner->set_int(k, v); }); }
    void set_float(std::string_view k, float v) override { timed([&] { m_inner->set_float(k, v); }); }
    void set_bool(std::string_view k, bool v) override { timed([&] { m_inner->set_bool(k, v); }); }
    void set_string(std::string_view k, std::string_view v) override { timed([&] { m_inner->set_string(k, v); }); }
    void delete_key(std::string_view k) override { timed([&] { m_inner->delete_key(k); }); }
    void delete_all() override { timed([&] { m_inner->delete_all(); }); }
    void checkpoint() override { m_inner->checkpoint(); }
    // Inside a batch the writes are not commits; the batch's end is.
    void begin_batch() override {
        ++m_batch;
        m_inner->begin_batch();
    }
    void commit_batch() override {
        --m_batch;
        timed([&] { m_inner->commit_batch(); });
    }

    bool measuring = false;
    const std::vector<double>& commits_ms() const { return m_ms; }

private:
    template <class F>
    void timed(F&& f) {
        const double t0 = now_ms();
        f();
        if (measuring && m_batch == 0 && m_ms.size() < m_ms.capacity()) m_ms.push_back(now_ms() - t0);
    }
    int m_batch = 0;
    std::unique_ptr<pk::Prefs> m_inner;
    std::vector<double> m_ms;
};

// A fresh folder in the temp folder, removed with everything in it.
struct TempFolder {
    std::filesystem::path path;
    TempFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "pipkeep-bench-XXXXXX").string();
        if (::mkdtemp(pattern.data())) path = pattern;
    }
    ~TempFolder() {
        std::error_code ec;
        if (!path.empty()) std::filesystem::remove_all(path, ec);
    }
};

pk::Services store_services(const std::filesystem::path& folder, TimedPrefs*& timed) {
    pk::Services services;
    auto opened = pk::open_sqlite_prefs(folder / "prefs.sqlite3");
    if (!opened.message.empty()) std::printf("store: %s\n", opened.message.c_str());
    auto wrapper = std::make_unique<TimedPrefs>(std::move(opened.prefs));
    timed = wrapper.get();
    services.prefs = std::move(wrapper);
    return services;
}

// ---- the battle

struct Battle {
    TempFolder folder;  // outlives the runtime and its store
    TimedPrefs* store = nullptr;
    pk::Runtime rt;
    int world = 1;

    explicit Battle(int w, bool record_plays = false) : rt(store_services(folder.path, store)), world(w) {
        // The windowed game's mixer keeps no list of plays; the headless one records every play
        // for tests, a list that grows with the battle. Off here unless a run asks for it.
        rt.audio().record_plays = record_plays;
        scenes::reset_run_flags();
        scenes::register_battle_screens(rt);
        scenes::add_record(rt);
        rt.wake_pending();
        rt.tick(k_frame);
        record().SelectWorld = w;
        record().Tutorial_Use = true;
        rt.boot(world_screen(w));
    }
    Data_Manager& record() { return *Data_Manager::_Inst; }
    Ingame_Manager& battle() { return *Ingame_Manager::_Inst; }
    Monster_Ctr& spawner() { return *battle().Monster_Ctr; }
    Borad_Ctr& board() { return *battle().Board_Ctr; }

    void invulnerable_wizard() {
        record().PlayerTotal_HP = 1000000000;
        record().Ability_4_TotalHp = 1e9f;
        WizardPlayer& w = *battle().WizardPlayer;
        w._Hp = w._TotalHp = 1e9f;
    }
    void start_first_wave() {
        rt.run_until([this] { return record().Wave_Level > 1; }, 600, k_frame);
    }
};

// Buys 21 dice and merges each up to level 6 with the board's own operations.
void fill_board(Battle& b) {
    Borad_Ctr& board = b.board();
    board.create_slots();
    b.record().InGameMoney = 1000000;
    for (int i = 0; i < Borad_Ctr::k_slots; ++i) board.RandomCreate();
    for (int i = 0; i < Borad_Ctr::k_slots; ++i)
        while (board.slot(i)->Level < 6) board.LevelUpSkill(i);
    board.CheckAvailable_Skill();
}

pk::Vec3 top_point(pk::SeededRandom& r) { return {r.range(-4.f, 4.f), r.range(10.f, 13.f), 0}; }

void spawn_unkillable(Battle& b, Monster& m, pk::Vec3 at) {
    m.object().set_active(true);
    m._Level = std::max(1, b.record().Wave_Level - 1);
    m.SetMonsterStat(b.world);
    m._Hp = m._TotalHP = m._ExpectHp = 1e15f;
    m.Monster_UseStart(at);
}

void fill_field(Battle& b, pk::SeededRandom& r) {
    Monster_Ctr& s = b.spawner();
    for (int i = 0; i < k_monsters; ++i) {
        Monster* m = s.monster(i);
        if (!m || m->_Use) continue;
        // Staggered above the start line so they arrive spread over the field.
        spawn_unkillable(b, *m, {r.range(-4.f, 4.f), r.range(10.f, 24.f), 0});
    }
}

// Between frames: no further waves (they would bring bosses that re-roll the dice), the field
// kept full, attackers sent back to the top now and then, the expected damage topped up.
void keep_load(Battle& b, pk::SeededRandom& r) {
    Ingame_Manager& m = b.battle();
    m.CheckTimer = false;
    m.WaveTimer = 0;
    b.record().InGameMoney = 1000000;
    Monster_Ctr& s = b.spawner();
    for (int i = 0; i < k_monsters; ++i) {
        Monster* mon = s.monster(i);
        if (!mon) continue;
        if (!mon->_Use) {
            spawn_unkillable(b, *mon, top_point(r));
            continue;
        }
        if (mon->_ExpectHp < 1e14f) mon->_ExpectHp = mon->_Hp = 1e15f;
        if (mon->_State == State_Att && r.range(0, 100) == 0) mon->Monster_UseStart(top_point(r));
    }
}

struct Figures {
    double mean = 0, p99 = 0, max = 0;
    size_t n = 0;
};

Figures summarise(std::vector<double> v) {
    Figures f;
    f.n = v.size();
    if (v.empty()) return f;
    double sum = 0;
    for (double x : v) sum += x;
    std::sort(v.begin(), v.end());
    f.mean = sum / double(v.size());
    f.p99 = v[std::min(v.size() - 1, size_t(double(v.size()) * 0.99))];
    f.max = v.back();
    return f;
}

void print_commits(const char* what, const TimedPrefs& store) {
    const Figures f = summarise(store.commits_ms());
    std::printf("%s: %zu commits on the frame thread, mean %.3f ms, p99 %.3f ms, max %.3f ms\n", what, f.n, f.mean, f.p99, f.max);
}

void print_figures(const char* what, const Figures& f) {
    std::printf("%-34s n %5zu  mean %.3f ms (%5.2f %%)  p99 %.3f ms (%5.2f %%)  max %.3f ms\n", what, f.n, f.mean,
                100 * f.mean / k_budget_ms, f.p99, 100 * f.p99 / k_budget_ms, f.max);
}

double now_ms() {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

struct LoadStats {
    int shots = 0, effects = 0, pops = 0, in_use = 0, attacking = 0, levels6 = 0;
};

// Active objects two levels down: the pooled shots and effects under their element groups.
int active_pooled(pk::Object* root) {
    int n = 0;
    if (!root) return 0;
    for (pk::Object* group : root->children())
        for (pk::Object* o : group->children()) n += o->active_self() ? 1 : 0;
    return n;
}

void full_load(bool trace, float sweep_seconds) {
    std::printf("== full load, bar sweep %.1f s\n", double(sweep_seconds));
    char tag[32];
    std::snprintf(tag, sizeof tag, "battle.sweep_%.1f", double(sweep_seconds));
    Battle b(1);
    b.rt.step(k_frame);
    b.invulnerable_wizard();
    b.record().Ability_12_BarSpeed = sweep_seconds;
    b.start_first_wave();
    pk::SeededRandom r(42);
    fill_board(b);
    fill_field(b, r);

    for (int i = 0; i < k_warmup_frames; ++i) {
        keep_load(b, r);
        b.rt.tick(k_frame);
    }
    b.store->measuring = true;

    // Phase 1: 60 Hz frames.
    std::vector<double> with_step, without_step, all;
    with_step.reserve(k_measured_frames);
    without_step.reserve(k_measured_frames);
    all.reserve(k_measured_frames);
    unsigned long long allocs = 0, worst_allocs = 0;
    int frames_allocating = 0;
    LoadStats load;
    int load_samples = 0;
    for (int i = 0; i < k_measured_frames; ++i) {
        keep_load(b, r);
        const uint64_t steps = b.rt.time().fixed_steps;
        const unsigned long long a0 = bench::allocations();
        g_tracing = trace;
        const double t0 = now_ms();
        b.rt.tick(k_frame);
        const double ms = now_ms() - t0;
        g_tracing = false;
        const unsigned long long a = bench::allocations() - a0;
        allocs += a;
        worst_allocs = std::max(worst_allocs, a);
        frames_allocating += a ? 1 : 0;
        all.push_back(ms);
        (b.rt.time().fixed_steps > steps ? with_step : without_step).push_back(ms);
        if (i % 60 == 0) {
            ++load_samples;
            pk::Object* skills = b.rt.find("Skill_Ctr");
            pk::Object* effects = b.rt.find("Effect_Ctr");
            pk::Object* pops = b.rt.find("DamagePop_Ctr");
            load.shots += active_pooled(skills);
            load.effects += active_pooled(effects);
            for (pk::Object* o : pops ? pops->children() : std::vector<pk::Object*>{}) load.pops += o->active_self();
            for (Monster* m : b.spawner().Monster_List) {
                load.in_use += m->_Use ? 1 : 0;
                load.attacking += m->_Use && m->_State == State_Att ? 1 : 0;
            }
        }
    }
    for (int i = 0; i < Borad_Ctr::k_slots; ++i) load.levels6 += b.board().slot(i)->Level == 6 ? 1 : 0;
    const double n = load_samples ? double(load_samples) : 1;
    std::printf("load (mean of samples): %d dice at level 6, %.0f monsters in use (%.0f attacking), %.0f active "
                "shot objects, %.0f active effect objects, %.0f active damage-number objects\n",
                load.levels6, load.in_use / n, load.attacking / n, load.shots / n, load.effects / n, load.pops / n);
    print_figures("60 Hz frame, all", summarise(all));
    const Figures step_frame = summarise(with_step), frame_only = summarise(without_step);
    print_figures("60 Hz frame with a fixed step", step_frame);
    print_figures("60 Hz frame without a fixed step", frame_only);
    std::printf("%-34s mean %.3f ms (%5.2f %%)\n", "fixed step alone (difference)", step_frame.mean - frame_only.mean,
                100 * (step_frame.mean - frame_only.mean) / k_budget_ms);
    std::printf("allocations: %llu in %d frames = %.3f per frame; %d frames allocated, worst frame %llu\n", allocs,
                k_measured_frames, double(allocs) / k_measured_frames, frames_allocating, worst_allocs);
    const Figures every = summarise(all);
    std::printf("figure %s.frame_mean %.2f %%_of_16.7ms <=1.5\n", tag, 100 * every.mean / k_budget_ms);
    std::printf("figure %s.frame_p99 %.2f %%_of_16.7ms <=3\n", tag, 100 * every.p99 / k_budget_ms);
    std::printf("figure %s.shots_and_effects_live %.0f objects info\n", tag, (load.shots + load.effects) / n);

    // Phase 2: 0.02 s frames, one fixed step each.
    std::vector<double> steps_ms;
    steps_ms.reserve(k_measured_steps);
    unsigned long long step_allocs = 0;
    for (int i = 0; i < k_measured_steps; ++i) {
        keep_load(b, r);
        const unsigned long long a0 = bench::allocations();
        g_tracing = trace;
        const double t0 = now_ms();
        b.rt.tick(pk::Time::fixed_step);
        steps_ms.push_back(now_ms() - t0);
        g_tracing = false;
        step_allocs += bench::allocations() - a0;
    }
    const Figures step_frames = summarise(steps_ms);
    print_figures("0.02 s frame: step + frame logic", step_frames);
    std::printf("allocations: %llu in %d step frames = %.3f per frame\n", step_allocs, k_measured_steps,
                double(step_allocs) / k_measured_steps);
    std::printf("figure %s.step_frame_mean %.2f %%_of_16.7ms <=1.5\n", tag, 100 * step_frames.mean / k_budget_ms);
    std::printf("figure %s.step_frame_p99 %.2f %%_of_16.7ms <=3\n", tag, 100 * step_frames.p99 / k_budget_ms);
    print_commits("store", *b.store);
}

// A normal battle of world 1 with a wizard that cannot die and buys a die whenever it can:
// allocations per frame over waves 2..6 as they come.
void running_wave(bool trace) {
    Battle b(1);
    b.rt.step(k_frame);
    b.invulnerable_wizard();
    b.start_first_wave();
    for (int i = 0; i < 600; ++i) b.rt.tick(k_frame);
    b.store->measuring = true;
    unsigned long long allocs = 0;
    int frames = 0, frames_allocating = 0;
    while (b.record().Wave_Level <= 6 && frames < 60 * 600) {
        if (b.record().InGameMoney >= b.record().DiceCreatePrice && !b.board().Available_List.empty())
            b.battle().CreateBoard();
        const unsigned long long a0 = bench::allocations();
        g_tracing = trace;
        b.rt.tick(k_frame);
        g_tracing = false;
        const unsigned long long a = bench::allocations() - a0;
        allocs += a;
        frames_allocating += a ? 1 : 0;
        ++frames;
    }
    std::printf("running waves 1..6 (world 1, buying dice): %llu allocations in %d frames = %.3f per frame; %d "
                "frames allocated\n",
                allocs, frames, frames ? double(allocs) / frames : 0.0, frames_allocating);
    // The count itself: a few allocations in thousands of frames would print as 0.000 per frame.
    std::printf("figure battle.wave_allocations %llu allocations =0\n", allocs);
    std::printf("figure battle.wave_allocations_per_frame %.4f allocations =0\n", frames ? double(allocs) / frames : 0.0);
    print_commits("store during waves 1..6", *b.store);
    const Figures c = summarise(b.store->commits_ms());
    std::printf("figure battle.wave_commits %zu commits info\n", c.n);
    std::printf("figure battle.wave_commit_max %.3f ms <=1\n", c.max);
}

long peak_rss_kb_self() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss;
}

long current_rss_kb() {
    FILE* f = std::fopen("/proc/self/statm", "r");
    if (!f) return 0;
    long pages = 0, resident = 0;
    if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
    std::fclose(f);
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

// The 30-wave battle: a wizard that cannot die, dice bought whenever affordable and merged
// with a twin when one exists, run until wave 30 has been started and played for a minute.
void thirty_waves(int world) {
    const long at_start = current_rss_kb();
    Battle b(world, true);  // as pipkeep sim runs: the headless backend records every play
    const long built = current_rss_kb();
    b.rt.step(k_frame);
    b.invulnerable_wizard();
    b.start_first_wave();
    const long first_wave = current_rss_kb();
    double seconds = 0, after_last = 0;
    const char* result = "timeout";
    while (seconds < 4 * 3600) {
        Ingame_Manager* m = Ingame_Manager::_Inst;
        if (!m) break;
        if (m->Win_Pop && m->Win_Pop->active_self()) {
            result = "win";
            break;
        }
        if (m->Lose_Pop && m->Lose_Pop->active_self()) {
            result = "lose";
            break;
        }
        if (b.record().Wave_Level > k_waves) {
            after_last += k_frame;
            if (after_last > 60) {
                result = "wave 30 played";
                break;
            }
        }
        Data_Manager& d = b.record();
        if (d.InGameMoney >= d.DiceCreatePrice && !b.board().Available_List.empty()) m->CreateBoard();
        b.rt.tick(k_frame);
        seconds += k_frame;
    }
    std::printf("30-wave battle (world %d): %s after %.0f game seconds, %d waves started; resident memory: %.1f MB "
                "before the screen, %.1f MB built, %.1f MB at wave 1, %.1f MB at the end; peak %.1f MB\n",
                world, result, seconds, b.record().Wave_Level - 1, at_start / 1024.0, built / 1024.0,
                first_wave / 1024.0, current_rss_kb() / 1024.0, peak_rss_kb_self() / 1024.0);
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
    const bool trace = std::getenv("PK_BENCH_TRACE") != nullptr;
    bool only_rss = false, skip_rss = false;
    for (int i = 1; i < argc; ++i) {
        only_rss |= std::strcmp(argv[i], "--rss") == 0;
        skip_rss |= std::strcmp(argv[i], "--no-rss") == 0;
    }
    if (!skip_rss) {
        std::fflush(stdout);
        const pid_t child = fork();
        if (child == 0) {
            thirty_waves(1);
            _exit(0);
        }
        int status = 0;
        waitpid(child, &status, 0);
        rusage u{};
        getrusage(RUSAGE_CHILDREN, &u);
        std::printf("peak resident memory of the 30-wave battle process: %.1f MB (goal 48 MB)\n", u.ru_maxrss / 1024.0);
        if (only_rss) return 0;
    }
    if (trace) {
        void* warm[4];
        backtrace(warm, 4);  // loads the unwinder before tracing starts
        bench::g_on_allocation = record_allocation;
    }
    full_load(trace, 6.5f);  // the sweep of a player without the bar-speed ability
    full_load(trace, 1.5f);  // a stress case: four times the shots of the normal sweep
    full_load(trace, 0.4f);  // the really full load
    running_wave(trace);
    if (trace) print_trace();
    return 0;
}
