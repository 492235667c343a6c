/*
 * Drops a rain of pooled meteors after a magic circle has played. start() builds the meteors once;
 * StartMagicCircle() holds time and shows the circle, whose EndFrame() releases the hold and
 * starts Rain(). Rain() wakes the meteors in turn, and each then runs by itself from fall to
 * explosion until its own EndFrame() hides it for the next rain.
 */
#include "attacks/meteo_contorl.h"

#include "audio/sound_managers.h"
#include "data/data_manager.h"
#include "platform/animator.h"
#include "platform/object.h"
#include "platform/runtime.h"
#include "platform/triggers.h"

// ---- Meteo

Meteo::Meteo() {
    listen_for_tags({"Monster"});
    op("MoveComplate", [this] { MoveComplate(); });
    op("EndFrame", [this] { EndFrame(); });
}

void Meteo::SetStartPos(pk::Vec3 p) {
    StartPos = p;
    object().set_world_position(p);
    // A meteor that starts at (2, 3) lands at (17, -7), since k_fall adds 15 to x and takes 10
    // from y.
    EndPos = {p.x + k_fall.x, p.y + k_fall.y, 0};
    MoveMeteo();
}

void Meteo::MoveMeteo() {
    play_sound_cue("Sound_Meteo_Start");
    if (auto* a = object().get<pk::Animator>()) a->play_from_start("fall");
    pk::TweenId fall = rt().tweens().move_to(object(), EndPos, k_fall_time, pk::Ease::InCubic);
    rt().tweens().on_complete(fall, [this] { MoveComplate(); });
}

void Meteo::MoveComplate() {
    if (pk::Object* cam = Camera.get()) cam->send("SmallShake");
    if (Explosion_Effect) Explosion_Effect->play();
    auto* a = object().get<pk::Animator>();
    // Without states there is no explosion animation to end the meteor, so EndFrame() hides it
    // directly.
    if (a && !a->states.empty())
        a->play_from_start("explotion");
    else
        EndFrame();
    play_sound_cue("Sound_MeteoExplosion");
}

void Meteo::EndFrame() {
    object().local_position = {};
    object().set_active(false);
}

void Meteo::on_trigger_enter(pk::TriggerArea& other) {
    if (other.object().tag != "Monster") return;
    MonsterHooks* m = monster_of(other.object());
    if (!m) return;
    float damage = Data_Manager::_Inst ? Data_Manager::_Inst->Ability_10_Meteo : 50.f;
    // A projectile books its damage when it aims, but a meteor has no target before contact, so
    // booking and damage happen together here. A dead monster is not booked, yet it still gets the
    // Damage() call and the pop-up.
    if (!m->is_dead()) m->ExpectDamage(damage);
    m->Damage(damage);
    pk::Vec3 pop = m->object().world_position() + rt().random().inside_unit_sphere() + pk::Vec3{0, 1, 0};
    if (Battle) Battle->SetDamage(damage, pop, k_pop_normal);
}

// ---- Meteo_MagicCircle

Meteo_MagicCircle::Meteo_MagicCircle() {
    op("Play_Sound", [this] { Play_Sound(); });
    op("EndFrame", [this] { EndFrame(); });
}

void Meteo_MagicCircle::Play_Sound() {
    play_sound_cue("Sound_Skill_Mid");
}

void Meteo_MagicCircle::EndFrame() {
    if (Meteo_Ctr) {
        // This is the hold taken in StartMagicCircle(); it needs the same key, or time would stay
        // stopped.
        Meteo_Ctr->release_time(Meteo_Contorl::k_circle_hold);
        Meteo_Ctr->ShotMeteo();
    }
    object().set_active(false);
}

// ---- Meteo_Contorl

void Meteo_Contorl::start() {
    if (MagicCircle) MagicCircle->set_active(false);
    // m_created keeps a repeated start() from filling the list twice.
    if (m_created || !Pr_Meteo) return;
    m_created = true;
    pk::Object* zone = Meteo_zone ? Meteo_zone : &object();
    Meteo_List.reserve(k_meteors);
    for (int i = 0; i < k_meteors; ++i) {
        pk::Object& o = rt().instantiate(Pr_Meteo, zone);
        o.local_position = {};
        o.rotation = k_angle;
        Meteo* m = o.get<Meteo>();
        // Hidden before the check below, so an object without a Meteo stays out of sight as well
        // as out of the list.
        o.set_active(false);
        if (!m) continue;
        m->Battle = Battle;
        m->Camera = Camera;
        Meteo_List.push_back(m);
    }
}

void Meteo_Contorl::StartMagicCircle() {
    if (!MagicCircle) {  // no circle on this screen: nothing would end the stop, so go on at once
        ShotMeteo();
        return;
    }
    hold_time(k_circle_hold);
    MagicCircle->set_active(true);
    if (auto* a = MagicCircle->get<pk::Animator>()) a->play_from_start("start");
}

void Meteo_Contorl::ShotMeteo() { start_sequence(Rain()); }

pk::Seq Meteo_Contorl::Rain() {
    pk::Vec3 centre = Meteo_zone ? Meteo_zone->world_position() : object().world_position();
    for (Meteo* m : Meteo_List) {
        // Only x and y of the random point are used, so starts scatter within 5 units of the
        // centre. At 0.15 s apart, the last of 13 meteors starts about 1.8 s after the first.
        pk::Vec3 p = centre + rt().random().inside_unit_sphere() * k_zone_radius;
        m->object().set_active(true);
        m->SetStartPos({p.x, p.y, 0});
        co_await pk::wait_seconds(k_interval);
    }
}

void Meteo_Contorl::Initailized() {
    // A circle cut short by a reset must not keep time stopped.
    release_time(k_circle_hold);
    if (MagicCircle) MagicCircle->set_active(false);
    for (Meteo* m : Meteo_List) {
        // The fall is stopped before the position is reset, otherwise the tween would go on moving
        // the meteor.
        rt().tweens().stop_all(m->object());
        m->object().local_position = {};
        m->object().rotation = k_angle;
        m->object().set_active(false);
    }
}
