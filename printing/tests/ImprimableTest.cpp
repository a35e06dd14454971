/*
 * Checks the decisions and geometry of TImprimable without a report. A small subclass lets each
 * test set whether the content is exhausted and whether references are waiting, then the real base
 * class methods are called on it. The drawing tests paint on a white picture and look for pixels
 * that changed, using a global converter at the same resolution as the picture.
 */
#include <QPainter>

#include "printing/imprimables/Imprimable.h"
#include "printing/tests/OutilsImpression.h"
#include "printing/utilitaires/ImpressionUtil.h"

using namespace test_impression;

namespace {

// A printable with no report whose state the test sets.
class TImprimableEtat : public TImprimable {
 public:
  // Options are given at once because Options() throws when there are none, as the last test
  // shows.
  TImprimableEtat() : TImprimable(nullptr) { SetOptions(std::make_unique<TOptionsImprimable>()); }
  bool Imprimer(TBlocImpression&, bool) override { return false; }
  void Avancer() override {}
  bool EstEpuise() override { return Epuise; }
  bool AvecRenvois() override { return Renvois; }
  bool Epuise = false;
  bool Renvois = true;
};

using G = TypeGestionRenvoisImp;

TEST(RenvoisAImprimer, ToutesLesGestionsEpuiseOuNonDelegueOuNon) {
  // Four modes with two states each for exhausted and delegated make 16 cases, each run with and
  // without waiting references.
  for (G gestion : {G::impRenvoisAucun, G::impRenvoisSousBloc, G::impRenvoisApresPage, G::impRenvoisCumulesALaFin}) {
    for (bool epuise : {false, true}) {
      for (bool delegue : {false, true}) {
        TImprimableEtat imprimable;
        imprimable.Options().FGestionRenvois = gestion;
        imprimable.Options().FRenvoisSontDelegues = delegue;
        imprimable.Epuise = epuise;
        bool attendu = false;
        // Delegated references are never printed here. Otherwise the block and page modes print
        // them right away, the cumulative mode waits until the content is exhausted, and
        // impRenvoisAucun prints none.
        if (!delegue) {
          attendu = gestion == G::impRenvoisSousBloc || gestion == G::impRenvoisApresPage ||
                    (gestion == G::impRenvoisCumulesALaFin && epuise);
        }
        const auto cas = testing::Message() << int(gestion) << " epuise " << epuise << " delegue " << delegue;
        EXPECT_EQ(imprimable.RenvoisAImprimer(), attendu) << cas;
        // Waiting and not delegated, they keep the printable going.
        EXPECT_EQ(imprimable.ResteAImprimer(), !epuise || !delegue) << cas;
        // With nothing waiting, only the content itself decides whether printing goes on.
        imprimable.Renvois = false;
        EXPECT_FALSE(imprimable.RenvoisAImprimer()) << cas;
        EXPECT_EQ(imprimable.ResteAImprimer(), !epuise) << cas;
      }
    }
  }
}

TEST(OptionsBloc, UnOctetAuxBitsFixes) {
  // Each option is its own bit, so a set is the sum of its options: 0x02 and 0x40 give 0x42 below.
  EXPECT_EQ(sizeof(TypeOptionsBloc), 1u);
  EXPECT_EQ(TypeOptionsBloc{TypeOptionBloc::impBlocNouvellePage}.Bits, 0x01);
  EXPECT_EQ(TypeOptionsBloc{TypeOptionBloc::impBlocAGauche}.Bits, 0x02);
  EXPECT_EQ(TypeOptionsBloc{TypeOptionBloc::impBlocTailleFixe}.Bits, 0x04);
  EXPECT_EQ(TypeOptionsBloc{TypeOptionBloc::impBlocHauteurMinimale}.Bits, 0x08);
  EXPECT_EQ(TypeOptionsBloc{TypeOptionBloc::impBlocIgnorer}.Bits, 0x40);
  const TypeOptionsBloc deux{TypeOptionBloc::impBlocAGauche, TypeOptionBloc::impBlocIgnorer};
  EXPECT_EQ(deux.Bits, 0x42);
  EXPECT_TRUE(deux.Contient(TypeOptionBloc::impBlocIgnorer));
  EXPECT_FALSE(deux.Contient(TypeOptionBloc::impBlocTailleFixe));
}

class TTexteAvecMarges : public testing::Test {
 protected:
  TTexteAvecMarges() : FImage(ImageEssai(800, 400, 600)) {
    DefinirConvertisseurUnitesImp(std::make_unique<TConvertisseurUnitesImp>(QSize(600, 600), QSize(96, 96)));
    // 0.04 cm = 9 pixels each side, 0.05 cm = 12 above and below.
  }
  ~TTexteAvecMarges() override { DefinirConvertisseurUnitesImp(nullptr); }
  bool Blanche() const { return ImageBlanche(FImage); }
  QImage FImage;
  TImprimableEtat FImprimable;
};

TEST_F(TTexteAvecMarges, LesMargesReduisentLeRectangleSansLeRetourner) {
  // Left 100 + 9 = 109 and right 300 - 9 = 291; top 100 + 12 = 112 and bottom 200 - 12 = 188. With
  // the last flag false, top and bottom are left alone.
  EXPECT_EQ(FImprimable.RectReduitDesMarges(TRect{100, 100, 300, 200}, true, true), (TRect{109, 112, 291, 188}));
  EXPECT_EQ(FImprimable.RectReduitDesMarges(TRect{100, 100, 300, 200}, true, false), (TRect{109, 100, 291, 200}));
  // The rectangle is 10 wide but the margins take 18. The right edge would land at 101, left of
  // 109, so it is held at 109 and the width becomes zero instead of negative. The height behaves
  // the same way.
  EXPECT_EQ(FImprimable.RectReduitDesMarges(TRect{100, 100, 110, 110}, true, true), (TRect{109, 112, 109, 112}));
}

TEST_F(TTexteAvecMarges, UnRectanglePlusEtroitQueSesMargesNeRecoitRien) {
  {
    QPainter painter(&FImage);
    TCanvas canvas(painter);
    // From 10 to 27 is 17 pixels, one less than the two side margins of 9. The vertical text below
    // gets a height of 20, less than the 24 its margins need.
    FImprimable.EcrireTexteAvecMarges(canvas, TRect{10, 10, 27, 390}, "Texte", 0, 0, false, "");
    FImprimable.EcrireTexteAjusteAvecMarges(canvas, TRect{10, 10, 27, 390}, "Texte", 0, 0, 0, false, "");
    FImprimable.EcrireTexteVerticalAjusteAvecMarges(canvas, TRect{10, 10, 700, 30}, "Texte", 0, 0, 0, false, "");
  }
  EXPECT_TRUE(Blanche());
  {
    // The same text in a large enough rectangle must leave marks, which proves that the blank
    // picture above was not due to text that never draws. Each painter is destroyed before the
    // picture is examined.
    QPainter painter(&FImage);
    TCanvas canvas(painter);
    FImprimable.EcrireTexteAvecMarges(canvas, TRect{10, 10, 700, 390}, "Texte", 0, 0, false, "");
  }
  EXPECT_FALSE(Blanche());
}

TEST(ReduireRect, TauxUnInchangeTauxZeroAuCentre) {
  TRect r{100, 200, 300, 400};
  // The rectangle shrinks around its centre, here (200, 300), and a rate of 0 leaves just that
  // point. At 0.5 a width of 200 becomes 100, from 50 to 150.
  TImprimable::ReduireRect(r, 1);
  EXPECT_EQ(r, (TRect{100, 200, 300, 400}));
  TImprimable::ReduireRect(r, 0);
  EXPECT_EQ(r, (TRect{200, 300, 200, 300}));
  TRect moitie{0, 0, 200, 100};
  TImprimable::ReduireRect(moitie, 0.5);
  EXPECT_EQ(moitie, (TRect{50, 25, 150, 75}));
}

TEST(Imprimable, SansOptionsUneErreurClaire) {
  class TSansOptions : public TImprimable {
   public:
    // Unlike TImprimableEtat, this one never calls SetOptions, so asking for the options must
    // throw.
    TSansOptions() : TImprimable(nullptr) {}
    bool Imprimer(TBlocImpression&, bool) override { return false; }
    void Avancer() override {}
  } imprimable;
  EXPECT_THROW(imprimable.Options(), EExceptionImpression);
}

}  // namespace
