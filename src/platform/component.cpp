/*
 * Keeps a component's switches, named operations, delayed calls and sequences in step with the
 * runtime. The enabled and resting setters go through Runtime::relist. Operations live in m_ops,
 * and a delayed call stores an operation's index there, not its name. Delayed calls and sequences
 * sit in vectors shared by the whole runtime, tagged with their owner; cancelling or stopping
 * marks an entry and leaves it in place.
 */
#include "platform/component.h"

#include <algorithm>

#include "platform/log.h"
#include "platform/object.h"
#include "platform/runtime.h"

namespace pk {


void Component::listen_for_tags(std::initializer_list<std::string_view> tags) {
    // The mask is rebuilt from zero, so a second call replaces the earlier tags, and an empty list
    // leaves no bit set.
    m_trigger_tags = 0;
    for (std::string_view t : tags) m_trigger_tags |= tag_bit(t);
    if (m_object) m_object->refresh_trigger_tags();
}

void Component::set_enabled(bool on) {
    if (m_enabled == on) return;
    m_enabled = on;
    // Relisting comes before the early return, so it happens even when no callback is due.
    rt().relist(*this);
    if (!m_awoken || !m_object->active_in_hierarchy()) return;
    if (on) rt().enable_component(*this);
    else rt().disable_component(*this);
}

void Component::set_resting(bool at_rest) {
    if (m_resting == at_rest) return;
    m_resting = at_rest;
    rt().relist(*this);
}

void Component::op(std::string name, std::function<void()> fn) {
    int i = find_op(name);
    // Replacing in place keeps the index, which delayed calls already queued under this name still
    // hold.
    if (i >= 0) { m_ops[size_t(i)].fn = std::move(fn); return; }
    m_ops.push_back({std::move(name), std::move(fn)});
}

int Component::find_op(std::string_view name) const {
    for (size_t i = 0; i < m_ops.size(); ++i)
        if (m_ops[i].name == name) return int(i);
    return -1;
}

bool Component::has_op(std::string_view name) const { return find_op(name) >= 0; }

bool Component::call(std::string_view name) {
    int i = find_op(name);
    if (i < 0) return false;
    m_ops[size_t(i)].fn();
    return true;
}

void Component::hold_time(std::string_view reason, float scale) { rt().time_holds().hold(reason, scale, m_object->id()); }

void Component::release_time(std::string_view reason) { rt().time_holds().release(reason, m_object->id()); }

void Component::invoke(std::string_view name, float seconds) { invoke_repeating(name, seconds, -1.f); }

void Component::invoke_repeating(std::string_view name, float first, float interval) {
    int i = find_op(name);
    if (i < 0) {
        log_line("invoke of unknown operation '" + std::string(name) + "' on " + m_object->name);
        return;
    }
    rt().m_invocations.push_back({this, m_object->id(), i, double(first), double(interval), rt().time().frame, false});
}

void Component::cancel_invoke(std::string_view name) {
    int i = find_op(name);
    // An unknown name gives -1, which matches no entry, since invoke_repeating queues only indices
    // from 0 up.
    for (auto& inv : rt().m_invocations)
        if (inv.owner == this && inv.op == i) inv.cancelled = true;
}

void Component::cancel_invoke() {
    for (auto& inv : rt().m_invocations)
        if (inv.owner == this) inv.cancelled = true;
}

bool Component::is_invoking(std::string_view name) const {
    int i = find_op(name);
    for (const auto& inv : m_object->rt().m_invocations)
        if (inv.owner == this && inv.op == i && !inv.cancelled) return true;
    return false;
}

SeqId Component::start_sequence(Seq seq) {
    Runtime& r = rt();
    auto h = seq.release();
    if (!h) return {};
    // A sequence asked of an inactive object does not run, as the rules expect of a hidden owner.
    if (!m_object->active_in_hierarchy() || m_object->destroyed()) {
        // After release() the bare handle belongs to this function, so the coroutine frame would
        // leak without this.
        h.destroy();
        return {};
    }
    uint32_t id = r.m_next_seq_id++;
    // Listed before resume, so a sequence can already be found and stopped during its first step.
    // The index and the local id stay good even if that step starts more sequences and the vector
    // reallocates.
    r.m_sequences.push_back({h, this, m_object->id(), id, 0, false});
    r.resume(r.m_sequences.size() - 1);
    return {id};
}

void Component::stop_sequence(SeqId id) {
    for (auto& s : rt().m_sequences)
        if (s.id == id.value && s.owner == this) s.stopped = true;
}

void Component::stop_all_sequences() {
    for (auto& s : rt().m_sequences)
        if (s.owner == this) s.stopped = true;
}

}  // namespace pk
