#pragma once
// Printables and sources. A printable (TImprimable) is one piece of a
// report that draws its own elements one block at a time; a source
// (TSourceImprimable) is one set of data for which every printable of the
// report is laid out again. The report engine (printing/etats/Rapport.h)
// calls the virtual operations below in the order its header tells.
//
// Ownership: a printable adds itself to its report when created and
// removes itself when destroyed; a report still holding printables when it
// goes destroys them. A derived printable that keeps elements empties them
// in its own destructor (the base's call of Vider reaches only the base).

#include <QPoint>
#include <QSize>
#include <QString>
#include <cstdint>
#include <memory>

#include "printing/blocs/ImpressionBloc.h"
#include "printing/options/ImpressionOptions.h"

class TImprimable;

enum class TypeOptionBloc : uint8_t {
  impBlocNouvellePage = 0,
  impBlocAGauche = 1,
  impBlocTailleFixe = 2,
  impBlocHauteurMinimale = 3,
  impBlocIgnorer = 6
};

// A set of block options, one byte: bit n for the option of value n.
struct TypeOptionsBloc {
  uint8_t Bits = 0;
  TypeOptionsBloc() = default;
  TypeOptionsBloc(std::initializer_list<TypeOptionBloc> options) {
    for (auto o : options) Bits |= uint8_t(1u << unsigned(o));
  }
  bool Contient(TypeOptionBloc o) const { return Bits & (1u << unsigned(o)); }
  friend bool operator==(const TypeOptionsBloc&, const TypeOptionsBloc&) = default;
};
static_assert(sizeof(TypeOptionsBloc) == 1);

// What a printable asks of the report it belongs to.
class TRapportBase {
 public:
  virtual void AjouterImprimable(TImprimable* imprimable) = 0;
  virtual void RetirerImprimable(TImprimable* imprimable) = 0;
  // The page area cut into nbX x nbY blocks with the gutters between them.
  virtual QSize DecoupageRegulierDeLaPage(int nbX, int nbY, const TGouttieres& gouttieres) const = 0;
  virtual void InitProgression(uint32_t maximum) = 0;
  virtual bool EstFormatA4() const = 0;
  // The orientation of the options when the layout started.
  virtual TPrinterOrientation OrientationDeDepart() const = 0;
  virtual TReservationRectsNumeroPage& ReservationRectsNumeroPage() = 0;

 protected:
  ~TRapportBase() = default;
};

class TSourceImprimable {
 public:
  virtual ~TSourceImprimable() = default;
  // The first printable laid out for this source starts on a new page.
  bool SautPageForcer = true;
};

class TImprimable {
 public:
  explicit TImprimable(TRapportBase* rapport);
  virtual ~TImprimable();
  TImprimable(const TImprimable&) = delete;
  TImprimable& operator=(const TImprimable&) = delete;

  TRapportBase* Rapport() const { return FRapport; }
  // The report forgets a printable it destroys or that goes before it.
  void DetacherDuRapport() { FRapport = nullptr; }

  // EExceptionImpression when the printable created none.
  TOptionsImprimable& Options() const;
  void SetOptions(std::unique_ptr<TOptionsImprimable> options);
  TSourceImprimable* SourceImprimable() const { return FSourceImprimable; }
  void SetSourceImprimable(TSourceImprimable* source) { FSourceImprimable = source; }
  bool GetEstFormatA4() const;

  // Draws the next element; true when something was drawn.
  virtual bool Imprimer(TBlocImpression& bloc, bool nouvellePage) = 0;
  // With the options exactly {impBlocHauteurMinimale}: the pixels the next element needs.
  virtual int HauteurMinimale(TBlocImpression& bloc);
  virtual void ImprimerRenvois(TBlocImpression& bloc, bool cumules);
  // {impBlocTailleFixe} and the whole free page area cut once with the block gutters.
  virtual void DefinirBloc(bool nouvellePage, bool renvois, TypeOptionsBloc& options, QSize& taille);
  // Once per source before the first block: the progression at 0, then Vider.
  virtual void Initialiser();
  virtual void Vider();
  // Once per source after the last block, also when an exception leaves the layout.
  virtual void Terminer();
  virtual void Avancer() = 0;
  virtual bool EstEpuise();
  virtual bool AvecRenvois();
  virtual bool RenvoisAImprimer();
  virtual void DecorerPage(TBlocImpression& bloc, QPoint& origine, QSize& taille);
  // The sub-tree "OptionsImprimable", which must exist.
  virtual void LireOptions(const TProprietes& proprietes);
  virtual void EcrireOptions(TProprietes& proprietes) const;
  // The document a finished page belongs to; empty in the base.
  virtual void NouveauDocument(uint32_t numeroPage, QString& nomDocument);
  virtual QString CleTriDocument(uint32_t numeroPage);
  virtual TPrinterOrientation GetOrientationCourante();

  // Not exhausted, or cross-references waiting and not delegated.
  bool ResteAImprimer();

  // Text routines inside the text margins, on the block's canvas.
  TRect RectReduitDesMarges(const TRect& rect, bool reductionHorizontale, bool reductionVerticale) const;
  void ReduireDesMarges(TRect& rect) const { rect = RectReduitDesMarges(rect, true, true); }
  static void ReduireRect(TRect& rect, double tauxReduction);
  int CalculerTaillePoliceAvecMarges(TCanvas& canvas, const TRect& rect, const QString& texte) const;
  // A minimum size of 0 is the printable's font's minimum in pixels.
  void EcrireTexteAjusteAvecMarges(TCanvas& canvas, const TRect& rect, const QString& texte, int tailleMin,
                                   int alignHoriz, int alignVert, bool couperSiDepasse,
                                   const QString& texteCoupure) const;
  void EcrireTexteVerticalAjusteAvecMarges(TCanvas& canvas, const TRect& rect, const QString& texte, int tailleMin,
                                           int alignHoriz, int alignVert, bool couperSiDepasse,
                                           const QString& texteCoupure) const;
  void EcrireTexteAvecMarges(TCanvas& canvas, const TRect& rect, const QString& texte, int alignHoriz,
                             int alignVert, bool couperSiDepasse, const QString& texteCoupure) const;
  // The printable's font at its desired size, no style, black.
  void AffecterPoliceParDefaut(TBlocImpression& bloc) const;

 private:
  TRapportBase* FRapport;
  std::unique_ptr<TOptionsImprimable> FOptions;
  TSourceImprimable* FSourceImprimable = nullptr;
};

// Debug tracing of zones; every routine leaves the canvas's font and pen as they were.
class TTraceDebug {
 public:
  TTraceDebug() = delete;
  static void TraceZone(TCanvas& canvas, const TRect& rect, const QString& texte, TColor couleur);
  static void TraceTexte(TCanvas& canvas, const TRect& rect, const QString& texte, TColor couleur);
  // The text, when any, in a band as high as the text just below or above the line.
  static void TraceTrait(TCanvas& canvas, int x1, int y1, int x2, int y2, const QString& texte, TColor couleur,
                         bool texteDessous);
};

void TracerCadrePointille(TCanvas& canvas, int x1, int y1, int x2, int y2, TColor couleur);
