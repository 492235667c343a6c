#include "battle/damage_pop.h"

#include <cmath>
#include <string>

#include "platform/animator.h"
#include "platform/object.h"
#include "platform/runtime.h"
#include "platform/ui.h"

namespace {

struct NumberLook {
    float font_size;
    pk::Color color;
};
// By type: normal, critical, wizard damage, wizard heal.
constexpr NumberLook k_looks[4] = {
    {5, {1, 1, 1, 1}},
    {10, {1, 0.9f, 0.1f, 1}},
    {7, {1, 0.2f, 0.2f, 1}},
    {7, {0.3f, 1, 0.4f, 1}},
};

}  // namespace

// ---- one number

void DamagePop::awake() {
    if (!Label) Label = object().get<pk::Text>();
}

void DamagePop::Show(float damage, pk::Vec3 pos, int type) {
    object().set_active(true);
    object().set_world_position(pos);
    _Type = type < 0 || type > 3 ? 0 : type;
    const NumberLook& look = k_looks[_Type];
    const std::string n = std::to_string(static_cast<long long>(std::ceil(damage)));
    if (Label) {
        Label->text = _Type == 2 ? "-" + n : n;
        Label->font_size = look.font_size;
        Label->color = look.color;
    }
    _Use = true;
    if (_Type == 3 && Heal) Heal->play();
}

void DamagePop::update() {
    if (!_Use) return;
    const float t = dt();
    pk::Vec3 p = object().world_position();
    p.y += _Type == 2 ? -t : t;
    object().set_world_position(p);
    Alpha -= 0.7f * t;
    if (Label) Label->color.a = Alpha < 0 ? 0 : Alpha;
    const float grow = Alpha > 0.9f ? 2 * t : -0.2f * t;
    object().local_scale.x += grow;
    object().local_scale.y += grow;
    if (Alpha <= 0) Reset();
}

void DamagePop::Reset() {
    _Use = false;
    _Type = 0;
    Alpha = 1;
    if (Label) Label->color = {1, 1, 1, 1};
    object().local_scale = {1, 1, 1};
    object().local_position = {};
    object().set_active(false);
}

// ---- the pool

void DamagePop_Ctr::awake() {
    if (!_Inst) _Inst = this;
    Damage_List.clear();
}

void DamagePop_Ctr::start() {
    if (!Pre_Damage) return;
    Damage_List.reserve(k_pool_size);
    for (int i = 0; i < k_pool_size; ++i) {
        pk::Object& o = rt().instantiate(
            [this](pk::Runtime& rt, pk::Object* parent) -> pk::Object& {
                pk::Object& root = Pre_Damage(rt, parent);
                root.set_active(false);
                return root;
            },
            &object());
        o.local_position = {};
        if (auto* pop = o.get<DamagePop>()) Damage_List.push_back(pop);
    }
}

void DamagePop_Ctr::on_destroy() {
    if (_Inst == this) _Inst = nullptr;
}

void DamagePop_Ctr::SetDamage(float damage, pk::Vec3 pos, int type) {
    for (DamagePop* pop : Damage_List) {
        if (pop->_Use) continue;
        pop->Show(damage, pos, type);
        return;
    }
    // Every number is showing: this one is dropped.
}
