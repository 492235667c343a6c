#include "battle/first_hints.h"

#include <algorithm>

#include "data/data_manager.h"
#include "data/data_saver.h"
#include "platform/object.h"
#include "platform/prefs.h"
#include "platform/runtime.h"
#include "platform/ui.h"

void First_Hints::start() {
    m_seen.assign(Hints.size(), false);
    // A stored value of any type counts as seen: a damaged key never brings a bubble back in a loop.
    for (size_t i = 0; i < Hints.size(); ++i) m_seen[i] = rt().prefs().has_key(Hints[i].key);
    if (Bubble) Bubble->set_active(false);
    // Room for the longest text now: a hint comes up mid-wave, where a frame allocates nothing.
    size_t longest = 0;
    for (const Hint& h : Hints) longest = std::max(longest, h.text.size());
    if (Label) Label->text.reserve(longest);
}

void First_Hints::update() {
    const Data_Manager* d = Data_Manager::_Inst;
    const bool quiet = !d || !d->Tutorial_Use || DataSaver::BonusStage || rt().is_modal_open();
    if (Bubble && Bubble->active_self() == (quiet || m_current < 0)) Bubble->set_active(!quiet && m_current >= 0);
    if (quiet || m_current >= 0) return;
    for (size_t i = 0; i < Hints.size(); ++i) {
        if (m_seen[i] || !Hints[i].useful || !Hints[i].useful()) continue;
        m_current = int(i);
        if (Label) Label->text = Hints[i].text;
        if (Bubble) Bubble->set_active(true);
        return;
    }
}

void First_Hints::Dismiss() {
    if (m_current < 0) return;
    const Hint& h = Hints[size_t(m_current)];
    m_seen[size_t(m_current)] = true;
    rt().prefs().set_bool(h.key, true);
    m_current = -1;
    if (Bubble) Bubble->set_active(false);
}
