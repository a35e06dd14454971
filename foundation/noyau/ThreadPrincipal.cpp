#include "foundation/noyau/ThreadPrincipal.h"

#include <atomic>
#include <thread>

namespace {
// Set while the program is loaded, hence on the thread that starts it.
std::atomic<std::thread::id> g_threadPrincipal{std::this_thread::get_id()};
}  // namespace

bool EstThreadPrincipal() { return std::this_thread::get_id() == g_threadPrincipal.load(); }

void DefinirThreadPrincipal() { g_threadPrincipal.store(std::this_thread::get_id()); }
