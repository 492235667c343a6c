#pragma once
// The pop-up helpers every front-end and battle pop-up carries on its panel (the child of its
// modal root, see platform/modal.h).
//
// - "Pop_On" scales the panel in from 0.8 with an overshoot and fades the dim backdrop in;
//   "Pop_Off" scales it towards 0.8 and fades the backdrop out. Both run on the animator's
//   clock (unscaled on pop-ups that show while time stands still).
// - The end of "Pop_Off" sends the pop-up's closing operation: Active_Off hides the modal root
//   (the whole pop-up, backdrop included); Pause_Pop_Off hands the end to the battle controller.
#include "platform/component.h"

namespace pk {
class Animator;
class Image;
}  // namespace pk

class Pop_Up : public pk::Component {
public:
    Pop_Up();
    void awake() override;
    void update() override;
    void Active_Off();
    void Pause_Pop_Off();

private:
    pk::Animator* m_anim = nullptr;
    pk::Image* m_backdrop = nullptr;  // the modal root's blocker, when the panel sits on one
};

// The ability level-up pop-up's closing end (main screen).
class MidPopUp : public pk::Component {
public:
    MidPopUp();
    void Ability_Pop_Off();
};
