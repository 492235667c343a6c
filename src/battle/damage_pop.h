#pragma once
// Floating damage and heal numbers: a pool of 50 made on the first frame.
//
// - Under load the field stays readable: hits of one type asked for in the same frame at nearly
//   the same spot show as one number (their sum), and at most k_max_showing numbers show at
//   once; a new one past that takes the place of the most faded.
// - A new number never lands on one still showing: it takes the nearest free spot around the
//   requested point (below it for rising numbers, above it for the wizard's falling ones).
// - Its start is kept inside the field's visible area, low enough that its whole rise ends below
//   the top bar; the wizard's between the board and the upgrade row.
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/component.h"
#include "platform/math.h"

namespace pk {
class Object;
class ParticleSystem;
class Runtime;
class Text;
}  // namespace pk

class DamagePop : public pk::Component {
public:
    bool _Use = false;
    int _Type = 0;  // 0 normal, 1 critical, 2 wizard damage, 3 wizard heal
    float Alpha = 1;
    pk::Text* Label = nullptr;
    pk::ParticleSystem* Heal = nullptr;
    // What it shows and where and when it was asked for, so a same-frame hit beside it adds to it.
    float Value = 0;
    pk::Vec3 Asked;
    uint64_t Frame = 0;

    void awake() override;
    void update() override;
    void Show(float damage, pk::Vec3 pos, int type);
    void Reset();

    // Half width and half height in world units that a number of this type and text length
    // takes at its largest; and the same for this showing number.
    pk::Vec2 start_extent(int type, int digits) const;
    pk::Vec2 extent() const;
};

class DamagePop_Ctr : public pk::Component {
public:
    static inline DamagePop_Ctr* _Inst = nullptr;
    static constexpr int k_pool_size = 50;
    static constexpr int k_max_showing = 24;

    std::function<pk::Object&(pk::Runtime&, pk::Object* parent)> Pre_Damage;  // one number
    std::vector<DamagePop*> Damage_List;
    // Scene data: where numbers may start, world units (the field between the top bar and the
    // interface below it); an empty area leaves every start where it was asked for.
    float area_left = 0, area_right = 0, area_bottom = 0, area_top = 0;
    // The wizard's falling numbers start under this height (the board's lower edge), so they are
    // seen whole at once; they fade out behind the interface below.
    float fall_top = 0;
    float fall_half_width = 0;  // and within this distance of the field's middle (0: the whole width)

    void awake() override;
    void start() override;
    void on_destroy() override;

    void SetDamage(float damage, pk::Vec3 pos, int type);
    // The spot a new number of that type and text length takes when asked for at `pos`.
    pk::Vec3 free_spot(pk::Vec3 pos, int type, int digits) const;
    // From anywhere: shows a number on the live pool, if any.
    static void Show(float damage, pk::Vec3 pos, int type) {
        if (_Inst) _Inst->SetDamage(damage, pos, type);
    }
};
