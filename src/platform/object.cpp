/*
 * Implements the object tree: parenting, lookup by name, positions, activation and deferred
 * destruction. An object owns its components, while the runtime keeps raw pointers to them and the
 * list of root objects. Activity flows downwards: set_active and set_parent call refresh_active,
 * which wakes, enables or disables components before it visits the children. Callbacks may change
 * the object midway, so the code loops by index and tests the state again after awake.
 */
#include "platform/object.h"

#include <algorithm>
#include <cmath>

#include "platform/log.h"
#include "platform/runtime.h"

namespace pk {

Affine Affine::inverse() const {
    float det = a * d - b * c;
    // A matrix with zero scale on an axis has no inverse; a default Affine is returned instead of
    // dividing by zero.
    if (det == 0) return {};
    float inv = 1.f / det;
    Affine r{d * inv, -b * inv, -c * inv, a * inv, 0, 0, -z};
    // The new translation is the old one put through the inverted 2x2 part and negated, so the
    // point (tx, ty) maps back to the origin.
    r.tx = -(r.a * tx + r.c * ty);
    r.ty = -(r.b * tx + r.d * ty);
    return r;
}

Object::Object(Runtime& rt, std::string n) : name(std::move(n)), m_rt(rt), m_id(detail::slots().acquire()) {}

Object::~Object() { detail::slots().release(m_id); }

const Time& Object::runtime_time() const { return m_rt.time(); }

void Object::attach(std::unique_ptr<Component> c) {
    Component* raw = c.get();
    m_components.push_back(std::move(c));
    raw->m_seq = m_rt.m_next_component_seq++;
    m_rt.m_components.push_back(raw);
    m_rt.m_component_seqs.push_back(raw->m_seq);
    // A component attached after destroy() missed the marking done there, so it takes the flag
    // here.
    raw->m_dying = m_destroy_pending;
    m_rt.reserve_live_lists();
    // The skip mask is inverted into a listen mask: a skip of 5 (binary 101) sets only bit 2
    // (binary 010).
    m_trigger_listeners |= uint8_t(~raw->m_trigger_skip & 7);
    if ((raw->m_trigger_skip & 7) != 7) m_trigger_components.push_back(raw);
    refresh_trigger_tags();
    // A component added to an object that is already awake wakes at once.
    if (m_woken && m_active_in_hierarchy) {
        raw->m_awoken = true;
        m_rt.relist(*raw);
        raw->awake();
        // awake() may have deactivated or destroyed this object, so the conditions are tested
        // again.
        if (raw->m_enabled && m_active_in_hierarchy && !m_destroy_pending) m_rt.enable_component(*raw);
    }
}

void Object::refresh_trigger_tags() {
    m_trigger_tags = 0;
    for (const Component* c : m_trigger_components) m_trigger_tags |= c->m_trigger_tags;
}

void Object::set_active(bool on) {
    if (m_active_self == on) return;
    m_active_self = on;
    // A root has no parent to hold it back, so its own flag decides.
    refresh_active(m_parent ? m_parent->m_active_in_hierarchy : true);
}

void Object::refresh_active(bool parent_active) {
    bool now = m_active_self && parent_active;
    if (now == m_active_in_hierarchy) {
        // A child may still need its first wake even when this object's state did not change.
        return;
    }
    m_active_in_hierarchy = now;
    for (size_t i = 0; i < m_components.size(); ++i) m_rt.relist(*m_components[i]);
    if (now) {
        if (!m_woken && !m_destroy_pending) {
            // Set before the loop so that a component attached from within an awake() is woken by
            // attach; the m_awoken test then keeps it from waking twice.
            m_woken = true;
            for (size_t i = 0; i < m_components.size(); ++i) {
                Component& c = *m_components[i];
                if (!c.m_awoken) {
                    c.m_awoken = true;
                    m_rt.relist(c);
                    c.awake();
                }
                if (c.m_enabled && m_active_in_hierarchy) m_rt.enable_component(c);
            }
        } else {
            for (size_t i = 0; i < m_components.size(); ++i) {
                Component& c = *m_components[i];
                if (c.m_enabled && c.m_awoken) m_rt.enable_component(c);
            }
        }
    } else {
        for (size_t i = 0; i < m_components.size(); ++i) m_rt.disable_component(*m_components[i]);
        m_rt.stop_sequences_of(*this);
    }
    // Passes on the member rather than now, since a callback above may have switched this object
    // again.
    for (size_t i = 0; i < m_children.size(); ++i) m_children[i]->refresh_active(m_active_in_hierarchy);
}

void Object::set_parent(Object* parent, bool keep_world) {
    if (parent == m_parent) return;
    // Must be read before the parent changes, as it is computed through the old parent's matrix.
    Vec3 world = world_position();
    auto& siblings = m_parent ? m_parent->m_children : m_rt.m_roots;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    m_parent = parent;
    (parent ? parent->m_children : m_rt.m_roots).push_back(this);
    // Only the position is kept, not scale or rotation. It is set before refresh_active, so
    // components that wake there see the final position.
    if (keep_world) set_world_position(world);
    refresh_active(parent ? parent->m_active_in_hierarchy : true);
}

int Object::sibling_index() const {
    const auto& siblings = m_parent ? m_parent->m_children : m_rt.m_roots;
    auto it = std::find(siblings.begin(), siblings.end(), this);
    return int(it - siblings.begin());
}

void Object::set_sibling_index(int index) {
    auto& siblings = m_parent ? m_parent->m_children : m_rt.m_roots;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    // This object is already out of the list, so the size counts only the others: among three
    // siblings, index 9 becomes 2, the last place.
    index = std::clamp(index, 0, int(siblings.size()));
    siblings.insert(siblings.begin() + index, this);
}

Object* Object::find(std::string_view path) const {
    auto slash = path.find('/');
    std::string_view head = path.substr(0, slash);
    for (auto* c : m_children)
        if (c->name == head) {
            if (slash == std::string_view::npos) return c;
            // When names repeat, a failed search below one child moves on to the next: "a/b" finds
            // b under the second a if the first has none.
            if (auto* deeper = c->find(path.substr(slash + 1))) return deeper;
        }
    return nullptr;
}

// Direct children win over deeper matches; after that each child's subtree is searched in order,
// so a deep match under the first child beats a shallower one under the second.
Object* Object::find_in_descendants(std::string_view n) const {
    for (auto* c : m_children)
        if (c->name == n) return c;
    for (auto* c : m_children)
        if (auto* f = c->find_in_descendants(n)) return f;
    return nullptr;
}

Vec3 Object::world_position() const {
    if (!m_parent) return local_position;
    return m_parent->world_matrix().apply(local_position);
}

void Object::set_world_position(Vec3 p) {
    if (!m_parent) { local_position = p; return; }
    local_position = m_parent->world_matrix().inverse().apply(p);
}

Vec2 Object::world_scale() const { return world_matrix().scale(); }

void Object::send(std::string_view op) {
    [[maybe_unused]] bool handled = false;  // reported in debug builds
    // |= does not short-circuit, so every component gets the operation even after one has handled
    // it.
    for (size_t i = 0; i < m_components.size(); ++i) handled |= m_components[i]->call(op);
#ifndef NDEBUG
    if (!handled) {
        static std::vector<std::string> reported;
        // Each pair of object name and operation is reported once, which keeps repeated sends from
        // flooding the log.
        std::string key = name + "." + std::string(op);
        if (std::find(reported.begin(), reported.end(), key) == reported.end()) {
            reported.push_back(key);
            log_line("unknown operation '" + std::string(op) + "' sent to " + name);
        }
    }
#endif
}

// Only marks the object and its components and queues it, so a component may call this from its
// own callback; repeated calls do not queue it twice.
void Object::destroy() {
    if (m_destroy_pending) return;
    m_destroy_pending = true;
    for (auto& c : m_components) c->m_dying = true;
    m_rt.m_pending_destroy.push_back(this);
}

}  // namespace pk
