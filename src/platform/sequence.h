#pragma once
// Step sequences: coroutines owned by a component that wait for game seconds, real seconds,
// the next frame, the next fixed step or the end of the frame.
//
//   pk::Seq Monster::Poison_Tick() {
//       for (int i = 0; i < 5; ++i) { take_damage(); co_await pk::wait_seconds(1.f); }
//   }
//   start_sequence(Poison_Tick());
//
// - The first step runs at once, inside start_sequence.
// - A sequence stops when its object becomes inactive or is destroyed, or when stopped.
// - Coroutine frames come from a size-class free list, so restarting a sequence every wave
//   reuses memory instead of allocating.
#include "platform/coroutine.h"
#include <cstddef>
#include <cstdint>
#include <exception>

namespace pk {

enum class WaitKind : uint8_t { None, ScaledSeconds, RealSeconds, NextFrame, NextFixedStep, EndOfFrame };

namespace detail {
void* seq_alloc(std::size_t size);
void seq_free(void* p, std::size_t size);
}  // namespace detail

class Seq {
public:
    struct promise_type {
        WaitKind wait = WaitKind::None;
        double remaining = 0;
        Seq get_return_object() { return Seq{coro::coroutine_handle<promise_type>::from_promise(*this)}; }
        coro::suspend_always initial_suspend() noexcept { return {}; }
        coro::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }
        static void* operator new(std::size_t size) { return detail::seq_alloc(size); }
        static void operator delete(void* p, std::size_t size) { detail::seq_free(p, size); }
    };
    using Handle = coro::coroutine_handle<promise_type>;

    Seq() = default;
    explicit Seq(Handle h) : m_handle(h) {}
    Seq(Seq&& o) noexcept : m_handle(o.m_handle) { o.m_handle = {}; }
    Seq& operator=(Seq&& o) noexcept {
        if (this != &o) { reset(); m_handle = o.m_handle; o.m_handle = {}; }
        return *this;
    }
    Seq(const Seq&) = delete;
    Seq& operator=(const Seq&) = delete;
    ~Seq() { reset(); }
    Handle release() { auto h = m_handle; m_handle = {}; return h; }

private:
    void reset() { if (m_handle) m_handle.destroy(); m_handle = {}; }
    Handle m_handle;
};

struct SeqWait {
    WaitKind kind;
    double seconds = 0;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Seq::Handle h) const noexcept {
        h.promise().wait = kind;
        h.promise().remaining = seconds;
    }
    void await_resume() const noexcept {}
};

// Seconds of scaled game time (stands still at time scale 0).
inline SeqWait wait_seconds(double s) { return {WaitKind::ScaledSeconds, s}; }
// Seconds of real time (runs at time scale 0).
inline SeqWait wait_real_seconds(double s) { return {WaitKind::RealSeconds, s}; }
inline SeqWait next_frame() { return {WaitKind::NextFrame}; }
inline SeqWait next_fixed_step() { return {WaitKind::NextFixedStep}; }
inline SeqWait end_of_frame() { return {WaitKind::EndOfFrame}; }

// Identifies one running sequence for stop_sequence.
struct SeqId {
    uint32_t value = 0;
    explicit operator bool() const { return value != 0; }
};

}  // namespace pk
