#pragma once
// The coroutine library types under one name. The browser build's standard library (libc++ 13)
// has them only in <experimental/coroutine>; the compiler takes either.
#if __has_include(<coroutine>)
#include <coroutine>
namespace pk::coro {
using std::coroutine_handle;
using std::suspend_always;
}  // namespace pk::coro
#else
#include <experimental/coroutine>
namespace pk::coro {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
}  // namespace pk::coro
#endif
