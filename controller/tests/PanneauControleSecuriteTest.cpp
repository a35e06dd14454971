// The security monitoring panel: the status string read into rows (fixed
// time formats; a damaged group left out without shifting the next), the
// records taken whole (any character in a machine identifier), the
// address column grouped under the address sort, the sort cursor's fall
// back to the time, the level reminders, and the red state and count cells
// as painted offscreen.

#include <gtest/gtest.h>

#include <QLabel>

#include "controller/surveillance/FichePanneauControleSecuriteClientServeur.h"
#include "controls/titres/PanelTitre.h"
#include "lists/liste/ListeTessel.h"
#include "lists/skinliste/SkinListe.h"
#include "network/securite/ParametreSecuriteClientServeur.h"

namespace {

using TAff = TAffichageSurveillanceSecurite;

// Names and values alternate here, each closed by "?". The value of PosteConnecteIdentifie is left
// empty, so only the address groups and the saturation dates vary between tests. Callers end each
// group with ";".
QString EtatSurveillance(const QString& adresses, const QString& saturations = QString()) {
  return QStringLiteral("IPPosteConnecte?") + adresses +
         QStringLiteral("?PosteConnecteIdentifie??DateHeureSaturation?") + saturations + QLatin1Char('?');
}

// Builds one record without going through the string. IP_2 and IP_3 are not set, and the tests
// rely on them reading as zero: dernier 5 gives 10.0.0.5. The time is 10:minute:00, so the minute
// alone decides the rank in time order.
TypePointeurAffichageIPPosteConnecte PosteSurveille(uint32_t dernier, const QString& machine, int minute,
                                                    bool suspendu = false, uint32_t suspensions = 0) {
  TypePointeurAffichageIPPosteConnecte p;
  p.IP_1 = 10;
  p.IP_4 = dernier;
  p.IdentifiantMachine = machine;
  p.Heure = EncodeTime(10, minute, 0, 0);
  p.EnBlackListe = suspendu;
  p.NombreSuspension = suspensions;
  return p;
}

QStringList TextesAdresses(const TAff& a) {
  QStringList textes;
  for (int i = 0; i < a.NombrePostes(); ++i) {
    const TTexteAdresse t = a.TexteAdresse(i);
    const char* style = t.Style == TStyleTexteAdresse::Gras ? "G" : t.Style == TStyleTexteAdresse::Italique ? "I" : "N";
    textes << QString::fromLatin1(style) + QLatin1Char(':') + t.Texte;
  }
  return textes;
}

// A group is six fields, each ended by ";": state, address, machine, time, number of suspensions,
// and a last number that is not checked here. TexteAdresses must give the address section back
// unchanged, with its closing ";".
TEST(AffichageSurveillanceSecurite, UnEnregistrementDeLaChaineDonneUneLigne) {
  TAff a;
  a.ChargerChaineEtat(EtatSurveillance(QStringLiteral("En Black-Liste;10.0.0.5;PC1;10:15:00;2;40;")));
  ASSERT_EQ(a.NombrePostes(), 1);
  EXPECT_EQ(a.NombreSaturations(), 0);
  EXPECT_EQ(TAff::TexteHeure(a.Poste(0).Heure), "10:15:00");
  EXPECT_EQ(a.TexteAdresse(0).Texte, "10.0.0.5 - PC1");
  EXPECT_EQ(a.TexteAdresse(0).Style, TStyleTexteAdresse::Normal);
  EXPECT_TRUE(a.Poste(0).EnBlackListe);
  EXPECT_EQ(a.Poste(0).NombreSuspension, 2u);
  EXPECT_EQ(a.TexteAdresses(), "En Black-Liste;10.0.0.5;PC1;10:15:00;2;40;");
  // Any other state text is not blacklisted; no machine: the address alone.
  a.ChargerChaineEtat(EtatSurveillance(QStringLiteral("No Black-Liste;10.0.0.6;;10:16:00;0;25;")));
  ASSERT_EQ(a.NombrePostes(), 1);
  EXPECT_FALSE(a.Poste(0).EnBlackListe);
  EXPECT_EQ(a.TexteAdresse(0).Texte, "10.0.0.6");
}

TEST(AffichageSurveillanceSecurite, UnGroupeIllisibleEstLaisseSansDecalerLeSuivant) {
  // A ";" in a machine identifier, then a time in another format: both left out, the rest aligned.
  TAff a;
  a.ChargerChaineEtat(
      EtatSurveillance(QStringLiteral("En Black-Liste;10.0.0.5;PC;1;10:15:00;2;40;"
                                      "No Black-Liste;10.0.0.7;PC7;10.16.00;0;5;"
                                      "No Black-Liste;10.0.0.9;;10:17:00;0;25;")));
  ASSERT_EQ(a.NombrePostes(), 1);
  EXPECT_EQ(a.TexteAdresse(0).Texte, "10.0.0.9");
  EXPECT_EQ(TAff::TexteHeure(a.Poste(0).Heure), "10:17:00");
  EXPECT_FALSE(a.Poste(0).EnBlackListe);
  // Taken whole, the identifier keeps its ";" and "?".
  a.Charger({PosteSurveille(5, QStringLiteral("PC;1?x"), 15, true, 2)}, {});
  ASSERT_EQ(a.NombrePostes(), 1);
  EXPECT_EQ(a.TexteAdresse(0).Texte, "10.0.0.5 - PC;1?x");
  EXPECT_TRUE(a.Poste(0).EnBlackListe);
}

TEST(AffichageSurveillanceSecurite, LesFormatsFixesDesHeuresEtDesDates) {
  // The two readers are checked separately on each text, and no text here suits both: a time alone
  // is not a date, and a date with its time is not a time. "12/18/2026" is refused because the day
  // comes first, which would make 18 the month.
  const struct {
    const char* Texte;
    bool Heure;      // read as a time
    bool DateHeure;  // read as a date with or without its time
  } cas[] = {
      {"10:15:00", true, false},
      {"23:59:59", true, false},
      {"24:00:00", false, false},
      {"10:15", false, false},
      {"10.15.00", false, false},
      {"10:15:00 PM", false, false},
      {"18/12/2026 10:15:00", false, true},
      {"18/12/2026", false, true},
      {"12/18/2026", false, false},
      {"2026-12-18 10:15:00", false, false},
      {"", false, false},
  };
  for (const auto& c : cas) {
    EXPECT_EQ(TAff::LireHeure(QString::fromUtf8(c.Texte)).has_value(), c.Heure) << c.Texte;
    EXPECT_EQ(TAff::LireDateHeure(QString::fromUtf8(c.Texte)).has_value(), c.DateHeure) << c.Texte;
  }
  TAff a;
  // The unreadable third entry is dropped and the other two are kept. They come out oldest first,
  // whatever their place in the string: 09:00:05 was written second but becomes row 0.
  a.ChargerChaineEtat(EtatSurveillance(QString(), QStringLiteral("18/12/2026 10:15:00;18/12/2026 09:00:05;bad;")));
  ASSERT_EQ(a.NombreSaturations(), 2);
  EXPECT_EQ(TAff::TexteHeure(a.Saturation(0)), "09:00:05");
  EXPECT_EQ(TAff::TexteDate(a.Saturation(1)), "18/12/2026");
  EXPECT_EQ(TAff::TexteHeure(a.Saturation(1)), "10:15:00");
}

TEST(AffichageSurveillanceSecurite, LesClesDeTriEtLeRegroupementParAdresse) {
  TAff a;
  a.Charger({PosteSurveille(9, QStringLiteral("PC9"), 10), PosteSurveille(5, QStringLiteral("PC2"), 11, false, 3),
             PosteSurveille(5, QString(), 12, true, 1), PosteSurveille(5, QStringLiteral("PC1"), 13)},
            {});
  EXPECT_EQ(a.CleTri(), TAff::CleHeure);
  EXPECT_EQ(TextesAdresses(a), QStringList({"N:10.0.0.9 - PC9", "N:10.0.0.5 - PC2", "N:10.0.0.5", "N:10.0.0.5 - PC1"}));
  a.SetCleTri(TAff::CleAdresse);
  EXPECT_EQ(TextesAdresses(a),
            QStringList({"G:10.0.0.5", "I:   PC1 (10.0.0.5)", "I:   PC2 (10.0.0.5)", "N:10.0.0.9 - PC9"}));
  // Blacklisted records come first under this key; the only one is the record without a machine.
  // The plain style also shows that grouping ends when the address key is left.
  a.SetCleTri(TAff::CleEtat);
  EXPECT_EQ(TextesAdresses(a).first(), "N:10.0.0.5");
  // The highest count comes first: 3 suspensions for PC2, then 1 for the record without a machine.
  a.SetCleTri(TAff::CleSuspensions);
  EXPECT_EQ(TextesAdresses(a).mid(0, 2), QStringList({"N:10.0.0.5 - PC2", "N:10.0.0.5"}));
  // 7 is not a sort key, so the setter falls back to the time instead of keeping the suspensions
  // key set just before.
  a.SetCleTri(7);
  EXPECT_EQ(a.CleTri(), TAff::CleHeure);
  // The four columns of the addresses list map to keys 1 to 4. A name from elsewhere, such as the
  // saturation date column, gives 0.
  const std::pair<const char*, int> colonnes[] = {{"ColPosteconnecteHeure", 1}, {"ColPosteconnecteIP", 2},
                                                  {"ColPosteconnecteEtat", 3},  {"ColPosteconnecteNbSusp", 4},
                                                  {"ColSaturationDate", 0},     {"", 0}};
  for (const auto& [nom, cle] : colonnes) EXPECT_EQ(TAff::CleTriColonne(QString::fromLatin1(nom)), cle) << nom;
}

TEST(AffichageSurveillanceSecurite, LesRappelsDeNiveau) {
  const std::tuple<int, const char*, const char*> cas[] = {
      {1, "Rappel du niveau de sécurité : Désactivé", "Dernières connexions (60 dernières minutes)"},
      {2, "Rappel du niveau de sécurité : Faible (seuil de 200 connexions/seconde)",
       "Dernières connexions (30 dernières minutes)"},
      {3, "Rappel du niveau de sécurité : Moyen (seuil de 100 connexions/seconde)",
       "Dernières connexions (30 dernières minutes)"},
      {4, "Rappel du niveau de sécurité : Elevé (seuil de 50 connexions/seconde)",
       "Dernières connexions (10 dernières minutes)"},
  };
  for (const auto& [niveau, rappel, titre] : cas) {
    const auto r = TAff::RappelNiveau(niveau);
    // The result is optional, so the test must stop here before r is dereferenced below.
    ASSERT_TRUE(r) << niveau;
    EXPECT_EQ(r->Rappel, QString::fromUtf8(rappel));
    EXPECT_EQ(r->Titre, QString::fromUtf8(titre));
  }
  // Levels run from 1 to 4; the values just outside give no reminder at all.
  EXPECT_FALSE(TAff::RappelNiveau(0));
  EXPECT_FALSE(TAff::RappelNiveau(5));
}

// The panel over parameters of its own (level 2), no blacklist attached.
class PanneauSurveillance : public testing::Test {
 protected:
  void SetUp() override {
    FParametres = IPtr<TParametreSecuriteClientServeur>(Creer<TParametreSecuriteClientServeur>(nullptr, true));
    // The level has to be set before the panel is built, because the panel reads it at
    // construction.
    FParametres->SetNiveauSecurite(2);
    Panneau = std::make_unique<TFichePanneauControleSecuriteClientServeur>(nullptr, FParametres.get());
    Panneau->resize(600, 520);
  }
  // The header row is counted too: an empty list gives 1, and one record gives 2.
  int Lignes(TBRSkinListe* l) const { return l->Liste()->Modele().RowCount(); }
  // The colour at a point of a cell of the addresses list, painted.
  QColor Couleur(const QImage& image, const QString& colonne, int row, int dx) const {
    TTesselStringList* l = Panneau->ListeIPPosteConnecte()->Liste();
    // The name leads to the column number, then to its display rank. That rank starts at 1 while
    // CellRect counts from 0, hence the subtraction.
    const int col = l->Colonnes().GetRangAfficheColParNum(l->Colonnes().GetNumColParNom(colonne)) - 1;
    const QRect r = l->CellRect(col, row);
    return image.pixelColor(r.left() + dx, r.center().y());
  }
  // Declared before the panel, which receives only a raw pointer to it: members are destroyed in
  // reverse order, so the panel goes first.
  IPtr<TParametreSecuriteClientServeur> FParametres;
  std::unique_ptr<TFichePanneauControleSecuriteClientServeur> Panneau;
};

TEST_F(PanneauSurveillance, LeRappelSuitLeNiveauLuALaCreation) {
  EXPECT_EQ(Panneau->LabelRappelNiveauSecurite()->text(),
            "Rappel du niveau de sécurité : Faible (seuil de 200 connexions/seconde)");
  EXPECT_EQ(Panneau->LabelDerniereConnexion()->Caption(), "Dernières connexions (30 dernières minutes)");
  // A later level change shows only in a new panel.
  FParametres->SetNiveauSecurite(4);
  Panneau->Actualiser();
  EXPECT_TRUE(Panneau->LabelRappelNiveauSecurite()->text().contains("(seuil de 200 "));
  TFichePanneauControleSecuriteClientServeur autre(nullptr, FParametres.get());
  EXPECT_EQ(autre.LabelRappelNiveauSecurite()->text(),
            "Rappel du niveau de sécurité : Elevé (seuil de 50 connexions/seconde)");
  FParametres->SetNiveauSecurite(3);
  TFichePanneauControleSecuriteClientServeur moyen(nullptr, FParametres.get());
  EXPECT_TRUE(moyen.LabelRappelNiveauSecurite()->text().contains("(seuil de 100 connexions/seconde)"));
}

TEST_F(PanneauSurveillance, LaLignePeinteEtLaChaineVideVideLesDeuxListes) {
  Panneau->ChargerChaineEtat(EtatSurveillance(QStringLiteral("En Black-Liste;10.0.0.5;PC1;10:15:00;2;40;"),
                                              QStringLiteral("18/12/2026 10:15:00;")));
  EXPECT_EQ(Lignes(Panneau->ListeIPPosteConnecte()), 2);
  EXPECT_EQ(Lignes(Panneau->ListeSaturation()), 2);
  // grab() renders the widget without needing it on screen. The image is a snapshot, so a new one
  // must be taken after each reload.
  const QImage image = Panneau->ListeIPPosteConnecte()->Liste()->grab().toImage();
  // The state cell red with its "S"; the count drawn in red.
  EXPECT_EQ(Couleur(image, TAff::ColonneEtat, 1, 3), QColor(Qt::red));
  TTesselStringList* l = Panneau->ListeIPPosteConnecte()->Liste();
  // Column 3 is given by position, not looked up by name as in Couleur, so moving the columns
  // would make this test look at another cell. Row 1 is the first record, below the header.
  const QRect nb = l->CellRect(3, 1);
  int rouges = 0;
  for (int x = nb.left(); x <= nb.right(); ++x)
    for (int y = nb.top(); y <= nb.bottom(); ++y) {
      const QColor c = image.pixelColor(x, y);
      // Smoothed text is rarely pure red, so near reds count as well: (200, 60, 60) passes, while
      // a pale edge such as (255, 128, 128) does not.
      if (c.red() > 180 && c.green() < 90 && c.blue() < 90) ++rouges;
    }
  EXPECT_GT(rouges, 3);
  // Not blacklisted: a white state cell.
  Panneau->ChargerChaineEtat(EtatSurveillance(QStringLiteral("No Black-Liste;10.0.0.5;PC1;10:15:00;0;40;")));
  EXPECT_EQ(Couleur(Panneau->ListeIPPosteConnecte()->Liste()->grab().toImage(), TAff::ColonneEtat, 1, 3),
            QColor(Qt::white));

  // An empty status string clears the previous rows instead of leaving them on show; only the
  // header rows remain.
  Panneau->ChargerChaineEtat(QString());
  EXPECT_EQ(Lignes(Panneau->ListeIPPosteConnecte()), 1);
  EXPECT_EQ(Lignes(Panneau->ListeSaturation()), 1);
}

TEST_F(PanneauSurveillance, UnTriInconnuRevientALHeureEtYRemetLeCurseur) {
  TBRSkinListe* liste = Panneau->ListeIPPosteConnecte();
  Panneau->Affichage().Charger({PosteSurveille(9, QStringLiteral("PC9"), 10), PosteSurveille(5, QString(), 12)}, {});
  EXPECT_EQ(liste->GetNomColParNumTri(1), TAff::ColonneHeure);
  liste->SetNomColParNumTri(1, TAff::ColonneIP);
  EXPECT_EQ(Panneau->Affichage().CleTri(), TAff::CleAdresse);
  EXPECT_EQ(Panneau->Affichage().TexteAdresse(0).Texte, "10.0.0.5");
  // The cursor on a column of another name: the time order, the cursor back on the time column.
  TColonnesListe& colonnes = liste->Colonnes();
  // Renaming the state column gives the cursor a column that exists in the list but whose name
  // matches no sort key.
  colonnes.SetNomColParNum(colonnes.GetNumColParNom(TAff::ColonneEtat), QStringLiteral("ColInconnue"));
  // The cursor's own sort event rebuilds the lists.
  liste->SetNomColParNumTri(1, QStringLiteral("ColInconnue"));
  EXPECT_EQ(Panneau->Affichage().CleTri(), TAff::CleHeure);
  EXPECT_EQ(liste->GetNomColParNumTri(1), TAff::ColonneHeure);
  // Back in time order, PC9 at 10:10 precedes the other record at 10:12, which shows that the rows
  // were sorted again and not just the cursor moved.
  EXPECT_EQ(Panneau->Affichage().TexteAdresse(0).Texte, "10.0.0.9 - PC9");
}

}  // namespace
