/*
 * Instantiates the sorted-set template for unsigned, signed and QString values.
 */
#include "foundation/conteneurs/EnsemblesTriesModele.h"

template class TypeEnsembleValeurs<uint32_t>;
template class TypeEnsembleValeurs<int32_t>;
template class TypeEnsembleValeurs<QString>;
