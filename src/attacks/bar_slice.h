#pragma once
// The slice animation's sound event.
#include "platform/component.h"

class Bar_Slice : public pk::Component {
public:
    Bar_Slice();
    void Slice_Sound();
};
