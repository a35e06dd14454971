// The security settings screen's rules without widgets: the text written
// after each change, the text read at creation, the ranges refused, and
// the level descriptions.

#include <gtest/gtest.h>

#include "controller/parametressecurite/ReglesSecuriteClientServeur.h"

namespace {

// The spelling is part of the saved format: the first test expects Ecrire to produce this same
// name letter for letter, and LectureDuTexte expects Lire to turn it into kind 4. A differently
// spelled name would be read as kind 0, as "Inconnu" is below.
const QString Inderdite = QStringLiteral("ParametreSecuriteClientServeur_AdresseInderdite");
const QString Aucune = QStringLiteral("ParametreSecuriteClientServeur_Aucune");

TEST(ReglesSecuriteClientServeur, TexteEcritApresChaqueChangement) {
  // A new object holds level 3, management by prohibition and no filtering. With no rule to write,
  // the text still ends in ";;": one semicolon closes the last item, the other closes an empty
  // item, which is where Lire stops.
  TReglesSecuriteClientServeur regles;
  EXPECT_EQ(regles.Ecrire(), QStringLiteral("version 1.0;NiveauSecurite:3;BOOLEAN:GererParInterdiction:1;"
                                            "BOOLEAN:FiltrageDesApplications:0;;"));
  regles.FiltrageServeur = true;
  // AjouterPlage returns no value on success and the refusal message otherwise, so the
  // ASSERT_FALSE calls on it in the later tests also mean that the range was accepted.
  ASSERT_EQ(regles.AjouterPlage(regles.GenreControle(), QStringLiteral("10.0.0.1"), QStringLiteral("10.0.0.9")),
            std::nullopt);
  // A ticked box becomes an IP item with both addresses empty, so only its pair of names tells it
  // from a range. Ecrire places it after the ranges.
  regles.Filtres[int(TFiltreApplication::KVNet)] = true;
  EXPECT_EQ(regles.Ecrire(),
            QStringLiteral("version 1.0;NiveauSecurite:3;BOOLEAN:GererParInterdiction:1;BOOLEAN:FiltrageDesApplications:1;"
                           "IP:10.0.0.1:10.0.0.9:ParametreSecuriteClientServeur_AdresseInderdite:"
                           "ParametreSecuriteClientServeur_Aucune;IP:::ParametreSecuriteClientServeur_AdresseServeur:"
                           "ParametreSecuriteClientServeur_AdresseServeurHttp;;"));
  // The filters in their fixed order, whatever the order they were ticked in.
  regles.Filtres[int(TFiltreApplication::ServiceWebClient)] = true;
  regles.Filtres[int(TFiltreApplication::Client)] = true;
  EXPECT_TRUE(regles.Ecrire().endsWith(
      QStringLiteral("IP:::ParametreSecuriteClientServeur_AdresseServeur:ParametreSecuriteClientServeur_AdresseServeurHttp;"
                     "IP:::ParametreSecuriteClientServeur_AdresseServeur:ParametreSecuriteClientServeur_AdresseClient;"
                     "IP:::ParametreSecuriteClientServeur_AdresseServiceWeb:ParametreSecuriteClientServeur_AdresseClient;;")));
}

// Both controlled kinds stay across the radio switch; each list shows its own.
TEST(ReglesSecuriteClientServeur, LesDeuxGenresControlesRestentAuChangementDeMode) {
  TReglesSecuriteClientServeur regles;
  ASSERT_FALSE(regles.AjouterPlage(regles.GenreControle(), QStringLiteral("10.0.0.1"), QStringLiteral("10.0.0.9")));
  regles.GererParInterdiction = false;
  // The controlled kind follows the mode: 4 by prohibition, 2 otherwise. The range added above was
  // stored under 4, so the list for kind 2 is empty although nothing was deleted.
  EXPECT_EQ(regles.GenreControle(), 2u);
  EXPECT_TRUE(regles.Plages(regles.GenreControle()).isEmpty());
  // A range of one address is accepted: the first address may equal the second, and just a greater
  // one is refused.
  ASSERT_FALSE(regles.AjouterPlage(regles.GenreControle(), QStringLiteral("192.168.1.1"), QStringLiteral("192.168.1.1")));
  // Kind 3 is given by number because GenreControle yields 2 or 4 here, depending on the mode.
  ASSERT_FALSE(regles.AjouterPlage(3, QStringLiteral("10.1.0.1"), QStringLiteral("10.1.0.2")));
  EXPECT_EQ(regles.Plages(2).size(), 1);
  regles.GererParInterdiction = true;
  ASSERT_EQ(regles.Plages(regles.GenreControle()).size(), 1);
  EXPECT_EQ(regles.Plages(4)[0].IP1, QStringLiteral("10.0.0.1"));
  // Written in the order of the kinds: 2, 3, 4.
  const QString t = regles.Ecrire();
  // indexOf gives -1 for a missing address. Requiring the first position to be above 0 and each
  // later one to be greater than the one before therefore also proves that the three ranges were
  // written.
  const qsizetype controlee = t.indexOf(QStringLiteral("192.168.1.1"));
  const qsizetype privilegiee = t.indexOf(QStringLiteral("10.1.0.1"));
  const qsizetype interdite = t.indexOf(QStringLiteral("10.0.0.1:"));
  EXPECT_TRUE(controlee > 0 && controlee < privilegiee && privilegiee < interdite) << t.toStdString();
  // The n-th range of a kind is the one deleted.
  ASSERT_FALSE(regles.AjouterPlage(4, QStringLiteral("10.0.0.20"), QStringLiteral("10.0.0.30")));
  EXPECT_TRUE(regles.SupprimerPlage(4, 1));
  ASSERT_EQ(regles.Plages(4).size(), 1);
  EXPECT_EQ(regles.Plages(4)[0].IP2, QStringLiteral("10.0.0.9"));
  EXPECT_FALSE(regles.SupprimerPlage(4, 1));
  EXPECT_EQ(regles.Plages(2).size(), 1);
}

TEST(ReglesSecuriteClientServeur, UnePlageMalFormeeInverseeOuDejaListeeEstRefusee) {
  TReglesSecuriteClientServeur regles;
  ASSERT_FALSE(regles.AjouterPlage(4, QStringLiteral("10.0.0.1"), QStringLiteral("10.0.0.9")));
  struct Cas {
    QString Debut, Fin, Message;
  };
  const QString invalide = QStringLiteral("Adresse invalide");
  for (const Cas& c : {Cas{QStringLiteral("10.0.0.x"), QStringLiteral("10.0.0.9"), invalide},
                       Cas{QStringLiteral("10.0.0.1"), QStringLiteral("10.0.0.256"), invalide},
                       Cas{QStringLiteral("abc"), QStringLiteral("10.0.0.9"), invalide},
                       Cas{QStringLiteral("10.0.0.9"), QStringLiteral("10.0.0.1"),
                           QStringLiteral("La première adresse de la plage doit précéder la seconde")},
                       Cas{QStringLiteral("10.0.1.0"), QStringLiteral("10.0.0.255"),
                           QStringLiteral("La première adresse de la plage doit précéder la seconde")},
                       Cas{QStringLiteral("10.0.0.1"), QStringLiteral("10.0.0.9"),
                           QStringLiteral("Cette plage d'adresses est déjà dans la liste")}}) {
    SCOPED_TRACE((c.Debut + QLatin1Char('-') + c.Fin).toStdString());
    EXPECT_EQ(regles.AjouterPlage(4, c.Debut, c.Fin), std::optional<QString>(c.Message));
  }
  // A refusal leaves the list as it was: after six refused calls, the range added at the start is
  // still the sole one of kind 4.
  EXPECT_EQ(regles.Plages(4).size(), 1);
  // The same range under another kind is another rule.
  EXPECT_FALSE(regles.AjouterPlage(3, QStringLiteral("10.0.0.1"), QStringLiteral("10.0.0.9")));
}

TEST(ReglesSecuriteClientServeur, LectureDuTexte) {
  {
    TReglesSecuriteClientServeur regles;
    // The range of kind 4 is read although the mode is set to 0, as the kinds are kept whatever
    // the mode. The level after the empty item would change 4 to 1 if reading went on.
    regles.Lire(QStringLiteral("version 1.0;NiveauSecurite:4;BOOLEAN:GererParInterdiction:0;"
                               "BOOLEAN:FiltrageDesApplications:1;IP:10.0.0.1:10.0.0.9:") +
                Inderdite + QLatin1Char(':') + Aucune +
                QStringLiteral(";IP:1.1.1.1:1.1.1.2:Inconnu:") + Aucune +
                QStringLiteral(";IP:::ParametreSecuriteClientServeur_AdresseServeur:"
                               "ParametreSecuriteClientServeur_AdresseServeurHttp"
                               ";IP:::ParametreSecuriteClientServeur_AdresseRelais:ParametreSecuriteClientServeur_AdresseClient"
                               ";;NiveauSecurite:1;"));
    EXPECT_EQ(regles.Niveau, 4);  // stops at the first empty item
    EXPECT_FALSE(regles.GererParInterdiction);
    EXPECT_TRUE(regles.FiltrageServeur);
    EXPECT_FALSE(regles.FiltrageKVNet);  // the hidden group's box is never ticked
    EXPECT_TRUE(regles.Filtres[int(TFiltreApplication::KVNet)]);
    EXPECT_FALSE(regles.Filtres[int(TFiltreApplication::Client)]);
    // The four rules counted below are this range, the one of kind 0 and the two filters with
    // empty addresses.
    EXPECT_EQ(regles.Plages(4).size(), 1);
    ASSERT_EQ(regles.Plages(0).size(), 1);  // an unknown name reads as 0
    // The filter (7, 9) has no box: kept, not written again.
    EXPECT_EQ(regles.Regles().size(), 4);
    const QString t = regles.Ecrire();
    EXPECT_FALSE(t.contains(QStringLiteral("AdresseRelais"))) << t.toStdString();
    // An unknown name does not survive a rewrite: "Inconnu" was read as 0, and 0 is written as the
    // Erreur name, while the addresses are kept.
    EXPECT_TRUE(t.contains(QStringLiteral("IP:1.1.1.1:1.1.1.2:ParametreSecuriteClientServeur_Erreur:")));
  }
  // A first item other than exactly "version 1.0" reads nothing; the filters are cleared first.
  for (const QString& texte : {QStringLiteral("version 1.1;NiveauSecurite:1;"), QStringLiteral(" version 1.0;NiveauSecurite:1;"),
                               QString()}) {
    TReglesSecuriteClientServeur regles;
    // Filling the boxes first shows that Lire clears them even when it then rejects the header.
    // The level stays at its default of 3, not the 1 in the text, and the leading space is not
    // trimmed.
    regles.Filtres.fill(true);
    regles.Lire(texte);
    EXPECT_EQ(regles.Niveau, 3);
    EXPECT_TRUE(regles.Regles().isEmpty());
    EXPECT_EQ(regles.Filtres, (std::array<bool, NombreFiltresApplication>{}));
  }
  // A true value is "1" only; the written text reads back to itself.
  TReglesSecuriteClientServeur source;
  source.Niveau = 2;
  source.FiltrageServeur = true;
  source.Filtres[int(TFiltreApplication::ServiceWebClient)] = true;
  ASSERT_FALSE(source.AjouterPlage(3, QStringLiteral("172.16.0.1"), QStringLiteral("172.16.0.20")));
  TReglesSecuriteClientServeur relu;
  relu.Lire(source.Ecrire());
  // Comparing the two texts covers what Ecrire puts out; a field it leaves out could differ
  // unnoticed.
  EXPECT_EQ(relu.Ecrire(), source.Ecrire());
  // The mode was true before this call, so the false below comes from reading "2", not from a
  // default.
  relu.Lire(QStringLiteral("version 1.0;BOOLEAN:GererParInterdiction:2;"));
  EXPECT_FALSE(relu.GererParInterdiction);
}

TEST(ReglesSecuriteClientServeur, DescriptionsDesNiveaux) {
  EXPECT_EQ(DescriptionNiveauSecurite(1).Titre, QStringLiteral("Désactivé"));
  // value() gives an empty string for an index past the end, so a missing line fails the
  // comparison instead of stopping the test program.
  EXPECT_EQ(DescriptionNiveauSecurite(1).Lignes.value(2),
            QStringLiteral("- Aucune protection contre les tentatives de saturation du serveur (dénis de service)"));
  EXPECT_EQ(DescriptionNiveauSecurite(2).Lignes.value(0),
            QStringLiteral("- Protection des identifiants et mots de passe des utilisateurs (1 minute de blocage après 5 essais)"));
  EXPECT_EQ(DescriptionNiveauSecurite(3).Titre, QStringLiteral("Niveau moyen"));
  EXPECT_EQ(DescriptionNiveauSecurite(3).Lignes.value(2),
            QStringLiteral("- Limitation du nombre de tentatives de connexion UDP par seconde (100)"));
  // Limits tighten as the level rises: UDP attempts per second go from 200 to 100 to 50 for levels
  // 2, 3 and 4, and blocking goes from 1 minute after 5 tries at level 2 to 5 minutes after 3
  // here.
  const TDescriptionNiveauSecurite eleve = DescriptionNiveauSecurite(4);
  EXPECT_EQ(eleve.Titre, QStringLiteral("Niveau élevé"));
  EXPECT_EQ(eleve.Lignes.value(0),
            QStringLiteral("- Protection des identifiants et mots de passe des utilisateurs (5 minutes de blocage après 3 essais)"));
  EXPECT_EQ(eleve.Lignes.value(0).count(QLatin1Char('(')), 1);
  EXPECT_EQ(eleve.Lignes.value(1), QStringLiteral("- Journalisation de la saturation du serveur et des dernières connexions "
                                                  "toutes les 10 minutes"));
  EXPECT_EQ(eleve.Lignes.value(2), QStringLiteral("- Limitation du nombre de tentatives de connexion UDP par seconde (50)"));
  EXPECT_EQ(DescriptionNiveauSecurite(2).Lignes.value(2),
            QStringLiteral("- Limitation du nombre de tentatives de connexion UDP par seconde (200)"));
}

}  // namespace
