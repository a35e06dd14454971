// The presence-request limiter, on a manual clock.

#include <gtest/gtest.h>

#include "foundation/dates/DateTime.h"
#include "network/securite/LimitationDemandeDePresence.h"

namespace {

class Limitation : public testing::Test {
 protected:
  void SetUp() override { DefinirHorloge(&Horloge); }
  // The clock is a member of the fixture, so the global pointer must not outlive the test.
  void TearDown() override { DefinirHorloge(nullptr); }
  // The answers to `nombre` requests at the current instant.
  std::vector<bool> Demandes(int nombre) {
    std::vector<bool> r;
    for (int i = 0; i < nombre; ++i) r.push_back(L.AutoriserSignalerPresence());
    return r;
  }

  // Two seconds before 03:00:00 on the day Central European summer time ends, so short advances
  // cross the hour.
  THorlogeManuelle Horloge{EncodeDateTime(2026, 10, 25, 2, 59, 58, 0)};
  TClassLimitationDemandeDePresence L;
};

TEST_F(Limitation, LaSeptiemeDemandeOuvreLaPeriodeLaHuitiemeEstRefusee) {
  // The seventh request opens the period but is itself granted; refusal starts with the eighth.
  EXPECT_EQ(Demandes(8), (std::vector<bool>{true, true, true, true, true, true, true, false}));
  EXPECT_TRUE(L.EnLimitation());
  ASSERT_EQ(L.Evenements().size(), 1u);
  EXPECT_EQ(L.Evenements()[0].HeureEvenement, Horloge.Maintenant());
  Horloge.Avancer(10999);  // ten whole seconds: still limited
  EXPECT_FALSE(L.AutoriserSignalerPresence());
  // One more millisecond makes eleven whole seconds. The period ends only when the whole seconds
  // elapsed exceed ten, not when they equal it.
  Horloge.Avancer(1);
  EXPECT_TRUE(L.AutoriserSignalerPresence());
  EXPECT_FALSE(L.EnLimitation());
  // Seven more pass in the same second, so the request that lifted the limit was not counted
  // towards the next seven.
  EXPECT_EQ(Demandes(7), (std::vector<bool>(7, true)));
}

TEST_F(Limitation, UneSecondeNouvelleRemetLeCompteur) {
  EXPECT_EQ(Demandes(6), (std::vector<bool>(6, true)));
  // Six and seven requests would pass the threshold if added together; the new second starts the
  // count again.
  Horloge.Avancer(1000);
  EXPECT_EQ(Demandes(7), (std::vector<bool>(7, true)));
  EXPECT_FALSE(L.AutoriserSignalerPresence());
}

// Each request falls on second 58 of its minute, so comparing the seconds field alone would
// wrongly add them up.
TEST_F(Limitation, DeuxDemandesAUneMinuteDIntervalleNeComptentPasDansLaMemeSeconde) {
  for (int i = 0; i < 20; ++i) {
    EXPECT_TRUE(L.AutoriserSignalerPresence());
    Horloge.Avancer(60000);
  }
  EXPECT_TRUE(L.Evenements().empty());
}

TEST_F(Limitation, LeRetourDeLHeureLocaleNeProlongePasLaPeriode) {
  Demandes(7);
  // Going back 1/24 of a day puts the clock before the period's start: after the eleven seconds,
  // it still reads 3589 seconds earlier. The request must be granted all the same.
  Horloge.Definir(Horloge.Maintenant() - 1.0 / 24.0);  // end of summer time
  Horloge.Avancer(11000);
  EXPECT_TRUE(L.AutoriserSignalerPresence());
}

TEST_F(Limitation, UnDelaiNulNeRefuseQueMoinsDUneSecondeApresLeDebut) {
  L.SetDelaiLimitationPourLesDemandesDePresenceEnSecondes(0);
  Demandes(7);
  // 999 ms count as zero whole seconds, which does not exceed a delay of 0; at 1000 ms the count
  // is one and the limit lifts.
  Horloge.Avancer(999);
  EXPECT_FALSE(L.AutoriserSignalerPresence());
  Horloge.Avancer(1);
  EXPECT_TRUE(L.AutoriserSignalerPresence());
}

TEST_F(Limitation, LaVingtEtUniemePeriodeEffaceLaPlusAncienne) {
  const TDateTime premiere = Horloge.Maintenant();
  // Each turn opens one period, waits it out, lifts it with one request, then moves to a fresh
  // second so that the next seven start from zero.
  for (int i = 0; i < 21; ++i) {
    Demandes(7);
    Horloge.Avancer(11000);
    ASSERT_TRUE(L.AutoriserSignalerPresence());
    Horloge.Avancer(1000);
  }
  ASSERT_EQ(L.Evenements().size(), 20u);
  // The list runs from newest to oldest, so a last entry later than the first period shows that
  // the first was dropped.
  EXPECT_GT(L.Evenements().back().HeureEvenement, premiere);
  EXPECT_GT(L.Evenements().front().HeureEvenement, L.Evenements().back().HeureEvenement);
}

TEST_F(Limitation, Rendus) {
  // Filled beforehand so that an empty result proves the calls overwrote the text.
  QString texte = "x", html = "x";
  L.ProduireChainePourAffichageEvenementLimitationDemandeDePresence(texte);
  L.ProduireChainePourAffichageHTMLEvenementLimitationDemandeDePresence(html);
  EXPECT_TRUE(texte.isEmpty());
  EXPECT_TRUE(html.isEmpty());
  Demandes(7);
  Horloge.Avancer(12000);
  // Eight are needed: the first lifts the old period without being counted, and the other seven
  // open the second one.
  Demandes(8);  // 02:59:58 then 03:00:10
  L.ProduireChainePourAffichageEvenementLimitationDemandeDePresence(texte);
  EXPECT_EQ(texte, "25/10/2026 03:00:10;25/10/2026 02:59:58;");
  L.ProduireChainePourAffichageHTMLEvenementLimitationDemandeDePresence(html);
  EXPECT_EQ(html,
            "<BR><TABLE cellspacing=\"0\" cellpadding=\"0\" width=300px>"
            "<TR><TD COLSPAN=2 class=titreborddroit>Saturation du serveur sur le réseau local</TD></TR>"
            "<TR><TD class=contenubordgauche >25/10/2026</TD><TD class=contenuborddroit>03:00:10</TD></TR>"
            "<TR><TD class=contenubordgauche >25/10/2026</TD><TD class=contenuborddroit>02:59:58</TD></TR>"
            "</TABLE><BR>");
}

}  // namespace
