#pragma once
// The card the simulated network shows while an ad plays: full screen, above everything, modal.
#include "platform/component.h"

namespace pk {
class Object;
class Runtime;
class Text;
}  // namespace pk

// Mirrors the network's card every frame: shown while an ad is up, its countdown in real time,
// its close control (and the back key) closing the ad.
class Ad_Card : public pk::Component {
public:
    pk::Object* Card = nullptr;
    pk::Text* Tx_Title = nullptr;
    pk::Text* Tx_Count = nullptr;
    pk::Text* Tx_Close = nullptr;
    void update() override;
    void Close();
};

// Builds the card under the ad service's persistent object, so it outlives screen loads.
void build_ad_card(pk::Runtime& rt, pk::Object& service);
