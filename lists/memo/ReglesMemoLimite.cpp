/*
 * Decides whether a key or a paste fits a memo limited in lines and in characters per line, and
 * works out the state and place of its two scroll bars. The functions keep no state and touch no
 * widget: they take text, limits or measures and return a value. A default decision accepts, so
 * early returns let the input through, and the caller has to apply a refusal.
 */
#include "lists/memo/ReglesMemoLimite.h"

#include <algorithm>

#include "controls/memo/BarreMemo.h"

namespace {

QString MessageLignes(int limite) {
  return QString::number(limite) + u' ' + ChargerChaine(BRSkinMemoScrollBars_RS_MsgMaxLignes);
}

QString NormaliserSauts(QString texte) {
  // The pairs go first; the other way round, one "\r\n" would become two line breaks and count as
  // an extra line.
  texte.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  texte.replace(u'\r', u'\n');
  return texte;
}

}  // namespace

TDecisionMemo TReglesLignesMemo::Caractere(const TLimitesMemo& limites, const QStringList& lignes, int ligne,
                                           int colonne, QChar caractere) {
  TDecisionMemo d;
  if (!limites.Actives() || ligne < 0 || ligne >= lignes.size()) return d;
  const int c = caractere.unicode();
  if (c == 13 || c == 10) {
    if (limites.NombreMaxLignes > 0 && lignes.size() >= limites.NombreMaxLignes) {
      d.Refuse = true;
      if (ligne + 1 == limites.NombreMaxLignes) {
        d.Message = MessageLignes(limites.NombreMaxLignes);
        d.LigneCurseur = ligne;
        d.FinDeLigne = true;
      } else {
        d.LigneCurseur = ligne + 1;
      }
    }
    return d;
  }
  const int maxCar = limites.NombreMaxCaracteresParLigne;
  if (maxCar <= 0) return d;
  if (c >= 32) {
    d.Refuse = lignes[ligne].size() >= maxCar;
  } else if (c == 8 && colonne == 0 && ligne > 0) {
    // Backspace at column 0 joins two lines: with 10 characters allowed, 6 + 4 passes and 6 + 5 is
    // refused, without a message.
    d.Refuse = maxCar < lignes[ligne].size() + lignes[ligne - 1].size();
  }
  return d;
}

TDecisionMemo TReglesLignesMemo::Suppression(const TLimitesMemo& limites, const QStringList& lignes, int ligne,
                                             int colonne) {
  TDecisionMemo d;
  const int maxCar = limites.NombreMaxCaracteresParLigne;
  if (maxCar <= 0 || ligne < 0 || ligne + 1 >= lignes.size() || colonne != lignes[ligne].size()) return d;
  if (limites.NombreMaxLignes > 0 && ligne + 1 >= limites.NombreMaxLignes) return d;
  if (maxCar < lignes[ligne].size() + lignes[ligne + 1].size()) {
    d.Refuse = true;
    d.Message = QString::number(maxCar) + u' ' + ChargerChaine(BRSkinMemoScrollBars_RS_MsgMaxCaracParLigne);
  }
  return d;
}

TDecisionMemo TReglesLignesMemo::Collage(const TLimitesMemo& limites, const QString& texteMemo, int debut, int fin,
                                         const QString& texte) {
  TDecisionMemo d;
  if (!limites.Actives()) return d;
  debut = std::clamp(debut, 0, int(texteMemo.size()));
  fin = std::clamp(fin, debut, int(texteMemo.size()));
  const QString colle = NormaliserSauts(texte);
  const QString resultat = texteMemo.left(debut) + colle + texteMemo.mid(fin);
  const QStringList lignes = resultat.split(u'\n');
  // Only a paste that adds lines is refused here: a text of 5 lines under a limit of 3 still takes
  // a word pasted inside one line, since 5 is not more than 5.
  if (limites.NombreMaxLignes > 0 && lignes.size() > limites.NombreMaxLignes &&
      lignes.size() > texteMemo.count(u'\n') + 1) {
    d.Refuse = true;
    d.Message = MessageLignes(limites.NombreMaxLignes);
    return d;
  }
  if (limites.NombreMaxCaracteresParLigne > 0) {
    // The lines the pasted text makes, from the one of the selection's start.
    const int premiere = int(texteMemo.left(debut).count(u'\n'));
    const int derniere = premiere + int(colle.count(u'\n'));
    // Lines outside the paste are not looked at, so one that is already too long elsewhere does
    // not block it.
    for (int i = premiere; i <= derniere && i < lignes.size(); ++i) {
      if (lignes[i].size() > limites.NombreMaxCaracteresParLigne) {
        d.Refuse = true;
        d.Message = ChargerChaine(BRSkinMemoScrollBars_RS_MsgCollageImpossible);
        return d;
      }
    }
  }
  return d;
}

QString TReglesLignesMemo::TexteLimite(const TLimitesMemo& limites, const QString& texte) {
  if (limites.NombreMaxLignes <= 0) return texte;
  const QStringList lignes = texte.split(u'\n');
  if (lignes.size() <= limites.NombreMaxLignes) return texte;
  return lignes.mid(0, limites.NombreMaxLignes).join(u'\n');
}

TEtatBarre TReglesBarresMemo::Verticale(TScrollStyle style, bool tjsVisible, const TMesuresMemo& m) {
  if (!m.MemoVisible || !AvecVerticale(style)) return {};
  const TEtatBarreMemo e = TRegleBarreMemo::Calculer(true, m.HauteurClient, m.HauteurWq, m.Lignes, m.PremiereVisible);
  if (e.Visible) return {e.Minimum, e.Maximum, e.Page, e.Position, true, true};
  return {0, 0, 0, 0, tjsVisible, !tjsVisible};
}

TEtatBarre TReglesBarresMemo::Horizontale(TScrollStyle style, bool tjsVisible, const TMesuresMemo& m) {
  if (!AvecHorizontale(style)) return {};
  // The maximum includes the page: 280 against a page of 200 leaves 80 to scroll, while 200
  // against 200 needs no bar.
  if (m.PageHorizontale < m.MaximumHorizontal)
    return {0, m.MaximumHorizontal, m.PageHorizontale, m.PositionHorizontale, true, true};
  return {0, 0, 0, 0, tjsVisible, !tjsVisible};
}

TDispositionMemoBarres TDispositionMemoBarres::Calculer(QSize panel, int hauteurHorizontale, bool horizontaleVisible,
                                                        int largeurVerticale, bool verticaleVisible) {
  // A panel 100 wide with a visible bar of 16 leaves 100 - 2 - 16 = 82: the memo takes x 1 to 82,
  // the bar 83 to 98. A hidden bar takes no room but still gets a rectangle.
  const int largeur = panel.width() - 2 - (verticaleVisible ? largeurVerticale : 0);
  const int hauteur = panel.height() - 2 - (horizontaleVisible ? hauteurHorizontale : 0);
  TDispositionMemoBarres d;
  d.Horizontale = QRect(1, panel.height() - hauteurHorizontale - 1, largeur, hauteurHorizontale);
  d.Verticale = QRect(panel.width() - largeurVerticale - 1, 1, largeurVerticale, hauteur);
  d.Memo = QRect(1, 1, largeur, hauteur);
  return d;
}
