#pragma once
// The small start-up components: the first screen, the persistent loading cover and holder,
// the social SDK start and the self-hiding "no ad" toast.
//
// - PopUp and Manger keep their first instance: a later one destroys its own object.
#include "platform/component.h"
#include "platform/handle.h"

namespace pk {
class Object;
}

// On the start-up screen: fixes the frame rate at once, loads the main screen on its first frame.
class Init_Scene : public pk::Component {
public:
    void awake() override;
    void start() override;
};

// The full-screen loading cover, shown over every screen change.
class PopUp : public pk::Component {
public:
    static inline PopUp* _Inst = nullptr;
    pk::Object* Loding_Pop = nullptr;  // child of this persistent object

    static constexpr float k_hide_delay = 2;  // seconds of game time

    void awake() override;
    void on_destroy() override;
    void Loading_Pop_On();
    // Hides the cover k_hide_delay seconds later.
    void Loading_Pop_Off();
    bool shown() const;

private:
    pk::Seq hide_later();
    pk::SeqId m_hiding;
};

// A persistent holder: no behaviour, it carries other long-lived objects.
class Manger : public pk::Component {
public:
    static inline Manger* _Inst = nullptr;
    void awake() override;
    void on_destroy() override;
};

// Starts the social-network SDK and reports the app's activation.
class Social_Manager : public pk::Component {
public:
    void awake() override;
};

// The "no ad" toast: its "noadd" animation ends in EndPop, which hides it.
class LoadingAds_Pop : public pk::Component {
public:
    LoadingAds_Pop();
    void EndPop();
};
