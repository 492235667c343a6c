#pragma once
// A component is a piece of behaviour on one object. Its fields are set by the screen builder
// before awake; the runtime calls the lifecycle callbacks in the order the frame loop gives.
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/handle.h"
#include "platform/sequence.h"
#include "platform/time.h"

namespace pk {

class Object;
class Runtime;
class TriggerArea;

class Component {
public:
    Component() = default;
    virtual ~Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    // Lifecycle: awake and on_enable when the object first becomes active in the hierarchy,
    // start just before the first update (or fixed_update), on_disable / on_enable on
    // deactivation and reactivation, on_destroy when the object goes.
    virtual void awake() {}
    virtual void on_enable() {}
    virtual void start() {}
    virtual void update() {}
    virtual void fixed_update() {}
    virtual void on_disable() {}
    virtual void on_destroy() {}
    // The defaults note that they were not overridden, so the trigger pass stops calling them.
    virtual void on_trigger_enter(TriggerArea&) { m_trigger_skip |= k_skip_enter; }
    virtual void on_trigger_stay(TriggerArea&) { m_trigger_skip |= k_skip_stay; }
    virtual void on_trigger_exit(TriggerArea&) { m_trigger_skip |= k_skip_exit; }
    // The application went to the background (true) or came back (false).
    virtual void on_application_pause(bool) {}

    // Inline, from pointers of its own: the per-frame callbacks ask these all the time.
    Object& object() const { return *m_object; }
    Runtime& rt() const { return *m_runtime; }
    const Time& time() const { return *m_clock; }
    // Scaled frame time; inside fixed_update, the fixed step.
    float dt() const { return m_clock->delta; }

    bool enabled() const { return m_enabled; }
    void set_enabled(bool on);
    // Enabled, awake, and its object active in the hierarchy and not waiting for its destroy.
    // Inline from flags of its own: every per-frame pass asks it of every component it visits.
    bool is_active_and_enabled() const { return m_live && !m_dying; }

    // Named operations reachable from controls, animation events and delayed calls.
    void op(std::string name, std::function<void()> fn);
    bool has_op(std::string_view name) const;
    bool call(std::string_view name);

    // Delayed calls on scaled time; they survive deactivation and die with the component.
    void invoke(std::string_view name, float seconds);
    void invoke_repeating(std::string_view name, float first, float interval);
    void cancel_invoke(std::string_view name);
    void cancel_invoke();
    bool is_invoking(std::string_view name) const;

    // Game time held by this component's object (see TimeHolds): 0 stops it, less than 1 slows it.
    // The hold goes when released or when the object is destroyed.
    void hold_time(std::string_view reason, float scale = 0);
    void release_time(std::string_view reason);

    // Sequences stop with the object's deactivation or destruction.
    SeqId start_sequence(Seq seq);
    void stop_sequence(SeqId id);
    void stop_all_sequences();

    template <class T>
    Handle<T> handle_as();

    // See set_resting.
    bool resting() const { return m_resting; }

protected:
    // At rest the frame's passes (update, fixed update, advance) skip it while it stays enabled:
    // for one with nothing to do until something starts it again. Waking puts it back at its
    // place of the order, so it runs as if it had been visited all along. A start still due
    // runs all the same.
    void set_resting(bool at_rest);

public:
    static constexpr uint8_t k_skip_enter = 1, k_skip_stay = 2, k_skip_exit = 4;
    // Trigger callbacks this component does not override (known from its type when it is added
    // with Object::add, otherwise learned on first delivery).
    uint8_t trigger_skip() const { return m_trigger_skip; }

    // Only areas whose object has one of these tags reach this component's trigger callbacks
    // (the default: every area). The trigger pass does not even track a pair that no
    // component on either side can hear, so declaring them saves the pass its work.
    void listen_for_tags(std::initializer_list<std::string_view> tags);
    uint32_t trigger_tags() const { return m_trigger_tags; }

    // Per-frame callbacks a component type overrides; the runtime lists a live component only
    // for the phases it has.
    static constexpr uint8_t k_has_update = 1, k_has_fixed_update = 2, k_has_start = 4;
    static constexpr uint8_t k_advances = 8;  // registered to be advanced after the tweens
    template <class T>
    static constexpr uint8_t phases_of();
    template <class T>
    static constexpr uint8_t trigger_skip_of();

private:
    friend class Object;
    friend class Runtime;
    friend class TriggerArea;
    friend class Triggers;
    struct Op {
        std::string name;
        std::function<void()> fn;
    };
    int find_op(std::string_view name) const;

    Object* m_object = nullptr;
    Runtime* m_runtime = nullptr;   // its object's
    const Time* m_clock = nullptr;  // that runtime's time
    std::vector<Op> m_ops;
    uint64_t m_seq = 0;            // creation order (the order of every per-frame pass)
    uint64_t m_advance_seq = 0;    // registration order among advancing components
    bool m_enabled = true;
    bool m_awoken = false;
    bool m_started = false;
    bool m_enable_called = false;  // on_enable called without a matching on_disable
    bool m_live = false;           // enabled, awake and its object active (see Runtime::relist)
    bool m_dying = false;          // its object waits for its deferred destroy
    bool m_resting = false;        // out of the per-frame passes (set_resting)
    bool m_is_area = false;        // a TriggerArea: the trigger pass keeps the live ones
    uint8_t m_phases = k_has_update | k_has_fixed_update | k_has_start;
    uint8_t m_listed = 0;          // the phase lists it is in (LiveList bits in runtime.h)
    uint8_t m_trigger_skip = 0;
    uint32_t m_trigger_tags = 0xFFFFFFFFu;  // Tag::bit of the tags it hears
};

// A callback counts as overridden when name lookup in T finds a declaration other than
// Component's own: the type of the member pointer names the declaring class.
template <class T>
constexpr uint8_t Component::phases_of() {
    uint8_t m = 0;
    if constexpr (!std::is_same_v<decltype(&T::update), void (Component::*)()>) m |= k_has_update;
    if constexpr (!std::is_same_v<decltype(&T::fixed_update), void (Component::*)()>) m |= k_has_fixed_update;
    if constexpr (!std::is_same_v<decltype(&T::start), void (Component::*)()>) m |= k_has_start;
    return m;
}

template <class T>
constexpr uint8_t Component::trigger_skip_of() {
    using Callback = void (Component::*)(TriggerArea&);
    uint8_t m = 0;
    if constexpr (std::is_same_v<decltype(&T::on_trigger_enter), Callback>) m |= k_skip_enter;
    if constexpr (std::is_same_v<decltype(&T::on_trigger_stay), Callback>) m |= k_skip_stay;
    if constexpr (std::is_same_v<decltype(&T::on_trigger_exit), Callback>) m |= k_skip_exit;
    return m;
}

}  // namespace pk
