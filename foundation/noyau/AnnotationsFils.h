#pragma once
// Clang's thread-safety annotations, checked by a clang build with
// -Wthread-safety (docs/conventions.md says how to run it); other
// compilers see nothing. TMutex is the mutex that carries them: a member
// it guards says so with KV_GUARDED_BY, a function that expects it held
// with KV_REQUIRES. TVerrouMutex holds it for a scope. Wait on a condition
// in a loop (`while (!pret) condition.wait(verrou.PourAttendre());`), not
// with a predicate: a lambda is checked as a function that holds nothing.

#include <mutex>

#if defined(__clang__)
#define KV_ANNOTATION_FIL(x) __attribute__((x))
#else
#define KV_ANNOTATION_FIL(x)
#endif

#define KV_CAPABILITY(x) KV_ANNOTATION_FIL(capability(x))
#define KV_SCOPED_CAPABILITY KV_ANNOTATION_FIL(scoped_lockable)
#define KV_GUARDED_BY(x) KV_ANNOTATION_FIL(guarded_by(x))
#define KV_PT_GUARDED_BY(x) KV_ANNOTATION_FIL(pt_guarded_by(x))
#define KV_REQUIRES(...) KV_ANNOTATION_FIL(requires_capability(__VA_ARGS__))
#define KV_ACQUIRE(...) KV_ANNOTATION_FIL(acquire_capability(__VA_ARGS__))
#define KV_RELEASE(...) KV_ANNOTATION_FIL(release_capability(__VA_ARGS__))
#define KV_TRY_ACQUIRE(...) KV_ANNOTATION_FIL(try_acquire_capability(__VA_ARGS__))
#define KV_EXCLUDES(...) KV_ANNOTATION_FIL(locks_excluded(__VA_ARGS__))
#define KV_SANS_ANALYSE_FILS KV_ANNOTATION_FIL(no_thread_safety_analysis)

class KV_CAPABILITY("mutex") TMutex {
 public:
  void lock() KV_ACQUIRE() { FMutex.lock(); }
  void unlock() KV_RELEASE() { FMutex.unlock(); }
  bool try_lock() KV_TRY_ACQUIRE(true) { return FMutex.try_lock(); }

 private:
  friend class TVerrouMutex;
  std::mutex FMutex;
};

// Holds a TMutex for its scope. A condition waits on PourAttendre(), which
// lets the mutex go while it waits and holds it again when it returns.
class KV_SCOPED_CAPABILITY TVerrouMutex {
 public:
  explicit TVerrouMutex(TMutex& mutex) KV_ACQUIRE(mutex) : FVerrou(mutex.FMutex) {}
  ~TVerrouMutex() KV_RELEASE() {}
  TVerrouMutex(const TVerrouMutex&) = delete;
  TVerrouMutex& operator=(const TVerrouMutex&) = delete;

  std::unique_lock<std::mutex>& PourAttendre() { return FVerrou; }
  // Lets go for a while, then takes it again.
  void Relacher() KV_RELEASE() { FVerrou.unlock(); }
  void Reprendre() KV_ACQUIRE() { FVerrou.lock(); }

 private:
  std::unique_lock<std::mutex> FVerrou;
};
