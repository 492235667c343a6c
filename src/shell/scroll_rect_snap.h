#pragma once
// Swipes on the page row, and the vertical lists inside pages that share the pointer with it.
//
// - ScrollRectSnap takes the row's drags (it is a drag-taking pointer handler on the row, so a
//   swipe that starts on a page's button moves the row and never clicks the button). While a
//   drag runs the row follows the finger; at its end a horizontal distance over 150 screen
//   pixels changes the page by one, anything shorter returns to the page.
// - Scroll_Item sits on a list: a mostly vertical drag scrolls the list (the row stays), a
//   mostly horizontal one (equal counts as horizontal) switches the list's scrolling off for
//   that drag and hands it to the row.
// - Nothing happens while the hub's Main_Touch is false or the tutorial is not done.
#include "platform/component.h"
#include "platform/math.h"
#include "platform/ui.h"

namespace pk {
class Object;
class ScrollView;
}  // namespace pk

class MainLayer;

class ScrollRectSnap : public pk::Component, public pk::PointerHandler {
public:
    pk::Object* Panel = nullptr;  // the moving row
    MainLayer* _MainLayer = nullptr;
    pk::Object* Bottom_Select = nullptr;
    pk::Object* Title_Layer = nullptr;  // its width is the page width
    float TitleWidth = 1080;            // canvas units: the title layer's width
    bool dragging = false;
    int SelectIdx = 2;
    pk::Vec2 StartPoint, EndPoint;  // screen pixels
    pk::Vec3 ScrollPos, Space;
    bool scroll = false;
    float RectWidth = 1080;
    bool scrollupdate = false;

    static constexpr float k_swipe_pixels = 150;

    void start() override;
    void update() override;
    void StartDrag();
    void EndDrag();
    void SetlayerState(int idx);

    bool takes_drag() const override { return true; }
    void on_begin_drag(const pk::PointerEvent&) override { StartDrag(); }
    void on_end_drag(const pk::PointerEvent&) override { EndDrag(); }
    // A pop-up opened under the finger: the swipe ends where it is, the row back on its page.
    void on_pointer_cancel() override;

    // A canvas position in screen pixels, by the device's screen size.
    pk::Vec2 screen_point(pk::Vec2 canvas) const;

private:
    bool gated() const;
    bool m_was_held = false;
};

class Scroll_Item : public pk::Component, public pk::PointerHandler {
public:
    pk::Vec2 ClickPos, DragPos;
    float xvalue = 0, yvalue = 0;
    pk::ScrollView* List = nullptr;  // the list's own scroll view (same object)
    ScrollRectSnap* BodyScroll = nullptr;
    bool bBody = false;  // true: the drag belongs to the list

    void StartClick();
    void StartDrag();
    void ClickUp();
    void EndDrag();

    void on_pointer_down(const pk::PointerEvent&) override { StartClick(); }
    // A drag that began on a row of the list (a button) never sent the list its press.
    void on_begin_drag(const pk::PointerEvent&) override {
        StartClick();
        StartDrag();
    }
    void on_pointer_up(const pk::PointerEvent&) override { ClickUp(); }
    void on_end_drag(const pk::PointerEvent&) override { EndDrag(); }
};
