#pragma once
// Objects: a name, a tag, an active flag, a transform, children and components.
#include <bit>
#include <cmath>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/component.h"
#include "platform/handle.h"
#include "platform/math.h"
#include "platform/tag.h"

namespace pk {

// 2D affine transform (rotation about the view axis) plus a depth.
struct Affine {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
    float z = 0;
    Vec3 apply(Vec3 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty, p.z + z}; }
    Vec2 apply_vector(Vec2 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }
    Affine operator*(const Affine& o) const {
        return {a * o.a + c * o.b, b * o.a + d * o.b, a * o.c + c * o.d, b * o.c + d * o.d,
                a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty, z + o.z};
    }
    Affine inverse() const;
    Vec2 scale() const { return {std::sqrt(a * a + b * b), std::sqrt(c * c + d * d)}; }  // lengths of the basis vectors
};

class Object {
public:
    Object(Runtime& rt, std::string name);
    ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    std::string name;
    Tag tag;
    // Survives screen loads (roots only).
    bool persistent = false;

    // Transform, local to the parent.
    Vec3 local_position;
    Vec3 local_scale{1, 1, 1};
    float rotation = 0;  // degrees, counter-clockwise

    Runtime& rt() const { return m_rt; }
    SlotId id() const { return m_id; }
    Handle<Object> handle() { return {this, m_id}; }
    bool destroyed() const { return m_destroy_pending; }

    bool active_self() const { return m_active_self; }
    bool active_in_hierarchy() const { return m_active_in_hierarchy; }
    void set_active(bool on);

    Object* parent() const { return m_parent; }
    const std::vector<Object*>& children() const { return m_children; }
    // keep_world: keep the world position (scale and rotation are taken as they are).
    void set_parent(Object* parent, bool keep_world = false);
    int sibling_index() const;
    void set_sibling_index(int index);
    // Direct children first, then a path such as "InnerTextBox/Scrollbar".
    Object* find(std::string_view path) const;
    Object* find_in_descendants(std::string_view name) const;

    // Inline: the trigger pass takes one per area and ancestor at every fixed step.
    Affine local_matrix() const;
    Affine world_matrix() const;
    Vec3 world_position() const;
    void set_world_position(Vec3 p);
    Vec2 world_scale() const;

    template <class T, class Init>
    T& add(Init&& init);
    template <class T>
    T& add() { return add<T>([](T&) {}); }
    template <class T>
    T* get() const;
    template <class T>
    T* get_in_children() const;  // this object first, then descendants, depth first
    template <class T>
    void get_all_in_children(std::vector<T*>& out, bool include_inactive = true) const;
    const std::vector<std::unique_ptr<Component>>& components() const { return m_components; }
    // The trigger callbacks (Component::k_skip_* bits) some component of this object has, and
    // the components that may have one, in the order they were added (the trigger pass calls
    // these without touching the others).
    uint8_t trigger_listeners() const { return m_trigger_listeners; }
    // The tags (Tag::bit) its trigger components react to, together: every tag unless they all
    // declared theirs; none without trigger components.
    uint32_t trigger_tags() const { return m_trigger_tags; }
    const std::vector<Component*>& trigger_components() const { return m_trigger_components; }

    // Calls the named operation on every component that has it.
    void send(std::string_view op);

    // Deferred to the end of the frame, with the whole subtree.
    void destroy();

private:
    friend class Runtime;
    friend class Component;
    void attach(std::unique_ptr<Component> c);
    const Time& runtime_time() const;  // the runtime's clock, for the components it adds
    void refresh_active(bool parent_active);
    void refresh_trigger_tags();

    Runtime& m_rt;
    SlotId m_id;
    Object* m_parent = nullptr;
    std::vector<Object*> m_children;
    std::vector<std::unique_ptr<Component>> m_components;
    std::vector<Component*> m_trigger_components;
    // The rotation's cosine and sine as of the last local_matrix(): recomputed only when the
    // rotation changed, so a trigger pass over still-rotated objects runs no sin or cos.
    mutable float m_cached_rotation = 0, m_cached_cos = 1, m_cached_sin = 0;
    uint8_t m_trigger_listeners = 0;
    uint32_t m_trigger_tags = 0;
    bool m_active_self = true;
    bool m_active_in_hierarchy = true;
    bool m_woken = false;
    bool m_destroy_pending = false;
};

inline Affine Object::local_matrix() const {
    // Compared bit for bit: -0 has a sine of its own.
    if (float_bits(rotation) != float_bits(m_cached_rotation)) {
        float rad = rotation * 3.14159265358979f / 180.f;
        m_cached_cos = std::cos(rad);
        m_cached_sin = std::sin(rad);
        m_cached_rotation = rotation;
    }
    const float cs = m_cached_cos, sn = m_cached_sin;
    return {cs * local_scale.x, sn * local_scale.x, -sn * local_scale.y, cs * local_scale.y,
            local_position.x,   local_position.y,   local_position.z};
}

inline Affine Object::world_matrix() const {
    Affine m = local_matrix();
    for (const Object* p = m_parent; p; p = p->m_parent) m = p->local_matrix() * m;
    return m;
}

template <class T, class Init>
T& Object::add(Init&& init) {
    static_assert(std::is_base_of_v<Component, T>);
    auto owned = std::make_unique<T>();
    T& ref = *owned;
    Component& base = ref;  // a type of its own may have members of these names
    base.m_object = this;
    base.m_runtime = &m_rt;
    base.m_clock = &runtime_time();
    ref.m_phases = Component::phases_of<T>();
    ref.m_trigger_skip = Component::trigger_skip_of<T>();
    init(ref);
    attach(std::move(owned));
    return ref;
}

template <class T>
T* Object::get() const {
    for (auto& c : m_components)
        if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
}

template <class T>
T* Object::get_in_children() const {
    if (auto* t = get<T>()) return t;
    for (auto* child : m_children)
        if (auto* t = child->get_in_children<T>()) return t;
    return nullptr;
}

template <class T>
void Object::get_all_in_children(std::vector<T*>& out, bool include_inactive) const {
    if (!include_inactive && !m_active_in_hierarchy) return;
    for (auto& c : m_components)
        if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    for (auto* child : m_children) child->get_all_in_children(out, include_inactive);
}

template <class T>
Handle<T> Component::handle_as() {
    return Handle<T>(static_cast<T*>(this), m_object->id());
}

}  // namespace pk
