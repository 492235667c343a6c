#pragma once
// A component is a piece of behaviour on one object. Its fields are set by the screen builder
// before awake; the runtime calls the lifecycle callbacks in the order the frame loop gives.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/handle.h"
#include "platform/sequence.h"

namespace pk {

class Object;
class Runtime;
class TriggerArea;
struct Time;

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

    Object& object() const { return *m_object; }
    Runtime& rt() const;
    const Time& time() const;
    // Scaled frame time; inside fixed_update, the fixed step.
    float dt() const;

    bool enabled() const { return m_enabled; }
    void set_enabled(bool on);
    // Enabled, awake, and its object active in the hierarchy.
    bool is_active_and_enabled() const;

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

    static constexpr uint8_t k_skip_enter = 1, k_skip_stay = 2, k_skip_exit = 4;
    // Trigger callbacks this component does not override (learned on first delivery).
    uint8_t trigger_skip() const { return m_trigger_skip; }

private:
    friend class Object;
    friend class Runtime;
    struct Op {
        std::string name;
        std::function<void()> fn;
    };
    int find_op(std::string_view name) const;

    Object* m_object = nullptr;
    std::vector<Op> m_ops;
    bool m_enabled = true;
    bool m_awoken = false;
    bool m_started = false;
    bool m_enable_called = false;  // on_enable called without a matching on_disable
    uint8_t m_trigger_skip = 0;
};

}  // namespace pk
