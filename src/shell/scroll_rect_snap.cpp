/*
 * Turns horizontal swipes into page changes and decides whether a drag belongs to the row or to a
 * list inside a page. StartDrag records where the swipe began, update moves the row with the
 * finger, and EndDrag picks the index and passes it to MainLayer, which does the move. Scroll_Item
 * sorts each list drag by direction and holds the row still through scrollupdate.
 */
#include "shell/scroll_rect_snap.h"

#include <cmath>

#include "data/data_manager.h"
#include "platform/object.h"
#include "platform/runtime.h"
#include "shell/game_manager.h"
#include "shell/main_layer.h"

bool ScrollRectSnap::gated() const {
    const Game_Manager* hub = Game_Manager::_Inst;
    const Data_Manager* d = Data_Manager::_Inst;
    return !hub || !hub->Main_Touch || !d || !d->Tutorial_Use;
}

pk::Vec2 ScrollRectSnap::screen_point(pk::Vec2 c) const {
    const pk::Device& device = rt().device();
    // The canvas origin is the centre with y up, the screen origin the top left with y down; the
    // width sets the scale for both axes.
    const float k = float(device.screen_width) / pk::k_canvas_width;
    return {(c.x + pk::k_canvas_width * 0.5f) * k, (pk::k_canvas_height * 0.5f - c.y) * k};
}

void ScrollRectSnap::start() {
    if (gated()) return;
    SelectIdx = 2;
    RectWidth = TitleWidth;
}

void ScrollRectSnap::update() {
    const bool held = rt().input().pointer_held();
    const bool went_down = held && !m_was_held, went_up = !held && m_was_held;
    // Recorded before the gate, so a press made while gated is not taken for a new one once the
    // gate opens.
    m_was_held = held;
    if (gated() || !Panel) return;
    // The bar's marker moves against the row, 200 units per page width: with RectWidth 1080, a row
    // at x = 540 puts it at -100.
    if (dragging && Bottom_Select && RectWidth > 0)
        Bottom_Select->local_position.x = Panel->local_position.x * (-200 / RectWidth);
    if (scrollupdate) return;
    const pk::Vec3 pointer = pk::canvas_to_world(rt().input().pointer_canvas());
    if (went_down) {
        const pk::Vec3 row = Panel->world_position();
        Space = {row.x - pointer.x, row.y, 0};
        scroll = true;
    }
    if (went_up) {
        scroll = false;
        Space = {};
    }
    if (scroll && dragging) {
        pk::Vec3 row = Panel->world_position();
        row.x = pointer.x + Space.x;
        Panel->set_world_position(row);
    }
}

void ScrollRectSnap::StartDrag() {
    if (gated()) return;
    dragging = true;
    // A move still running would otherwise compete with the finger for the row's position.
    if (Panel) rt().tweens().stop_all(*Panel);
    StartPoint = screen_point(rt().input().press_canvas());  // the whole swipe counts, from where it went down
}

void ScrollRectSnap::EndDrag() {
    if (gated()) return;
    dragging = false;
    EndPoint = screen_point(rt().input().pointer_canvas());
    if (std::abs(StartPoint.x - EndPoint.x) > k_swipe_pixels) {
        if (StartPoint.x > EndPoint.x) SelectIdx = std::min(SelectIdx + 1, 4);
        else SelectIdx = std::max(SelectIdx - 1, 0);
    }
    // Sent even when the index has not changed, since this is what brings the row back to its page
    // after a short swipe.
    SetlayerState(SelectIdx);
}

void ScrollRectSnap::on_pointer_cancel() {
    const bool was = dragging;
    dragging = scroll = false;
    if (was && _MainLayer) _MainLayer->MoveComplate();
}

void ScrollRectSnap::SetlayerState(int idx) {
    if (idx < 0 || idx > 4 || !_MainLayer) return;
    _MainLayer->SetLayerState(static_cast<Layer_State>(idx));
}

// ---- Scroll_Item

void Scroll_Item::StartClick() {
    ClickPos = rt().input().press_canvas();
    if (BodyScroll) BodyScroll->scrollupdate = false;
    bBody = false;
}

void Scroll_Item::StartDrag() {
    DragPos = rt().input().pointer_canvas();
    xvalue = std::abs(DragPos.x - ClickPos.x);
    yvalue = std::abs(DragPos.y - ClickPos.y);
    const bool vertical = xvalue < yvalue;
    if (List) List->scrolling = vertical;
    if (BodyScroll) BodyScroll->scrollupdate = vertical;
    bBody = vertical;
    if (BodyScroll) BodyScroll->StartDrag();
}

void Scroll_Item::ClickUp() {
    if (List) List->scrolling = true;
}

void Scroll_Item::EndDrag() {
    if (!bBody && BodyScroll) BodyScroll->EndDrag();
}
