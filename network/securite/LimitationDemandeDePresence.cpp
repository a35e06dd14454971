// HTML rendering:
//   <BR><TABLE cellspacing="0" cellpadding="0" width=300px>
//   <TR><TD COLSPAN=2 class=titreborddroit>Saturation du serveur sur le réseau local</TD></TR>
//   per period, newest first: <TR><TD class=contenubordgauche >date</TD><TD class=contenuborddroit>time</TD></TR>
//   </TABLE><BR>

#include "network/securite/LimitationDemandeDePresence.h"

#include "foundation/dates/DateTime.h"
#include "foundation/dates/ParametresRegionaux.h"

TClassLimitationDemandeDePresence::TClassLimitationDemandeDePresence()
    : FDateSortieLimitationSignalerPresence(Now()), FTicksDebutLimitation(HorlogeCourante().TicksMs()) {}

bool TClassLimitationDemandeDePresence::AutoriserSignalerPresence() {
  const int64_t ticks = HorlogeCourante().TicksMs();
  if (FSignalerPresenceEnLimitation) {
    const int64_t secondes = (ticks - FTicksDebutLimitation) / 1000;
    if (secondes <= int64_t(FDelaiLimitationPourLesDemandesDePresenceEnSecondes)) return false;
    FSignalerPresenceEnLimitation = false;
    FSecondeCourantePourSignalerPresence = AucuneSeconde;
    FNombreSignalerPresenceDansSecondeCourante = 0;
    return true;
  }
  const int64_t seconde = ticks / 1000;
  if (seconde != FSecondeCourantePourSignalerPresence) {
    FNombreSignalerPresenceDansSecondeCourante = 0;
    FSecondeCourantePourSignalerPresence = seconde;
    return true;
  }
  ++FNombreSignalerPresenceDansSecondeCourante;
  if (FNombreSignalerPresenceDansSecondeCourante <= FNombreSignalerPresenceParSecondeMaximum) return true;
  FSignalerPresenceEnLimitation = true;
  FDateSortieLimitationSignalerPresence = Now();
  FTicksDebutLimitation = ticks;
  FEvenements.push_front({FDateSortieLimitationSignalerPresence});
  while (FEvenements.size() > size_t(NombreMaxEvenements)) FEvenements.pop_back();
  return true;
}

void TClassLimitationDemandeDePresence::ProduireChainePourAffichageEvenementLimitationDemandeDePresence(
    QString& texte) const {
  texte.clear();
  for (const TypeEvenementLimitationDemandeDePresence& e : FEvenements)
    texte += FormatDateTime(QStringLiteral("c"), e.HeureEvenement) + QLatin1Char(';');
}

void TClassLimitationDemandeDePresence::ProduireChainePourAffichageHTMLEvenementLimitationDemandeDePresence(
    QString& texte) const {
  texte.clear();
  if (FEvenements.empty()) return;
  texte = QStringLiteral(
      "<BR><TABLE cellspacing=\"0\" cellpadding=\"0\" width=300px>"
      "<TR><TD COLSPAN=2 class=titreborddroit>Saturation du serveur sur le réseau local</TD></TR>");
  for (const TypeEvenementLimitationDemandeDePresence& e : FEvenements)
    texte += QStringLiteral("<TR><TD class=contenubordgauche >") +
             FormatDateTime(ParametresRegionaux::FormatDateCourt(), e.HeureEvenement) +
             QStringLiteral("</TD><TD class=contenuborddroit>") +
             FormatDateTime(ParametresRegionaux::FormatHeureLong(), e.HeureEvenement) + QStringLiteral("</TD></TR>");
  texte += QStringLiteral("</TABLE><BR>");
}
