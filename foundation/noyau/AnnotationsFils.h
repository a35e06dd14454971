#pragma once
// Clang's thread-safety annotations, checked by a clang build with
// -Wthread-safety (docs/conventions.md says how to run it); other
// compilers see nothing. TMutex is the mutex that carries them: a member
// it guards says so with KV_GUARDED_BY, a function that expects it held
// with KV_REQUIRES. TVerrouMutex holds it for a scope; it is also a lock
// for std::condition_variable_any (wait in a loop on the condition, not
// with a predicate: a lambda is checked as a function that holds nothing).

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
  std::mutex FMutex;
};

class KV_SCOPED_CAPABILITY TVerrouMutex {
 public:
  explicit TVerrouMutex(TMutex& mutex) KV_ACQUIRE(mutex) : FMutex(mutex) { FMutex.lock(); }
  ~TVerrouMutex() KV_RELEASE() {
    if (FTenu) FMutex.unlock();
  }
  TVerrouMutex(const TVerrouMutex&) = delete;
  TVerrouMutex& operator=(const TVerrouMutex&) = delete;
  // For std::condition_variable_any, and to let go for a while.
  void lock() KV_ACQUIRE() {
    FMutex.lock();
    FTenu = true;
  }
  void unlock() KV_RELEASE() {
    FTenu = false;
    FMutex.unlock();
  }

 private:
  TMutex& FMutex;
  bool FTenu = true;
};
