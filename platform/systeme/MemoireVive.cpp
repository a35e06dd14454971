#include "platform/systeme/MemoireVive.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>

void PreparerPagesMemoire(void* debut, std::size_t taille) {
#ifdef MADV_POPULATE_WRITE
  static const std::uintptr_t page = std::uintptr_t(::sysconf(_SC_PAGESIZE));
  if (page == 0 || taille < page) return;
  const std::uintptr_t bas = (reinterpret_cast<std::uintptr_t>(debut) + page - 1) & ~(page - 1);
  const std::uintptr_t haut = (reinterpret_cast<std::uintptr_t>(debut) + taille) & ~(page - 1);
  // An older kernel answers EINVAL: the pages then come one fault at a time.
  if (haut > bas) ::madvise(reinterpret_cast<void*>(bas), haut - bas, MADV_POPULATE_WRITE);
#else
  (void)debut;
  (void)taille;
#endif
}
