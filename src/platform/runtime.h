#pragma once
// The runtime: objects, screens, the frame loop, timers and the services the game reaches.
//
// - tick() is the one place that spells out the order of a frame.
// - Structural change is deferred: destroy() marks, a screen load is queued, and flush() at the
//   end of the frame applies both.
// - Nothing here reads a clock: the caller passes the real frame time in.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ad_network.h"
#include "platform/audio.h"
#include "platform/clock.h"
#include "platform/component.h"
#include "platform/device.h"
#include "platform/files.h"
#include "platform/input.h"
#include "platform/modal.h"
#include "platform/object.h"
#include "platform/prefs.h"
#include "platform/random.h"
#include "platform/time.h"
#include "platform/time_holds.h"
#include "platform/triggers.h"
#include "platform/tweens.h"

namespace pk {

class Advancing;
class Https;

// What the runtime hands to the game. Unset services get headless defaults.
struct Services {
    std::unique_ptr<Random> random;
    std::unique_ptr<Prefs> prefs;
    std::unique_ptr<AudioBackend> audio;
    std::unique_ptr<Files> files;
    std::unique_ptr<AdNetwork> ads;  // none: no ad ever loads
};

class Runtime {
public:
    explicit Runtime(Services services = {});
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    // The runtime currently running; set by the constructor, cleared by the destructor.
    static Runtime* current();

    // ---- services
    Random& random() { return *m_random; }
    void set_random(std::unique_ptr<Random> r) { m_random = std::move(r); }
    Prefs& prefs() { return *m_prefs; }
    void set_prefs(std::unique_ptr<Prefs> p) { m_prefs = std::move(p); }
    AudioBackend& audio() { return *m_audio; }
    Files* files() { return m_files.get(); }
    AdNetwork& ads() { return *m_ads; }
    void set_ads(std::unique_ptr<AdNetwork> a) { m_ads = a ? std::move(a) : std::make_unique<NoAdNetwork>(); }
    UtcClock& clock() { return m_clock; }
    Device& device() { return m_device; }
    Input& input() { return m_input; }
    Tweens& tweens() { return m_tweens; }
    Triggers& triggers() { return m_triggers; }
    // HTTPS GET; answers arrive at the start of a frame. Made on first use.
    Https& https();

    // ---- time
    const Time& time() const { return m_time; }
    // Set only by the holds: 1 with none, else the lowest scale held.
    float time_scale() const { return m_time.time_scale; }
    TimeHolds& time_holds() { return m_holds; }
    const TimeHolds& time_holds() const { return m_holds; }

    // ---- modal pop-ups
    ModalStack& modals() { return m_modals; }
    bool is_modal_open() const { return m_modals.is_modal_open(); }
    // A modal opened while the finger is down: a press held on anything outside `keep` is
    // cancelled (its handlers get on_pointer_cancel) and the rest of that press goes nowhere.
    void cancel_pointer_outside(const Object& keep);

    // ---- objects
    // New objects wait for wake (awake / on_enable) until the current build finishes:
    // a screen builder, instantiate(), or the next phase of the frame.
    Object& create(std::string name, Object* parent = nullptr, bool active = true);
    // Builds a template's tree under parent and wakes it at once.
    Object& instantiate(const std::function<Object&(Runtime&, Object* parent)>& build, Object* parent = nullptr);
    void wake_pending();
    const std::vector<Object*>& roots() const { return m_roots; }
    // First object with that name, roots first then depth first (inactive ones included).
    Object* find(std::string_view name) const;
    Object* find_path(std::string_view path) const;
    size_t object_count() const { return m_object_count; }

    // ---- screens
    using ScreenBuilder = std::function<void(Runtime&)>;
    void register_screen(int index, ScreenBuilder builder);
    // Takes effect at the end of the current frame.
    void load_screen(int index);
    // Builds a screen at once (start-up, tests).
    void boot(int index);
    int current_screen() const { return m_screen; }
    bool screen_load_pending() const { return m_pending_screen >= 0; }

    // ---- the frame
    void tick(float real_dt);
    // Test helpers: frames of the given real length.
    void step(float real_dt = 1.f / 60.f, int frames = 1);
    // Steps until pred() holds or the cap is hit; returns whether it held.
    bool run_until(const std::function<bool()>& pred, int max_frames = 100000, float real_dt = 1.f / 60.f);
    void run_for(float seconds, float real_dt = 1.f / 60.f);

    // Animators and particle effects register to be advanced after the tweens.
    void register_advancing(Advancing* a);
    void unregister_advancing(Advancing* a);

    // Called after each screen is built (tools trace screen changes with it).
    std::function<void(int)> on_screen_built;

    // Optional drawing hook: called last in tick.
    std::function<void(Runtime&)> on_draw;

private:
    friend class Object;
    friend class Component;
    friend class TriggerArea;

    struct Invocation {
        Component* owner;
        SlotId object;
        int op;
        double remaining;
        double interval;  // < 0: once
        uint64_t frame_scheduled;
        bool cancelled;
    };
    struct Sequence {
        Seq::Handle handle;
        Component* owner;
        SlotId object;
        uint32_t id;
        uint64_t wait_marker;  // the frame or fixed step the wait began in
        bool stopped;
    };

    // The live components of one per-frame pass, kept in the pass's order (creation order, or
    // registration order for advancing components) as they are enabled, disabled, activated,
    // deactivated, created and destroyed: a pass visits them and nothing else. A change while
    // the pass runs moves its position, so the pass sees what a walk over every component in
    // that order would: a component listed later in the frame is visited, one listed behind
    // the current position is not, one unlisted before its turn is skipped.
    struct LiveList {
        std::vector<Component*> items;
        size_t next = 0;       // the position the running pass visits next
        uint64_t visited = 0;  // the key it visited last
        bool running = false;
        void insert(Component* c, uint64_t key, uint64_t Component::*order);
        void erase(Component* c, uint64_t key, uint64_t Component::*order);
    };
    static constexpr uint8_t k_in_update = 1, k_in_fixed = 2, k_in_advance = 4;
    // Brings a component's list membership in line with its state; called wherever its
    // enabled flag, its awake flag or its object's activity changes.
    void relist(Component& c);
    void unlist(Component& c);
    void reserve_live_lists();
    template <class F>
    void visit(LiveList& list, uint64_t Component::*order, uint64_t limit, F&& f);

    void deliver_input();
    void run_fixed_steps(float real_dt);
    void run_updates();
    void advance_timers();
    void flush();
    void destroy_marked();

    void run_component_fixed();
    void start_if_due(Component& c);
    void resume_sequences(WaitKind kind);
    void resume(size_t index);
    void advance_invocations();
    void advance_animators();
    void destroy_now(Object* o);
    void enable_component(Component& c);
    void disable_component(Component& c);
    void stop_sequences_of(const Object& o);
    void forget_component(Component* c);
    void dispatch_pointer(const InputEvent& e);
    void dispatch_wheel(const InputEvent& e);  // to the scroll view under the pointer
    void dispatch_key(char key);                // to the shortcut whose button a tap would reach

    std::unique_ptr<Random> m_random;
    std::unique_ptr<Prefs> m_prefs;
    std::unique_ptr<AudioBackend> m_audio;
    std::unique_ptr<Files> m_files;
    std::unique_ptr<AdNetwork> m_ads;
    UtcClock m_clock;
    Device m_device;
    Input m_input;
    Tweens m_tweens;
    Triggers m_triggers;
    std::unique_ptr<Https> m_https;
    Time m_time;
    TimeHolds m_holds{m_time};
    ModalStack m_modals;
    double m_fixed_accumulator = 0;

    std::vector<Object*> m_roots;
    std::vector<Object*> m_pending_wake;
    std::vector<Object*> m_pending_destroy;
    std::vector<Component*> m_components;  // creation order; null where removed
    std::vector<uint64_t> m_component_seqs;  // their m_seq, kept beside them: found by binary search
    LiveList m_live_update, m_live_fixed, m_live_advance;
    uint64_t m_next_component_seq = 1, m_next_advance_seq = 1;
    std::vector<Object*> m_destroy_tops;   // scratch
    bool m_components_dirty = false;
    size_t m_object_count = 0;

    std::vector<Invocation> m_invocations;
    std::vector<size_t> m_due;  // scratch
    std::vector<Sequence> m_sequences;
    uint32_t m_next_seq_id = 1;

    std::map<int, ScreenBuilder> m_screens;
    int m_screen = -1;
    int m_pending_screen = -1;

    Handle<Object> m_pointer_target;  // the object the pointer went down on; empty once it is gone
    Handle<Object> m_drag_target;     // the object taking this press's drags, once chosen
    bool m_drag_started = false;
};

}  // namespace pk
