#include "platform/threads.h"

#if !defined(__EMSCRIPTEN__)
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#endif

namespace pk {

void lower_thread_priority() {
#if !defined(__EMSCRIPTEN__)  // else the one thread is the frame's: it keeps its priority
    // On Linux the niceness belongs to each thread: this one only, ten steps below where it is.
    const id_t self = static_cast<id_t>(gettid());
    errno = 0;
    const int now = getpriority(PRIO_PROCESS, self);
    if (errno == 0) (void)setpriority(PRIO_PROCESS, self, std::min(now + 10, 19));
#endif
}

}  // namespace pk
