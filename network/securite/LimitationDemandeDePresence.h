#pragma once
// TClassLimitationDemandeDePresence: protects the UDP server from floods of
// presence requests. More requests within one second than the first and
// NombreSignalerPresenceParSecondeMaximum more start a limitation period in
// which every request is refused until more than the delay has passed since
// its start. The starts of the last 20 periods are kept for display.
//
// Seconds are whole seconds of the monotonic clock (HorlogeCourante().TicksMs),
// so a change of the local time cannot lengthen or end a period; the local
// time is kept for display only. Owned by the UDP transport; main thread only.

#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

#include "database/xi/IndexComparaison.h"
#include "database/xi/Xi.h"
#include "foundation/dates/Horloge.h"

struct TypeEvenementLimitationDemandeDePresence {
  TDateTime HeureEvenement = 0;  // local time of the start of a limitation period, shown
  int64_t Ticks = 0;             // the monotonic clock then: the order of the table
  static const TTypeInfo* InfoType();
};

// One sort key: newest first.
class TXiEvenementLimitationDemandeDePresence : public TXiTypee<TypeEvenementLimitationDemandeDePresence> {
 public:
  static constexpr const char* NomClasse = "TXiEvenementLimitationDemandeDePresence";
  TXiEvenementLimitationDemandeDePresence();
  const char* ClassName() const override { return NomClasse; }
  TIndexComparaison_& ParHeure() const { return *FParHeure; }

 private:
  TIndexComparaison_* FParHeure = nullptr;  // owned by the table
};

class TClassLimitationDemandeDePresence {
 public:
  static constexpr int NombreMaxEvenements = 20;

  TClassLimitationDemandeDePresence();

  // Whether the presence request just received may be answered.
  bool AutoriserSignalerPresence();
  // The recorded periods newest first, each as its date and time followed by ";".
  void ProduireChainePourAffichageEvenementLimitationDemandeDePresence(QString& texte) const;
  // Empty when no period is recorded.
  void ProduireChainePourAffichageHTMLEvenementLimitationDemandeDePresence(QString& texte) const;

  uint32_t GetNombreSignalerPresenceParSecondeMaximum() const { return FNombreSignalerPresenceParSecondeMaximum; }
  void SetNombreSignalerPresenceParSecondeMaximum(uint32_t v) { FNombreSignalerPresenceParSecondeMaximum = v; }
  uint32_t GetDelaiLimitationPourLesDemandesDePresenceEnSecondes() const {
    return FDelaiLimitationPourLesDemandesDePresenceEnSecondes;
  }
  void SetDelaiLimitationPourLesDemandesDePresenceEnSecondes(uint32_t v) {
    FDelaiLimitationPourLesDemandesDePresenceEnSecondes = v;
  }
  bool EnLimitation() const { return FSignalerPresenceEnLimitation; }
  // Newest first.
  std::vector<TypeEvenementLimitationDemandeDePresence> Evenements() const;

 private:
  static constexpr int64_t AucuneSeconde = -1;

  uint32_t FNombreSignalerPresenceParSecondeMaximum = 5;
  uint32_t FDelaiLimitationPourLesDemandesDePresenceEnSecondes = 10;
  uint32_t FNombreSignalerPresenceDansSecondeCourante = 0;
  int64_t FSecondeCourantePourSignalerPresence = AucuneSeconde;  // whole monotonic second
  bool FSignalerPresenceEnLimitation = false;
  TDateTime FDateSortieLimitationSignalerPresence;
  int64_t FTicksDebutLimitation = 0;
  std::unique_ptr<TXiEvenementLimitationDemandeDePresence> FTableEvenementLimitationDemandeDePresence;
};
