/*
 * Works out the bar's state from plain numbers: 100 pixels with 16-pixel lines fit 6, so 10 lines
 * give range 0..10 and page 7.
 */
#include "controls/memo/BarreMemo.h"

int TRegleBarreMemo::LignesVisibles(int hauteurClient, int hauteurWq) {
  return hauteurWq == 0 ? 1 : hauteurClient / hauteurWq;
}

TEtatBarreMemo TRegleBarreMemo::Calculer(bool memoVisible, int hauteurClient, int hauteurWq, int lignes,
                                         int premiereVisible) {
  if (!memoVisible) return {};
  const int V = LignesVisibles(hauteurClient, hauteurWq);
  if (V >= lignes) return {};
  return {0, lignes, V + 1, premiereVisible, true};
}
