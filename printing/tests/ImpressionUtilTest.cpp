/*
 * Checks how print exceptions are sorted into handled and unhandled, how they are thrown again,
 * and how a font is restored. Each exception goes through TExceptionImpression::Traiter while a
 * recording handler stands in for the message boxes, so both the returned verdict and the boxes
 * shown can be compared. The font test relies on scope: the saved font comes back when the guard
 * is destroyed.
 */
#include <functional>
#include <memory>

#include "printing/tests/OutilsImpression.h"
#include "printing/utilitaires/ImpressionUtil.h"

using namespace test_impression;

namespace {

struct TCasTraiter {
  const char* Nom;
  // Returns the exception through its base class, so Traiter has to recognise the real class at
  // run time.
  std::function<std::unique_ptr<Exception>()> Creer;
  bool Traitee;
  const char* Boite;  // null: nothing shown
};

TEST(ExceptionImpression, TraiterSelonLaClasse) {
  // Being a print exception is not enough to be handled: the plain EExceptionImpression is refused
  // just like the unrelated conversion error. Interruption and error are handled silently.
  const TCasTraiter cas[] = {
      {"interruption", [] { return std::make_unique<EExceptionImpressionInterruption>("arrêt"); }, true, nullptr},
      {"erreur", [] { return std::make_unique<EExceptionImpressionErreur>("déjà dit"); }, true, nullptr},
      {"aucune donnée", [] { return std::make_unique<EExceptionImpressionAucuneDonnee>(); }, true,
       "Aucune donnée à imprimer !"},
      {"annoncée", [] { return std::make_unique<EExceptionImpressionAnnoncee>("Papier absent"); }, true,
       "Papier absent"},
      {"impression simple", [] { return std::make_unique<EExceptionImpression>("interne"); }, false, nullptr},
      {"autre", [] { return std::make_unique<EConvertError>("autre"); }, false, nullptr},
  };
  for (const auto& c : cas) {
    // Created anew for each case so that the count starts at zero. Its destructor also unregisters
    // the handler.
    TBoitesEnregistrees enregistrees;
    const auto e = c.Creer();
    EXPECT_EQ(TExceptionImpression::Traiter(*e), c.Traitee) << c.Nom;
    if (!c.Boite) {
      EXPECT_TRUE(enregistrees.Boites.isEmpty()) << c.Nom;
      continue;
    }
    // An assertion that stops the test, because the next line reads the first box and there must
    // be one.
    ASSERT_EQ(enregistrees.Boites.size(), 1) << c.Nom;
    const auto& b = enregistrees.Boites[0];
    EXPECT_EQ(b.Texte, QString::fromUtf8(c.Boite)) << c.Nom;
    EXPECT_TRUE(b.Titre.isEmpty()) << c.Nom;
    EXPECT_TRUE(b.Afficher) << c.Nom;
    EXPECT_EQ(b.Genre, GenreMessage::Information) << c.Nom;
    EXPECT_EQ(b.Boutons, BoutonsMessage::Fermer) << c.Nom;
  }
}

TEST(ExceptionImpression, ClassesEtRelance) {
  const EExceptionImpressionAucuneDonnee aucune;
  EXPECT_STREQ(aucune.ClassName(), "EExceptionImpressionAucuneDonnee");
  // EXPECT_THROW also accepts classes derived from the one named, so a caller that catches
  // announced exceptions gets this one too.
  EXPECT_THROW(aucune.Relancer(), EExceptionImpressionAnnoncee);
  const EAbortImpressionSource source("source");
  EXPECT_THROW(source.Relancer(), EAbort);
}

TEST(FontSauvegarde, RendLaPoliceTelleQuelle) {
  TFont police;
  police.Name = "Liberation Serif";
  police.SetSize(10);
  police.Style.Bits = TFontStyles::fsItalic;
  police.Color = 0x0000FF;
  // A separate copy for comparison, since the guard works on the original through its pointer.
  const TFont avant = police;
  {
    TFontSauvegarde garde(&police);
    police.Name = "Liberation Mono";
    police.SetSize(24);
    police.Style.Bits = TFontStyles::fsBold | TFontStyles::fsUnderline;
    police.Color = 0xFF0000;
  }
  EXPECT_EQ(police.Name, avant.Name);
  EXPECT_EQ(police.Size(), 10);
  EXPECT_EQ(police.Style, avant.Style);
  EXPECT_EQ(police.Color, 0x0000FF);
  TFontSauvegarde sansPolice(nullptr);  // nothing to give back
}

}  // namespace
