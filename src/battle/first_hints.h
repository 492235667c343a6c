#pragma once
// First-time hints for what the tutorial does not teach: one short bubble the first time each
// becomes useful, gone at a tap on it and never shown again (stored under its own key).
//
// - None shows while the tutorial runs, in the bonus stage, or while a pop-up is open (a bubble
//   up when one opens hides and comes back after it closes).
// - One at a time, in the order given; a hint whose moment has not come waits.
#include <functional>
#include <string>
#include <vector>

#include "platform/component.h"

namespace pk {
class Object;
class Text;
}  // namespace pk

class First_Hints : public pk::Component {
public:
    struct Hint {
        std::string key;             // preference key, true once dismissed
        std::string text;
        std::function<bool()> useful;  // the moment it helps
    };
    std::vector<Hint> Hints;
    pk::Object* Bubble = nullptr;  // the bubble, with a button that dismisses it
    pk::Text* Label = nullptr;

    void start() override;
    void update() override;
    void Dismiss();
    int showing() const { return m_current; }  // the hint shown, or -1

private:
    std::vector<bool> m_seen;
    int m_current = -1;
};
