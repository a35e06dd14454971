#pragma once
// Memory about to be written whole: its pages made present in one call
// (MADV_POPULATE_WRITE) instead of one page fault each. Nothing happens
// where the system does not offer it; the memory is the same either way.

#include <cstddef>

// The pages that lie wholly inside [debut, debut + taille).
void PreparerPagesMemoire(void* debut, std::size_t taille);
