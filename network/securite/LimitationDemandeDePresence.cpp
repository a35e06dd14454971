// HTML rendering:
//   <BR><TABLE cellspacing="0" cellpadding="0" width=300px>
//   <TR><TD COLSPAN=2 class=titreborddroit>Saturation du serveur sur le réseau local</TD></TR>
//   per period, newest first: <TR><TD class=contenubordgauche >date</TD><TD class=contenuborddroit>time</TD></TR>
//   </TABLE><BR>

#include "network/securite/LimitationDemandeDePresence.h"

#include "foundation/dates/DateTime.h"
#include "foundation/dates/ParametresRegionaux.h"

using TEvenement = TypeEvenementLimitationDemandeDePresence;

// The description is built on the first call and then shared, so the returned pointer stays valid.
const TTypeInfo* TypeEvenementLimitationDemandeDePresence::InfoType() {
  static const TTypeInfo info = TDeclarationEnregistrement<TEvenement>("TypeEvenementLimitationDemandeDePresence")
                                    .Champ("HeureEvenement", &TEvenement::HeureEvenement, TypesBase::DateTime())
                                    .Champ("Ticks", &TEvenement::Ticks)
                                    .Terminer();
  return &info;
}

namespace {
// Sorts the highest tick count first. It compares instead of subtracting because a 64-bit
// difference may not fit the int result.
int PlusRecentDAbord(void*, const void* a, const void* b, int) {
  const int64_t x = static_cast<const TEvenement*>(a)->Ticks, y = static_cast<const TEvenement*>(b)->Ticks;
  return x > y ? -1 : (x < y ? 1 : 0);
}
}  // namespace

// The order of this index is relied on twice: Evenements returns the newest first, and the
// trimming in AutoriserSignalerPresence takes the last position as the oldest.
TXiEvenementLimitationDemandeDePresence::TXiEvenementLimitationDemandeDePresence() {
  FParHeure = CreerHook<TIndexComparaison_>(nullptr, DeclIndexParDefaut(false), &PlusRecentDAbord, nullptr,
                                            QList<TInfoChamp*>());
}

// Both start times are placeholders until AutoriserSignalerPresence opens a limitation and
// overwrites them.
TClassLimitationDemandeDePresence::TClassLimitationDemandeDePresence()
    : FDateSortieLimitationSignalerPresence(Now()),
      FTicksDebutLimitation(HorlogeCourante().TicksMs()),
      FTableEvenementLimitationDemandeDePresence(std::make_unique<TXiEvenementLimitationDemandeDePresence>()) {}

std::vector<TEvenement> TClassLimitationDemandeDePresence::Evenements() const {
  std::vector<TEvenement> evenements;
  const TXiEvenementLimitationDemandeDePresence& table = *FTableEvenementLimitationDemandeDePresence;
  for (const uint32_t numero : table.ParHeure().GetNumeros()) evenements.push_back(table.Ref(numero));
  return evenements;
}

// Counts requests per whole second of the monotonic clock and refuses them for a while once a
// second is too full. The first request of a second sets the count to 0, so with a maximum of 5
// the next five bring it to 5 and the one after, at 6, opens the limitation.
bool TClassLimitationDemandeDePresence::AutoriserSignalerPresence() {
  const int64_t ticks = HorlogeCourante().TicksMs();
  if (FSignalerPresenceEnLimitation) {
    // Integer division drops the partial second: with a delay of 10, a request at 10,999 ms is
    // still refused and one at 11,000 ms ends the limitation.
    const int64_t secondes = (ticks - FTicksDebutLimitation) / 1000;
    if (secondes <= int64_t(FDelaiLimitationPourLesDemandesDePresenceEnSecondes)) return false;
    FSignalerPresenceEnLimitation = false;
    // Forgetting the current second makes the next request open a fresh count.
    FSecondeCourantePourSignalerPresence = AucuneSeconde;
    FNombreSignalerPresenceDansSecondeCourante = 0;
    return true;
  }
  // Windows are fixed, not sliding: a burst across a second boundary is split into two counts.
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
  // The delay runs from this moment; refused requests do not touch it, so insisting does not
  // extend the limitation.
  FTicksDebutLimitation = ticks;
  TXiEvenementLimitationDemandeDePresence& table = *FTableEvenementLimitationDemandeDePresence;
  table.Inserer(TEvenement{FDateSortieLimitationSignalerPresence, ticks});
  // Positions start at 1, so the position equal to the record count is the last one, the oldest
  // event.
  while (table.NombreArticles() > uint32_t(NombreMaxEvenements))
    table.Supprimer(table.ParHeure().GetNumero(int32_t(table.NombreArticles())));
  // The request that opens the limitation is itself accepted; refusals begin with the next one.
  return true;
}

void TClassLimitationDemandeDePresence::ProduireChainePourAffichageEvenementLimitationDemandeDePresence(
    QString& texte) const {
  // Each date is followed by a semicolon, the last one included; with no events the text is empty.
  texte.clear();
  for (const TEvenement& e : Evenements())
    texte += FormatDateTime(QStringLiteral("c"), e.HeureEvenement) + QLatin1Char(';');
}

void TClassLimitationDemandeDePresence::ProduireChainePourAffichageHTMLEvenementLimitationDemandeDePresence(
    QString& texte) const {
  texte.clear();
  const std::vector<TEvenement> evenements = Evenements();
  // Without events the page gets no table at all, not even its heading.
  if (evenements.empty()) return;
  texte = QStringLiteral(
      "<BR><TABLE cellspacing=\"0\" cellpadding=\"0\" width=300px>"
      "<TR><TD COLSPAN=2 class=titreborddroit>Saturation du serveur sur le réseau local</TD></TR>");
  for (const TEvenement& e : evenements)
    texte += QStringLiteral("<TR><TD class=contenubordgauche >") +
             FormatDateTime(ParametresRegionaux::FormatDateCourt(), e.HeureEvenement) +
             QStringLiteral("</TD><TD class=contenuborddroit>") +
             FormatDateTime(ParametresRegionaux::FormatHeureLong(), e.HeureEvenement) + QStringLiteral("</TD></TR>");
  texte += QStringLiteral("</TABLE><BR>");
}
