#pragma once
// The coroutine library's names in one place: g++'s <coroutine>, or the experimental header that
// is all the web build's libc++ has.
#if __has_include(<coroutine>)
#include <coroutine>
namespace engine {
using std::coroutine_handle;
using std::suspend_always;
}  // namespace engine
#else
#include <experimental/coroutine>
namespace engine {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
}  // namespace engine
#endif
