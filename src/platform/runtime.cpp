#include "platform/runtime.h"

#include <algorithm>
#include <cassert>
#include <initializer_list>

#include "platform/animator.h"
#include "platform/files.h"
#include "platform/https.h"
#include "platform/log.h"
#include "platform/ui.h"

namespace pk {

namespace {
Runtime* g_current = nullptr;
constexpr double k_step_epsilon = 1e-7;
}  // namespace

Runtime* Runtime::current() { return g_current; }

Runtime::Runtime(Services services)
    : m_random(std::move(services.random)),
      m_prefs(std::move(services.prefs)),
      m_audio(std::move(services.audio)),
      m_files(std::move(services.files)),
      m_ads(std::move(services.ads)) {
    if (!m_random) m_random = std::make_unique<SeededRandom>(1);
    if (!m_prefs) m_prefs = make_memory_prefs();
    if (!m_audio) m_audio = std::make_unique<AudioBackend>();
    if (!m_ads) m_ads = std::make_unique<NoAdNetwork>();
    // A full battle keeps a few hundred delayed calls and sequences alive (three timed returns
    // per monster, poison ticks, shot bursts): room for all of them up front, so frames never grow these.
    m_invocations.reserve(1024);
    m_due.reserve(1024);
    m_sequences.reserve(1024);
    g_current = this;
}

Runtime::~Runtime() {
    // Tear down every object, persistent ones included, children before nothing else reads them.
    for (auto* r : std::vector<Object*>(m_roots)) r->destroy();
    flush();
    m_https.reset();  // aborts transfers still running and joins the worker
    for (auto& s : m_sequences)
        if (s.handle) s.handle.destroy();
    if (g_current == this) g_current = nullptr;
}

Https& Runtime::https() {
    if (!m_https) m_https = std::make_unique<Https>();
    return *m_https;
}

// ---------------------------------------------------------------- objects

Object& Runtime::create(std::string name, Object* parent, bool active) {
    auto* o = new Object(*this, std::move(name));
    o->m_active_self = active;
    o->m_parent = parent;
    o->m_active_in_hierarchy = active && (parent ? parent->m_active_in_hierarchy : true);
    (parent ? parent->m_children : m_roots).push_back(o);
    m_pending_wake.push_back(o);
    ++m_object_count;
    return *o;
}

Object& Runtime::instantiate(const std::function<Object&(Runtime&, Object*)>& build, Object* parent) {
    Object& root = build(*this, parent);
    wake_pending();
    return root;
}

void Runtime::wake_pending() {
    // Creation order; an object still inactive waits for its first activation.
    for (size_t i = 0; i < m_pending_wake.size(); ++i) {
        Object* o = m_pending_wake[i];
        if (o->m_woken || o->m_destroy_pending) continue;
        if (!o->m_active_in_hierarchy) {
            o->m_woken = false;
            continue;
        }
        o->m_woken = true;
        for (size_t k = 0; k < o->m_components.size(); ++k) {
            Component& c = *o->m_components[k];
            if (!c.m_awoken) {
                c.m_awoken = true;
                relist(c);
                c.awake();
            }
            if (c.m_enabled && o->m_active_in_hierarchy && !o->m_destroy_pending) enable_component(c);
        }
    }
    m_pending_wake.clear();
}

// ---------------------------------------------------------------- live lists

void Runtime::LiveList::insert(Component* c, uint64_t key, uint64_t Component::*order) {
    auto at = std::lower_bound(items.begin(), items.end(), key, [order](const Component* x, uint64_t k) { return x->*order < k; });
    items.insert(at, c);
    // Behind the pass (at or before what it visited last) it waits for the next pass.
    if (running && key <= visited) ++next;
}

void Runtime::LiveList::erase(Component* c, uint64_t key, uint64_t Component::*order) {
    auto at = std::lower_bound(items.begin(), items.end(), key, [order](const Component* x, uint64_t k) { return x->*order < k; });
    if (at == items.end() || *at != c) return;
    const size_t pos = size_t(at - items.begin());
    items.erase(at);
    if (running && pos < next) --next;
}

// A live list never holds more than every component there is: with room for all of them,
// enabling one in a running frame never allocates.
void Runtime::reserve_live_lists() {
    for (LiveList* list : {&m_live_update, &m_live_fixed, &m_live_advance})
        if (list->items.capacity() < m_components.size()) list->items.reserve(m_components.capacity());
}

void Runtime::relist(Component& c) {
    const bool live = c.m_enabled && c.m_awoken && c.m_object->m_active_in_hierarchy;
    uint8_t want = 0;
    if (live) {
        // A component with a start of its own stays in both passes until it has started:
        // start runs in whichever comes first.
        const bool start_due = (c.m_phases & Component::k_has_start) && !c.m_started;
        const bool runs = !c.m_resting;
        if (((c.m_phases & Component::k_has_update) && runs) || start_due) want |= k_in_update;
        if (((c.m_phases & Component::k_has_fixed_update) && runs) || start_due) want |= k_in_fixed;
        if ((c.m_phases & Component::k_advances) && runs) want |= k_in_advance;
    }
    const uint8_t change = uint8_t(want ^ c.m_listed);
    c.m_listed = want;
    auto apply = [&](uint8_t bit, LiveList& list, uint64_t Component::*order) {
        if (!(change & bit)) return;
        if (want & bit) list.insert(&c, c.*order, order);
        else list.erase(&c, c.*order, order);
    };
    apply(k_in_update, m_live_update, &Component::m_seq);
    apply(k_in_fixed, m_live_fixed, &Component::m_seq);
    apply(k_in_advance, m_live_advance, &Component::m_advance_seq);
    if (live != c.m_live) {
        c.m_live = live;
        if (c.m_is_area) m_triggers.set_live(static_cast<TriggerArea&>(c), live);
    }
}

void Runtime::unlist(Component& c) {
    // The component is going: out of every pass, and never listed again.
    c.m_phases = 0;
    const uint8_t listed = c.m_listed;
    c.m_listed = 0;
    if (listed & k_in_update) m_live_update.erase(&c, c.m_seq, &Component::m_seq);
    if (listed & k_in_fixed) m_live_fixed.erase(&c, c.m_seq, &Component::m_seq);
    if (listed & k_in_advance) m_live_advance.erase(&c, c.m_advance_seq, &Component::m_advance_seq);
    if (c.m_live && c.m_is_area) m_triggers.set_live(static_cast<TriggerArea&>(c), false);
    c.m_live = false;
}

template <class F>
void Runtime::visit(LiveList& list, uint64_t Component::*order, uint64_t limit, F&& f) {
    // What is created during the pass waits for the next one, as it would behind a walk that
    // stops at the count it began with.
    list.running = true;
    list.next = 0;
    list.visited = 0;
    while (list.next < list.items.size()) {
        Component* c = list.items[list.next++];
        if (c->*order >= limit) break;
        list.visited = c->*order;
        f(*c);
    }
    list.running = false;
}

void Runtime::enable_component(Component& c) {
    if (c.m_enable_called) return;
    c.m_enable_called = true;
    c.on_enable();
}

void Runtime::disable_component(Component& c) {
    if (!c.m_enable_called) return;
    c.m_enable_called = false;
    c.on_disable();
}

void Runtime::stop_sequences_of(const Object& o) {
    for (auto& s : m_sequences)
        if (s.object == o.id()) s.stopped = true;
}

Object* Runtime::find(std::string_view name) const {
    for (auto* r : m_roots)
        if (r->name == name && !r->m_destroy_pending) return r;
    for (auto* r : m_roots)
        if (auto* f = r->find_in_descendants(name)) return f;
    return nullptr;
}

Object* Runtime::find_path(std::string_view path) const {
    auto slash = path.find('/');
    std::string_view head = path.substr(0, slash);
    for (auto* r : m_roots)
        if (r->name == head) {
            if (slash == std::string_view::npos) return r;
            if (auto* f = r->find(path.substr(slash + 1))) return f;
        }
    return nullptr;
}

// ---------------------------------------------------------------- screens

void Runtime::register_screen(int index, ScreenBuilder builder) { m_screens[index] = std::move(builder); }

void Runtime::load_screen(int index) { m_pending_screen = index; }

void Runtime::boot(int index) {
    auto it = m_screens.find(index);
    if (it == m_screens.end()) {
        log_line("no screen registered at index " + std::to_string(index));
        return;
    }
    m_screen = index;
    it->second(*this);
    wake_pending();
    if (on_screen_built) on_screen_built(index);
}

// ---------------------------------------------------------------- the frame

void Runtime::tick(float real_dt) {
    if (real_dt < 0) real_dt = 0;
    ++m_time.frame;
    m_time.unscaled_delta = real_dt;
    m_time.unscaled_time += real_dt;
    m_time.delta = real_dt * m_time.time_scale;
    m_time.time += m_time.delta;
    wake_pending();

    deliver_input();           // input first: this frame's presses act in this frame
    if (m_https) m_https->deliver();  // network answers next: every phase of the frame sees them
    m_ads->advance(m_time.unscaled_time);  // ad events, like input, arrive before the frame's work
    run_fixed_steps(real_dt);  // fixed_update, then the trigger pass, then fixed-step waits
    run_updates();             // start() runs here, just before a component's first update
    advance_timers();          // sequences, delayed calls, tweens, animators: after update
    resume_sequences(WaitKind::EndOfFrame);
    flush();                   // deferred destroys, then a pending screen load, last
    if (on_draw) on_draw(*this);
}

void Runtime::step(float real_dt, int frames) {
    for (int i = 0; i < frames; ++i) tick(real_dt);
}

bool Runtime::run_until(const std::function<bool()>& pred, int max_frames, float real_dt) {
    for (int i = 0; i < max_frames; ++i) {
        if (pred()) return true;
        tick(real_dt);
    }
    return pred();
}

void Runtime::run_for(float seconds, float real_dt) {
    int frames = int(seconds / real_dt + 0.5f);
    step(real_dt, frames);
}

void Runtime::deliver_input() {
    m_input.m_back = false;
    m_input.m_delivering.swap(m_input.m_queue);
    m_input.m_queue.clear();
    for (const auto& e : m_input.m_delivering) {
        switch (e.kind) {
            case InputKind::PointerDown:
            case InputKind::PointerDrag:
            case InputKind::PointerUp:
                dispatch_pointer(e);
                break;
            case InputKind::Back:
                // The top modal takes the back key; only with none open does the screen see it.
                if (!m_modals.back()) m_input.m_back = true;
                break;
            case InputKind::Key: dispatch_key(e.key); break;
            case InputKind::Wheel: dispatch_wheel(e); break;
            case InputKind::Background:
            case InputKind::Foreground: {
                // Rare: a walk over every component is fine here.
                bool paused = e.kind == InputKind::Background;
                for (size_t i = 0, n = m_components.size(); i < n; ++i)
                    if (auto* c = m_components[i]; c && c->is_active_and_enabled()) c->on_application_pause(paused);
                break;
            }
        }
    }
    m_input.m_delivering.clear();
}

void Runtime::run_fixed_steps(float real_dt) {
    m_fixed_accumulator += double(real_dt) * m_time.time_scale;
    int steps = 0;
    while (m_fixed_accumulator + k_step_epsilon >= Time::fixed_step && steps < Time::max_fixed_steps) {
        m_fixed_accumulator -= Time::fixed_step;
        ++steps;
        ++m_time.fixed_steps;
        m_time.in_fixed_step = true;
        float frame_delta = m_time.delta;
        m_time.delta = Time::fixed_step;
        run_component_fixed();
        m_triggers.pass();
        resume_sequences(WaitKind::NextFixedStep);
        m_time.delta = frame_delta;
        m_time.in_fixed_step = false;
        wake_pending();
    }
    if (steps == Time::max_fixed_steps && m_fixed_accumulator > Time::fixed_step) m_fixed_accumulator = 0;
    if (m_fixed_accumulator < 0) m_fixed_accumulator = 0;
}

void Runtime::start_if_due(Component& c) {
    if (c.m_started) return;
    c.m_started = true;
    relist(c);  // a component listed only for its start leaves the passes it has no callback for
    c.start();
}

void Runtime::run_component_fixed() {
    // A listed component whose object waits for its deferred destroy is still listed: skipped.
    visit(m_live_fixed, &Component::m_seq, m_next_component_seq, [this](Component& c) {
        if (!c.is_active_and_enabled()) return;
        start_if_due(c);
        if (c.is_active_and_enabled() && !c.m_resting) c.fixed_update();
    });
}

void Runtime::run_updates() {
    visit(m_live_update, &Component::m_seq, m_next_component_seq, [this](Component& c) {
        if (!c.is_active_and_enabled()) return;
        start_if_due(c);
        if (c.is_active_and_enabled() && !c.m_resting) c.update();
    });
    wake_pending();
}

void Runtime::advance_timers() {
    resume_sequences(WaitKind::NextFrame);
    resume_sequences(WaitKind::ScaledSeconds);
    resume_sequences(WaitKind::RealSeconds);
    advance_invocations();
    m_tweens.advance(m_time.delta, m_time.unscaled_delta);
    advance_animators();
    wake_pending();
}

void Runtime::advance_animators() {
    visit(m_live_advance, &Component::m_advance_seq, m_next_advance_seq, [this](Component& c) {
        if (c.is_active_and_enabled()) static_cast<Advancing&>(c).advance(m_time.delta, m_time.unscaled_delta);
    });
}

void Runtime::resume_sequences(WaitKind kind) {
    uint64_t marker = kind == WaitKind::NextFixedStep ? m_time.fixed_steps : m_time.frame;
    for (size_t i = 0, n = m_sequences.size(); i < n; ++i) {
        Sequence& s = m_sequences[i];
        if (s.stopped || !s.handle) continue;
        auto& p = s.handle.promise();
        if (p.wait != kind) continue;
        // A wait begun in this frame (or fixed step) first counts in the next one.
        if (kind != WaitKind::EndOfFrame && s.wait_marker >= marker) continue;
        if (kind == WaitKind::ScaledSeconds) {
            p.remaining -= m_time.delta;
            if (p.remaining > k_step_epsilon) continue;
        } else if (kind == WaitKind::RealSeconds) {
            p.remaining -= m_time.unscaled_delta;
            if (p.remaining > k_step_epsilon) continue;
        }
        resume(i);
    }
}

void Runtime::resume(size_t index) {
    Seq::Handle h = m_sequences[index].handle;
    Component* owner = m_sequences[index].owner;
    if (!owner->object().active_in_hierarchy() || owner->object().destroyed()) {
        m_sequences[index].stopped = true;
        return;
    }
    h.promise().wait = WaitKind::None;
    h.resume();
    Sequence& s = m_sequences[index];  // the vector may have grown while it ran
    if (h.done()) {
        s.stopped = true;
        return;
    }
    s.wait_marker = h.promise().wait == WaitKind::NextFixedStep ? m_time.fixed_steps : m_time.frame;
    // A sequence started from inside a fixed step waits for a later fixed step, not this one.
    if (h.promise().wait == WaitKind::NextFixedStep && !m_time.in_fixed_step) s.wait_marker = m_time.fixed_steps;
}

void Runtime::advance_invocations() {
    m_due.clear();
    for (size_t i = 0, n = m_invocations.size(); i < n; ++i) {
        Invocation& inv = m_invocations[i];
        if (inv.cancelled || inv.frame_scheduled >= m_time.frame) continue;
        inv.remaining -= m_time.delta;
        if (inv.remaining <= k_step_epsilon) m_due.push_back(i);
    }
    // Earliest due first; ties keep the order they were asked in. An insertion sort: stable
    // without std::stable_sort's temporary buffer, and the due list of a frame is short.
    for (size_t k = 1; k < m_due.size(); ++k) {
        const size_t due = m_due[k];
        size_t j = k;
        for (; j > 0 && m_invocations[due].remaining < m_invocations[m_due[j - 1]].remaining; --j) m_due[j] = m_due[j - 1];
        m_due[j] = due;
    }
    for (size_t k = 0; k < m_due.size(); ++k) {
        Invocation& inv = m_invocations[m_due[k]];
        if (inv.cancelled) continue;
        Component* owner = inv.owner;
        int op = inv.op;
        if (inv.interval >= 0) inv.remaining += inv.interval;
        else inv.cancelled = true;
        owner->m_ops[size_t(op)].fn();
    }
    std::erase_if(m_invocations, [](const Invocation& inv) { return inv.cancelled; });
}

void Runtime::forget_component(Component* c) {
    for (auto& inv : m_invocations)
        if (inv.owner == c) inv.cancelled = true;
    for (auto& s : m_sequences)
        if (s.owner == c) s.stopped = true;
    unlist(*c);
    // Creation order is the order of m_seq: a binary search, not a walk over every component
    // (a screen's teardown forgets thousands).
    auto it = std::lower_bound(m_component_seqs.begin(), m_component_seqs.end(), c->m_seq);
    const size_t at = size_t(it - m_component_seqs.begin());
    if (at < m_components.size() && m_components[at] == c) { m_components[at] = nullptr; m_components_dirty = true; }
}

void Runtime::destroy_now(Object* o) {
    for (size_t i = o->m_children.size(); i-- > 0;) destroy_now(o->m_children[i]);
    for (auto& c : o->m_components) disable_component(*c);
    for (auto& c : o->m_components)
        if (c->m_awoken) c->on_destroy();
    for (auto& c : o->m_components) forget_component(c.get());
    m_holds.release_all(o->id());  // a hold dies with its owner
    m_tweens.stop_all(*o);
    auto& siblings = o->m_parent ? o->m_parent->m_children : m_roots;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), o), siblings.end());
    o->m_children.clear();
    std::erase(m_pending_wake, o);
    --m_object_count;
    delete o;
}

void Runtime::destroy_marked() {
    while (!m_pending_destroy.empty()) {
        std::vector<Object*> batch;
        batch.swap(m_pending_destroy);
        // Only the topmost marked objects: a marked child goes with its marked ancestor.
        m_destroy_tops.clear();
        for (Object* o : batch) {
            bool under_marked = false;
            for (Object* p = o->m_parent; p && !under_marked; p = p->m_parent) under_marked = p->m_destroy_pending;
            if (!under_marked) m_destroy_tops.push_back(o);
        }
        for (Object* o : m_destroy_tops) destroy_now(o);
    }
}

void Runtime::flush() {
    destroy_marked();  // what on_destroy asks for is handled in the same flush
    if (m_pending_screen >= 0) {
        int next = m_pending_screen;
        m_pending_screen = -1;
        for (auto* r : std::vector<Object*>(m_roots))
            if (!r->persistent) r->destroy();
        destroy_marked();
        m_pointer_target.reset();
        // The store folds its log back from here, between screens, on a worker of its own.
        m_prefs->checkpoint_soon();
        boot(next);
    }
    if (m_components_dirty) {
        size_t kept = 0;
        for (size_t i = 0; i < m_components.size(); ++i)
            if (m_components[i]) {
                m_components[kept] = m_components[i];
                m_component_seqs[kept++] = m_component_seqs[i];
            }
        m_components.resize(kept);
        m_component_seqs.resize(kept);
        m_components_dirty = false;
    }
    for (auto& s : m_sequences)
        if (s.stopped && s.handle) { s.handle.destroy(); s.handle = {}; }
    std::erase_if(m_sequences, [](const Sequence& s) { return !s.handle; });
}

void Runtime::register_advancing(Advancing* a) {
    if (!a->m_advance_seq) a->m_advance_seq = m_next_advance_seq++;
    a->m_phases |= Component::k_advances;
    relist(*a);
}

void Runtime::unregister_advancing(Advancing* a) {
    a->m_phases &= uint8_t(~Component::k_advances);
    relist(*a);
}

}  // namespace pk
