#pragma once
// The rule by which a skinned memo drives its external scroll bar, apart
// from the widgets: V lines fit (the client height div the height of "Wq",
// 1 when that height is 0); with more than V lines the bar shows the range
// 0..N, a page of V + 1 and the first visible line; otherwise it is reset
// and hidden, as it is while the memo is hidden.

struct TEtatBarreMemo {
  int Minimum = 0;
  int Maximum = 0;
  int Page = 0;
  int Position = 0;
  bool Visible = false;
  bool operator==(const TEtatBarreMemo&) const = default;
};

class TRegleBarreMemo {
 public:
  TRegleBarreMemo() = delete;
  static int LignesVisibles(int hauteurClient, int hauteurWq);
  static TEtatBarreMemo Calculer(bool memoVisible, int hauteurClient, int hauteurWq, int lignes, int premiereVisible);
};
