/*
 * Starts the program and holds the objects that outlive a screen change. PopUp and Manger register
 * in _Inst on awake and become persistent. PopUp keeps its pending hide in m_hiding, so that a
 * later show or hide can cancel it.
 */
#include "shell/start_up.h"

#include "data/screen_index.h"
#include "platform/log.h"
#include "platform/object.h"
#include "platform/runtime.h"
#include "platform/social_sdk.h"

void Init_Scene::awake() { rt().device().target_frame_rate = 60; }

void Init_Scene::start() { rt().load_screen(k_main_screen); }

// ---- PopUp

void PopUp::awake() {
    if (_Inst && _Inst != this) {
        object().destroy();
        return;
    }
    _Inst = this;
    object().persistent = true;
}

void PopUp::on_destroy() {
    // A destroyed duplicate must not clear the pointer to the instance that stays.
    if (_Inst == this) _Inst = nullptr;
}

void PopUp::Loading_Pop_On() {
    // Without this stop, a cover shown again 1 s after Loading_Pop_Off would vanish 1 s later.
    if (m_hiding) stop_sequence(m_hiding), m_hiding = {};
    if (Loding_Pop) Loding_Pop->set_active(true);
}

void PopUp::Loading_Pop_Off() {
    // A repeated call restarts the delay: calls at 0 s and 1 s hide the cover at 3 s.
    if (m_hiding) stop_sequence(m_hiding);
    m_hiding = start_sequence(hide_later());
}

bool PopUp::shown() const { return Loding_Pop && Loding_Pop->active_self(); }

pk::Seq PopUp::hide_later() {
    co_await pk::wait_seconds(k_hide_delay);
    if (Loding_Pop) Loding_Pop->set_active(false);
    // Forgets the finished sequence, so the next call does not try to stop it.
    m_hiding = {};
}

// ---- Manger

void Manger::awake() {
    if (_Inst && _Inst != this) {
        object().destroy();
        return;
    }
    _Inst = this;
    object().persistent = true;
}

void Manger::on_destroy() {
    if (_Inst == this) _Inst = nullptr;
}

// ---- Social_Manager

void Social_Manager::awake() {
    if (pk::SocialSdk::IsInitialized()) {
        pk::SocialSdk::ActivateApp();
        return;
    }
    pk::SocialSdk::Init([] {
        if (pk::SocialSdk::IsInitialized()) pk::SocialSdk::ActivateApp();
    });
    pk::log_chatter(pk::SocialSdk::IsInitialized() ? "social SDK initialised" : "social SDK failed to initialise");
}

// ---- LoadingAds_Pop

LoadingAds_Pop::LoadingAds_Pop() { op("EndPop", [this] { EndPop(); }); }

void LoadingAds_Pop::EndPop() { object().set_active(false); }
