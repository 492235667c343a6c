/*
 * Switches between the two timing bars and passes commands on to their components. A start sets
 * both objects' active state before calling the components, and StartUltimate raises the flag that
 * makes StartNormalBar return early.
 */
#include "attacks/bar_ctr.h"

#include "attacks/horizontal_bar.h"
#include "attacks/vertical_bar.h"
#include "platform/object.h"

Bar_Ctr::Bar_Ctr() {
    // Each method is registered under its own name as text, so a rename must change both.
    op("StartNormalBar", [this] { StartNormalBar(); });
    op("StartUltimate", [this] { StartUltimate(); });
    op("Tutorial_Move", [this] { Tutorial_Move(); });
    op("SliceBar", [this] { SliceBar(); });
    op("Initalize", [this] { Initalize(); });
}

Vertical_Bar* Bar_Ctr::vertical() const {
    // An unset handle and an object without the component both give null, so callers test the
    // result.
    pk::Object* o = Vertical.get();
    return o ? o->get<Vertical_Bar>() : nullptr;
}

Horizontal_Bar* Bar_Ctr::horizontal() const {
    pk::Object* o = Horizontal.get();
    return o ? o->get<Horizontal_Bar>() : nullptr;
}

void Bar_Ctr::StartNormalBar() {
    if (Ultimate) return;
    if (pk::Object* v = Vertical.get()) v->set_active(true);
    if (pk::Object* h = Horizontal.get()) h->set_active(false);
    if (Vertical_Bar* v = vertical()) v->StartNormalBar();
    if (Horizontal_Bar* h = horizontal()) h->StartNormalBar();
}

void Bar_Ctr::StartUltimate() {
    // Set before the bars are called, so a normal start requested during those calls is already
    // ignored.
    Ultimate = true;
    if (pk::Object* h = Horizontal.get()) h->set_active(true);
    if (pk::Object* v = Vertical.get()) v->set_active(false);
    if (Vertical_Bar* v = vertical()) v->StartUltimate();
    if (Horizontal_Bar* h = horizontal()) h->StartUltimate();
}

void Bar_Ctr::Tutorial_Move() {
    if (pk::Object* v = Vertical.get()) v->set_active(true);
    if (Vertical_Bar* v = vertical()) v->Tutorial_Move();
}

void Bar_Ctr::SliceBar() {
    if (Vertical_Bar* v = vertical()) v->SliceBar_Ani();
}

void Bar_Ctr::Initalize() {
    if (pk::Object* v = Vertical.get()) v->set_active(false);
    if (pk::Object* h = Horizontal.get()) h->set_active(false);
    if (Vertical_Bar* v = vertical()) v->Initalize();
    if (Horizontal_Bar* h = horizontal()) h->Initalize();
}

Bar_Ctr* bar_ctr_above(pk::Object& o) {
    // Starts at the object itself, so the nearest controller wins.
    for (pk::Object* p = &o; p; p = p->parent())
        if (auto* c = p->get<Bar_Ctr>()) return c;
    return nullptr;
}
