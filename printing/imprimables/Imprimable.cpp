/*
 * Gives a printable its default behaviour, plus the text and debug drawing helpers. The defaults
 * describe a printable with nothing to print: exhausted from the start and without
 * cross-references. Layout questions go to the report, with a fixed answer when there is none.
 * Options are not created here, so SetOptions must come before whatever reads margins, fonts or
 * cross-reference settings. The EcrireTexte helpers share one path: shrink the rectangle by the
 * text margins, stop if nothing is left, then hand over to TDessinImp.
 */
#include "printing/imprimables/Imprimable.h"

#include "foundation/noyau/ChainesRessource.h"
#include "printing/utilitaires/ImpressionUtil.h"

RESOURCESTRING(ImpressionMecanisme_RS_SansOptions, "Imprimable sans options d'impression");

TImprimable::TImprimable(TRapportBase* rapport) : FRapport(rapport) {
  // The derived part is not built yet, so AjouterImprimable may keep the pointer but must not call
  // the printable's virtual operations.
  if (FRapport) FRapport->AjouterImprimable(this);
}

TImprimable::~TImprimable() {
  TImprimable::Vider();
  FOptions.reset();
  // By now the derived part and the options are gone: the report can use the pointer only to find
  // its entry. After DetacherDuRapport this call is skipped.
  if (FRapport) FRapport->RetirerImprimable(this);
}

TOptionsImprimable& TImprimable::Options() const {
  if (!FOptions) throw EExceptionImpression(ChargerChaine(ImpressionMecanisme_RS_SansOptions));
  return *FOptions;
}

void TImprimable::SetOptions(std::unique_ptr<TOptionsImprimable> options) {
  // Passing null drops the current options, after which Options() throws.
  if (options.get() != FOptions.get()) FOptions = std::move(options);
}

bool TImprimable::GetEstFormatA4() const { return FRapport && FRapport->EstFormatA4(); }

int TImprimable::HauteurMinimale(TBlocImpression&) { return 0; }

void TImprimable::ImprimerRenvois(TBlocImpression&, bool) {}

void TImprimable::DefinirBloc(bool, bool, TypeOptionsBloc& options, QSize& taille) {
  options = {TypeOptionBloc::impBlocTailleFixe};
  // Options() is read only when there is a report; without one the size is Qt's invalid QSize, -1
  // x -1, not 0 x 0.
  taille = FRapport ? FRapport->DecoupageRegulierDeLaPage(1, 1, Options().FGouttieresBlocs) : QSize();
}

void TImprimable::Initialiser() {
  if (FRapport) FRapport->InitProgression(0);
  // Unlike the call in the destructor, this one is virtual and reaches the derived class's Vider.
  Vider();
}

void TImprimable::Vider() {}

void TImprimable::Terminer() { FSourceImprimable = nullptr; }

bool TImprimable::EstEpuise() { return true; }

bool TImprimable::AvecRenvois() { return false; }

bool TImprimable::RenvoisAImprimer() {
  // AvecRenvois is tested first, so a printable without cross-references needs no options here.
  if (!AvecRenvois() || Options().FRenvoisSontDelegues) return false;
  const TypeGestionRenvoisImp gestion = Options().FGestionRenvois;
  if (gestion == TypeGestionRenvoisImp::impRenvoisSousBloc || gestion == TypeGestionRenvoisImp::impRenvoisApresPage)
    return true;
  // The remaining modes wait for the last element: with elements left the answer is false, and it
  // turns true once EstEpuise does.
  return gestion != TypeGestionRenvoisImp::impRenvoisAucun && EstEpuise();
}

void TImprimable::DecorerPage(TBlocImpression&, QPoint&, QSize&) {}

void TImprimable::LireOptions(const TProprietes& proprietes) {
  const auto sous = proprietes.GetAvecException("OptionsImprimable").AsProprietes();
  // An entry that holds no sub-tree leaves the options as they are.
  if (sous) Options().LireProps(*sous);
}

void TImprimable::EcrireOptions(TProprietes& proprietes) const {
  auto sous = std::make_shared<TProprietes>();
  Options().EcrireProps(*sous);
  proprietes.Ajouter("OptionsImprimable", sous);
}

// Clearing the name keeps one left in the caller's variable from being taken for this page's
// document.
void TImprimable::NouveauDocument(uint32_t, QString& nomDocument) { nomDocument.clear(); }

QString TImprimable::CleTriDocument(uint32_t) { return {}; }

TPrinterOrientation TImprimable::GetOrientationCourante() {
  return FRapport ? FRapport->OrientationDeDepart() : TPrinterOrientation::poPortrait;
}

// Once the elements are exhausted, this stays true for as long as AvecRenvois does, unless the
// cross-references are delegated.
bool TImprimable::ResteAImprimer() { return !EstEpuise() || (AvecRenvois() && !Options().FRenvoisSontDelegues); }

TRect TImprimable::RectReduitDesMarges(const TRect& rect, bool reductionHorizontale, bool reductionVerticale) const {
  TRect r = rect;
  const TMarges& marges = Options().FMargesTexte;
  if (reductionHorizontale) {
    r.Left += marges.GaucheEnPixels();
    // Left has already moved, and Right may not pass it. With Left 100, Right 110 and margins of
    // 8, Left becomes 108 and Right max(108, 102) = 108: width 0, never negative.
    r.Right = std::max(r.Left, r.Right - marges.DroiteEnPixels());
  }
  if (reductionVerticale) {
    r.Top += marges.HautEnPixels();
    r.Bottom = std::max(r.Top, r.Bottom - marges.BasEnPixels());
  }
  return r;
}

void TImprimable::ReduireRect(TRect& rect, double tauxReduction) { rect = TDessinImp::ReduireRect(rect, tauxReduction); }

int TImprimable::CalculerTaillePoliceAvecMarges(TCanvas& canvas, const TRect& rect, const QString& texte) const {
  TRect r = rect;
  ReduireDesMarges(r);
  return TDessinImp::CalculerTaillePolice(canvas, r, texte);
}

void TImprimable::EcrireTexteAjusteAvecMarges(TCanvas& canvas, const TRect& rect, const QString& texte,
                                              int tailleMin, int alignHoriz, int alignVert, bool couperSiDepasse,
                                              const QString& texteCoupure) const {
  TRect r = rect;
  ReduireDesMarges(r);
  if (r.EstVide()) return;
  if (tailleMin == 0) tailleMin = Options().FPolice.TailleMinEnPixels();
  TDessinImp::EcrireTexteAjuste(canvas, r, texte, tailleMin, alignHoriz, alignVert, couperSiDepasse, texteCoupure);
}

void TImprimable::EcrireTexteVerticalAjusteAvecMarges(TCanvas& canvas, const TRect& rect, const QString& texte,
                                                      int tailleMin, int alignHoriz, int alignVert,
                                                      bool couperSiDepasse, const QString& texteCoupure) const {
  TRect r = rect;
  ReduireDesMarges(r);
  if (r.EstVide()) return;
  if (tailleMin == 0) tailleMin = Options().FPolice.TailleMinEnPixels();
  TDessinImp::EcrireTexteVerticalAjuste(canvas, r, texte, tailleMin, alignHoriz, alignVert, couperSiDepasse,
                                        texteCoupure);
}

void TImprimable::EcrireTexteAvecMarges(TCanvas& canvas, const TRect& rect, const QString& texte, int alignHoriz,
                                        int alignVert, bool couperSiDepasse, const QString& texteCoupure) const {
  TRect r = rect;
  ReduireDesMarges(r);
  if (r.EstVide()) return;
  TDessinImp::EcrireTexte(canvas, r, texte, alignHoriz, alignVert, couperSiDepasse, texteCoupure);
}

void TImprimable::AffecterPoliceParDefaut(TBlocImpression& bloc) const {
  TFont& police = bloc.Canvas()->Font;
  // As in the VCL, a negative Height is the character height without internal leading; a desired
  // size of 40 pixels gives -40. The canvas keeps this font afterwards.
  police.Height = -Options().FPolice.TailleSouhaiteeEnPixels();
  police.Name = Options().FPolice.FNom;
  police.Style = TFontStyles{};
  police.Color = 0;
}

// Goes round the four sides and back to the starting corner. The pen is not restored here; a
// caller that needs it saves it, as TraceZone does.
void TracerCadrePointille(TCanvas& canvas, int x1, int y1, int x2, int y2, TColor couleur) {
  TDessinImp::TracerTraitDeCouleur(canvas, x1, y1, x2, y1, couleur, Qt::DashDotLine);
  TDessinImp::TracerTraitDeCouleur(canvas, x2, y1, x2, y2, couleur, Qt::DashDotLine);
  TDessinImp::TracerTraitDeCouleur(canvas, x2, y2, x1, y2, couleur, Qt::DashDotLine);
  TDessinImp::TracerTraitDeCouleur(canvas, x1, y2, x1, y1, couleur, Qt::DashDotLine);
}

void TTraceDebug::TraceZone(TCanvas& canvas, const TRect& rect, const QString& texte, TColor couleur) {
  const QPen pen = canvas.Pen();
  TracerCadrePointille(canvas, rect.Left, rect.Top, rect.Right, rect.Bottom, couleur);
  canvas.SetPen(pen);
  if (!texte.isEmpty()) TraceTexte(canvas, rect, texte, couleur);
}

void TTraceDebug::TraceTexte(TCanvas& canvas, const TRect& rect, const QString& texte, TColor couleur) {
  // Restores the font when it goes out of scope, so it must be a named local declared before the
  // changes.
  TFontSauvegarde sauvegarde(&canvas.Font);
  canvas.Font.Color = couleur;
  canvas.Font.SetSize(60);
  TDessinImp::EcrireTexteAjuste(canvas, rect, texte, 5, 2, 2, true, ".");
}

void TTraceDebug::TraceTrait(TCanvas& canvas, int x1, int y1, int x2, int y2, const QString& texte, TColor couleur,
                             bool texteDessous) {
  const QPen pen = canvas.Pen();
  TDessinImp::TracerTraitDeCouleur(canvas, x1, y1, x2, y2, couleur, Qt::DashDotLine);
  canvas.SetPen(pen);
  if (texte.isEmpty()) return;
  // Measured with the canvas's current font, before TraceTexte changes it; the text is then fitted
  // into a band of that height.
  const int h = canvas.TextHeight(texte);
  const int gauche = std::min(x1, x2);
  const int droite = std::max(x1, x2);
  const int y = std::max(y1, y2);
  // The line may run in either direction, hence the min and max. From (50, 200) to (10, 200) with
  // h = 12, the band is 10, 200, 50, 212 below the line and 10, 188, 50, 200 above it. On a
  // slanted line it starts from the lower or upper end, so it stays clear of the stroke.
  const TRect bande = texteDessous ? TRect{gauche, y, droite, y + h} : TRect{gauche, std::min(y1, y2) - h, droite, std::min(y1, y2)};
  TraceTexte(canvas, bande, texte, couleur);
}
