#pragma once
// Shows which of the rune screen's tools is open: the Combine or Change tab lit like a pressed
// tab while its tool shows, and, where the page tabs were, how to get back to them (the same
// tab pressed again). Reads the page's state every frame; changes nothing of it.
#include "platform/component.h"

namespace pk {
class Image;
class Object;
class Text;
}  // namespace pk
class Rune_Page;

class Rune_Tab_Look : public pk::Component {
public:
    const Rune_Page* Page = nullptr;
    pk::Image* Combine_Tab = nullptr;
    pk::Image* Change_Tab = nullptr;
    pk::Object* Back_Hint = nullptr;
    pk::Text* Back_Text = nullptr;

    void update() override;

private:
    int m_shown = -1;
};
