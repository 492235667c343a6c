#include "attacks/mine_look.h"

#include <algorithm>

#include "attacks/land.h"
#include "platform/object.h"
#include "platform/ui.h"

void Mine_Look::awake() {
    m_land = object().get<Land>();
    if (!picture) picture = object().get<pk::Image>();
    if (!picture) return;
    m_size = picture->size;
    m_alpha = picture->color.a;
}

void Mine_Look::on_enable() {
    m_age = 0;
    apply();
    set_resting(false);
}

void Mine_Look::update() {
    if (!m_land || !m_land->_Shot) return;  // ages only once armed
    m_age = std::min(k_full_age, m_age + dt());
    apply();
    // Fully aged it looks the same every frame until the mine is laid again (which enables it).
    if (m_age >= k_full_age) set_resting(true);
}

void Mine_Look::apply() {
    if (!picture) return;
    const float t = m_age / k_full_age;
    const float size = 1 - (1 - k_least_size) * t;
    picture->size = {m_size.x * size, m_size.y * size};
    picture->color.a = m_alpha * (1 - (1 - k_least_alpha) * t);
}
