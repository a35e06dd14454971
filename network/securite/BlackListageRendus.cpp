// The text and HTML renderings of the penalty records, oldest first.
//
// Text: per record, six fields each followed by the separator:
//   "En Black-Liste" | "No Black-Liste", a.b.c.d, machine identifier,
//   time of the last change, ban count, points.
// HTML: one table, a heading row (Heure, IP, Etat, Nb. sus., Points), one row
// per record; a machine record shows "a.b.c.d - identifier" (escaped).

#include "foundation/dates/DateTime.h"
#include "foundation/dates/ParametresRegionaux.h"
#include "foundation/texte/EntitesCaracteres.h"
#include "network/securite/BlackListageClientServeur.h"

namespace {

QString AdresseTexte(const TypeAdresseIP& ip) {
  return QStringLiteral("%1.%2.%3.%4").arg(ip[0]).arg(ip[1]).arg(ip[2]).arg(ip[3]);
}

QString Heure(TDateTime date) { return FormatDateTime(ParametresRegionaux::FormatHeureLong(), date); }

}  // namespace

void TClassBlackListageClientServeur::ProduireChainePourAffichageBlackListIP(QString& texte) {
  PurgerBlackList();
  texte.clear();
  const QString& sep = FSeparateurPourAffichage;
  for (const uint32_t numero : FTableIP.NumerosParDate()) {
    TypeBlackListageCSIP a;
    if (!FTableIP.Lire(numero, a)) continue;
    texte += (a.EnBlacklist ? QStringLiteral("En Black-Liste") : QStringLiteral("No Black-Liste")) + sep;
    texte += AdresseTexte(a.IP) + sep;
    texte += a.IdentifiantMachine + sep;
    texte += Heure(a.DateDeDernierEvenement) + sep;
    texte += QString::number(a.NombreEntreeEnBlackList) + sep;
    texte += QString::number(a.PointBlackList) + sep;
  }
}

void TClassBlackListageClientServeur::ProduireChainePourAffichageHTMLBlackListIP(QString& texte) {
  PurgerBlackList();
  texte = QStringLiteral(
      "<TABLE cellspacing=\"0\" cellpadding=\"0\"><TR align=center>"
      "<TD class=titre width=74px>Heure</TD>"
      "<TD class=titre width=240px>IP</TD>"
      "<TD class=titre width=34px>Etat</TD>"
      "<TD class=titre width=48px>Nb. sus.</TD>"
      "<TD class=titreborddroit width=48px>Points</TD></TR>");
  for (const uint32_t numero : FTableIP.NumerosParDate()) {
    TypeBlackListageCSIP a;
    if (!FTableIP.Lire(numero, a)) continue;
    texte += QStringLiteral("<TR><TD class=contenubordgauche>") + Heure(a.DateDeDernierEvenement) +
             QStringLiteral("</TD><TD class=contenu>") + AdresseTexte(a.IP);
    if (!a.IdentifiantMachine.isEmpty())
      texte += QStringLiteral(" - ") + EchapperCaracteresHtml(a.IdentifiantMachine, true);
    texte += QStringLiteral("</TD>");
    texte += a.EnBlacklist ? QStringLiteral("<TD align=\"center\" bgcolor=\"#FF0000\" class=contenu>S</TD>")
                           : QStringLiteral("<TD class=contenu>&nbsp;</TD>");
    texte += QStringLiteral("<TD align=\"center\" class=contenu>") + QString::number(a.NombreEntreeEnBlackList) +
             QStringLiteral("</TD><TD align=\"center\" class=contenuborddroit>") + QString::number(a.PointBlackList) +
             QStringLiteral("</TD></TR>");
  }
  texte += QStringLiteral("</TABLE>");
}
