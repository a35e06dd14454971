/*
 * Lets a test run a whole report and then judge it from two sides: what the printable was asked to
 * do, kept in its traces, and what a page holds, found by replaying its metafile on a device that
 * keeps only text. Hooks and counters are public fields; a test sets the hooks it needs before
 * generating and reads the traces afterwards, while an unset hook leaves a plain default.
 */
#pragma once
// Test vocabulary of the report engine: a printable that prints blocks of
// given heights and records where each one went, a progression that
// records and can be interrupted, and a device that records the texts a
// page draws.

#include <QPaintEngine>
#include <QPaintDevice>
#include <functional>
#include <optional>
#include <vector>

#include "foundation/noyau/ObjetInterfacable.h"
#include "printing/etats/CibleMemoire.h"
#include "printing/tests/OutilsImpression.h"

namespace test_impression {

struct TTexteDessine {
  QString Texte;
  QPointF Position;
};

struct TTextesPage {
  std::vector<TTexteDessine> Textes;
  // Compares whole strings, so a header counts only when the test gives its complete text.
  int NombreDe(const QString& texte) const {
    int n = 0;
    for (const TTexteDessine& t : Textes) n += t.Texte == texte;
    return n;
  }
};

// The texts drawn, with their baseline origin, when a page is replayed on it.
class TPeripheriqueTextes : public QPaintDevice {
 public:
  // The engine only stores the pointer it receives here, so passing `this` before the device is
  // fully built does no harm.
  explicit TPeripheriqueTextes(QSize taille, int ppp = 600) : FTaille(taille), FPpp(ppp), FMoteur(this) {}
  QPaintEngine* paintEngine() const override { return const_cast<TMoteur*>(&FMoteur); }
  std::vector<TTexteDessine> Textes;

 protected:
  int metric(PaintDeviceMetric m) const override {
    return MetriqueEssai(m, FTaille, FPpp, devicePixelRatioFScale());
  }

 private:
  class TMoteur : public QPaintEngine {
   public:
    explicit TMoteur(TPeripheriqueTextes* p) : QPaintEngine(AllFeatures), FP(p) {}
    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState&) override {}
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
    void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
    void drawPath(const QPainterPath&) override {}
    // The origin goes through the painter's transform, so positions are in device pixels of the
    // page. Each text item makes one entry, and a string that Qt splits into several items would
    // not be found whole.
    void drawTextItem(const QPointF& p, const QTextItem& item) override {
      FP->Textes.push_back({item.text(), painter()->transform().map(p)});
    }
    Type type() const override { return User; }

   private:
    TPeripheriqueTextes* FP;
  };
  QSize FTaille;
  int FPpp;
  TMoteur FMoteur;
};

// The texts of page `numero` of the report.
inline TTextesPage TextesDePage(const TRapport& rapport, int numero) {
  const TMetafile* page = rapport.GetPageApercu(numero);
  // A page number without a metafile gives an empty list, so a count of 0 can also mean that the
  // page does not exist.
  TPeripheriqueTextes p(page ? page->TaillePixels() : QSize(1, 1));
  if (page) {
    // The inner block ends the painter before the device's list is moved out.
    QPainter painter(&p);
    DessinerMetafile(painter, 0, 0, *page);
  }
  return TTextesPage{std::move(p.Textes)};
}

class TProgressionEnregistreuse : public TImplemente<TObjetInterfacable, IProgression> {
 public:
  TProgressionEnregistreuse() : TImplemente(true) {}
  bool EstInterrompu() override { return Interrompu; }
  void SetTexte(const QString& t) override { Texte = t; }
  void SetTexteInfoProgression(const QString& t) override { TexteInfo = t; }
  void SetValeur(uint32_t v) override { Valeur = v; }
  void SetValeurMin(uint32_t v) override { Min = v; }
  void SetValeurMax(uint32_t v) override { Max = v; }
  // Adds the step to the value but counts the call once, whatever the size of the step.
  void Avancer(uint32_t pas) override {
    Valeur += pas;
    ++Avancees;
  }
  void SetOptions(uint8_t o) override { OptionsFenetre = o; }
  uint8_t GetOptions() override { return OptionsFenetre; }
  void Afficher() override { Visible = true; }
  void Masquer() override { Visible = false; }

  bool Interrompu = false;
  QString Texte;
  QString TexteInfo;
  uint32_t Valeur = 0;
  // Min and Max start at 99 so that a test can tell a later write of 0 from no write at all.
  uint32_t Min = 99;
  uint32_t Max = 99;
  int Avancees = 0;
  uint8_t OptionsFenetre = 0;
  bool Visible = false;
};

// Prints one block per height, as wide as `Largeur` (the whole area when 0),
// black over the height it uses. Every hook can be replaced by a test.
class TImprimableBlocs : public TImprimable {
 public:
  // Element is the index into Hauteurs, or -1 for a block of cross-references. Page is the
  // report's last page number at that moment.
  struct TTrace {
    int Element;
    int Page;
    TRect Rect;
    bool NouvellePage;
  };

  TImprimableBlocs(TRapport* rapport, std::vector<int> hauteurs)
      : TImprimable(rapport), FRapportEssai(rapport), Hauteurs(std::move(hauteurs)) {
    // With gutters of 0 the blocks touch, so expected rectangles are plain sums of heights and
    // widths.
    SetOptions(std::make_unique<TOptionsImprimable>());
    Options().FGouttieresBlocs = TGouttieres(0, 0);
  }
  ~TImprimableBlocs() override {
    if (Detruits) ++*Detruits;
  }

  bool Imprimer(TBlocImpression& bloc, bool nouvellePage) override {
    // The hook runs before the trace is written: an element whose hook throws leaves no trace, and
    // tests count on that.
    if (AvantImpression) AvantImpression(Element, bloc);
    Traces.push_back({Element, FRapportEssai->NumeroDernierePage(), bloc.Rect(), nouvellePage});
    bloc.PeindreRect(bloc.Rect(), 0);
    bloc.AvancerLigneRef(1, true);
    RenvoisEnAttente = RenvoisApresChaqueElement;
    return true;
  }
  bool AvecRenvois() override { return RenvoisEnAttente; }
  void ImprimerRenvois(TBlocImpression& bloc, bool) override {
    Traces.push_back({-1, FRapportEssai->NumeroDernierePage(), bloc.Rect(), false});
    // Cleared here, otherwise AvecRenvois would go on announcing cross-references already printed.
    RenvoisEnAttente = false;
  }
  void DefinirBloc(bool nouvellePage, bool renvois, TypeOptionsBloc& options, QSize& taille) override {
    TImprimable::DefinirBloc(nouvellePage, renvois, options, taille);
    // The options set by the base class are dropped in favour of the hook's or of an empty set.
    // The size is replaced only while Element has a height; past the end the base class's size
    // stays.
    options = OptionsBloc ? OptionsBloc(Element) : TypeOptionsBloc{};
    if (Element < int(Hauteurs.size()))
      taille = QSize(Largeur > 0 ? Largeur : taille.width(), Hauteurs[std::size_t(Element)]);
    ++DefinitionsDeBloc;
  }
  void Initialiser() override {
    TImprimable::Initialiser();
    // Starting again at 0 makes the same heights print for each source, unless the hook supplies
    // others for the source just taken up.
    Element = 0;
    if (ElementsPourSource) Hauteurs = ElementsPourSource(SourceImprimable());
  }
  void Terminer() override {
    ++Terminaisons;
    TImprimable::Terminer();
  }
  void Avancer() override { ++Element; }
  bool EstEpuise() override { return Element >= int(Hauteurs.size()); }
  void NouveauDocument(uint32_t numeroPage, QString& nom) override {
    nom = NomDocument ? NomDocument(numeroPage) : QString();
  }
  TPrinterOrientation GetOrientationCourante() override {
    return Orientation ? *Orientation : TImprimable::GetOrientationCourante();
  }

  TRapport* FRapportEssai;
  std::vector<int> Hauteurs;
  int Largeur = 0;
  // Each element leaves cross-references waiting.
  bool RenvoisApresChaqueElement = false;
  bool RenvoisEnAttente = false;
  int Element = 0;
  int DefinitionsDeBloc = 0;
  int Terminaisons = 0;
  // Points at a counter of the test, which must outlive the printable.
  int* Detruits = nullptr;
  std::optional<TPrinterOrientation> Orientation;
  std::vector<TTrace> Traces;
  std::function<TypeOptionsBloc(int)> OptionsBloc;
  std::function<void(int, TBlocImpression&)> AvantImpression;
  std::function<std::vector<int>(TSourceImprimable*)> ElementsPourSource;
  std::function<QString(uint32_t)> NomDocument;
};

}  // namespace test_impression
