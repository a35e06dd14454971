/*
 * Generates the store's member code here for four element types.
 */
#include "foundation/conteneurs/StockageValeursModele.h"

template class TStockageValeurs<QString>;
template class TStockageValeurs<void*>;
template class TStockageValeurs<uint32_t>;
template class TStockageValeurs<int32_t>;
