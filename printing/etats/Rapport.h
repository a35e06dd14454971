#pragma once
// The report engine. TRapport turns its printables, fed by zero or more
// sources, into numbered pages recorded through the canvases of its current
// target (TCibleRapport): it computes the page layout (paper, margins, n-up
// cells, header and footer bands), lends blocks of the page to the
// printables, breaks pages, draws the header, the footer lines and the
// copyright line, registers each page in the target's document list,
// repeats the page for n-up sheets and writes the page numbers into the
// rectangles the printables reserved.
//
// Coordinates are output pixels of the process-wide unit converter, which
// every generation replaces by the target's; paper sizes are in tenths of a
// millimetre. The report owns its options, sources, n-up table, pages and
// the printables still attached when it goes; the target is owned
// elsewhere and must outlive the pages. Main thread only; a generation is
// not re-entrant (Progresser lets the loop run).

#include <QIODevice>
#include <QPoint>
#include <QSize>
#include <memory>
#include <vector>

#include "foundation/noyau/Interface.h"
#include "foundation/noyau/Progression.h"
#include "printing/documents/ImpressionDocument.h"
#include "printing/etats/Metafichier.h"
#include "printing/imprimables/Imprimable.h"

class TRapport;

// The abstract target: where the pages are recorded and what is done with them.
class TCibleRapport {
 public:
  explicit TCibleRapport(TRapport* rapport) : FRapport(rapport) {}
  virtual ~TCibleRapport() = default;
  TCibleRapport(const TCibleRapport&) = delete;
  TCibleRapport& operator=(const TCibleRapport&) = delete;

  TRapport* Rapport() const { return FRapport; }
  // Created by CreerOptions on first use.
  TOptionsCible& Options();
  TListeDocuments& ListeDocuments() { return FListeDocuments; }

  virtual std::unique_ptr<TOptionsCible> CreerOptions() = 0;
  // The physical sheet in output pixels; sets the report's drawable page too.
  virtual void GetTaillePapierPixels(QSize& taille);
  virtual void RestaurerConfiguration();
  // The drawable page in output pixels; 0 x 0 in the base.
  virtual void GetTaillePage(QSize& taille);
  // Under the current printable's document name, in the options' orientation.
  virtual void EnregistrerPage(int32_t numeroPage);
  virtual void LireOptions(const TProprietes& proprietes);
  virtual void EcrireOptions(TProprietes& proprietes);
  // A converter at the screen's resolution in the base.
  virtual std::unique_ptr<TConvertisseurUnitesImp> CreerConvertisseur();
  // Nothing in the base: the engine then refuses to make a page.
  virtual void CreerMetafileEtCanvas(std::unique_ptr<TMetafile>& metafile,
                                     std::unique_ptr<TMetafileCanvas>& canvas);
  virtual void LireConfigurationCible(bool& cibleModifiee);
  virtual void ConfigurerCible();
  virtual void OrienterCible(TPrinterOrientation orientation);
  virtual void LancerApercu();
  virtual void LibererApercu();
  virtual bool Lancer() = 0;

 protected:
  TRapport* FRapport;
  std::unique_ptr<TOptionsCible> FOptions;
  TListeDocuments FListeDocuments;
};

class TRapport : public TRapportBase {
 public:
  static constexpr const char* NomClasse = "TRapport";
  TRapport();
  virtual ~TRapport();
  TRapport(const TRapport&) = delete;
  TRapport& operator=(const TRapport&) = delete;

  // Setting up.
  TOptionsRapport& Options() { return *FOptions; }
  void SetOptions(std::unique_ptr<TOptionsRapport> options);
  TRepartiteurBloc& RepartiteurBloc() { return *FRepartiteurBloc; }
  void SetRepartiteurBloc(std::unique_ptr<TRepartiteurBloc> repartiteur);
  void SetCibleRapport(TCibleRapport* cible, TypeCibleRapport type);
  TCibleRapport* CibleRapport() const { return FCibleCourante; }
  TypeCibleRapport GetTypeCibleRapport() const { return FTypeCibleCourante; }
  int AjouterSourceImprimable(std::unique_ptr<TSourceImprimable> source);
  void ViderSourcesImprimable() { FSourcesImprimable.clear(); }
  int NombreSourcesImprimable() const { return int(FSourcesImprimable.size()); }
  TImprimable* GetImprimable(int numero) const;
  int GetNombreImprimables() const { return int(FImprimables.size()); }
  TImprimable* ImprimableCourant() const { return FImprimableCourant; }
  void SetProgression(IPtr<IProgression> progression) { FProgression = std::move(progression); }
  const IPtr<IProgression>& Progression() const { return FProgression; }

  // "OptionsRapport", then "Imprimable1", "Imprimable2"... (each must exist).
  virtual bool LireOptions(const TProprietes& proprietes);
  // False when anything raised.
  virtual bool EcrireOptions(TProprietes& proprietes);

  // Generating and using pages.
  void ConfigurerCible();
  // EExceptionImpression when a generation is already running or there is no target.
  virtual void GenererPages();
  virtual void ConstruirePages(bool pageSeule);
  void ValiderGenerationPage();
  void LibererPages();
  void LancerApercu();
  void LibererApercu();
  bool Lancer();
  bool EstApercu() const { return FEstApercu; }
  bool GenerationEnCours() const { return FGenerationEnCours; }
  void SetRangePage(int32_t premiere, int32_t derniere);

  int NumeroDernierePage() const { return int(FListePages.size()); }
  int NombrePagesApercu() const { return NumeroDernierePage(); }
  // Page `numero` from 1; none beyond the last.
  TMetafile* GetPageApercu(int numero) const;
  TCanvas* GetCanvasApercu(int numero) const;
  // The ordre-th page (from 1) of the target's named documents in order.
  TMetafile* GetPageApercuParOrdre(int ordre) const;
  // The n-up buffer's canvas when there is one, else the last page's.
  TCanvas* GetCanevasCourant() const;
  // The page as a PNG at the screen's resolution; false when there is no such page.
  bool AffecterPageDansStreamImage(int numeroPage, QIODevice& fluxImage, bool versionImprimable) const;
  void EffacerPageComplete();

  QSize TaillePapier() const { return FTaillePapier; }
  QSize TaillePage() const { return FTaillePage; }
  QPoint OriginePage() const { return FOriginePage; }
  int PosLigneLibreY() const { return FPosLigneLibreY; }
  int HauteurReelPiedPage() const { return FHauteurReelPiedPage; }
  int HauteurEntete() const { return FHauteurEntete; }
  // For the targets: the drawable page of the layout being computed, and
  // the paper in tenths of a millimetre.
  void DefinirTaillePage(QSize taille) { FTaillePage = taille; }
  void DefinirTaillePapier(QSize taille) { FTaillePapier = taille; }

  bool EstFormatA4() const override { return EstFormatA4(FTaillePapier); }
  // Tenths of a millimetre, as oriented.
  static bool EstFormatA4(QSize taillePapier);
  bool EstFormatEnveloppeAutorise() const;

  // Blocks, for the printables and the engine. EExceptionImpression when one is already lent.
  TBlocImpression* GetBloc(const TGouttieres* gouttieres, QSize tailleBloc, bool forceAGauche);
  void ReleaseBloc(TBlocImpression*& bloc, bool estResteVierge);
  void AppliquerBlocAdaptatif(const TBlocImpression& bloc);
  QSize TailleLibrePage() const;
  QSize DecoupageRegulierDeLaPage(int nbX, int nbY, const TGouttieres& gouttieres) const override;
  static QSize DecoupageRegulier(int nbX, int nbY, const TGouttieres& gouttieres, QSize taille);

  // Progression; nothing without a progress window.
  void InitProgression(uint32_t maximum) override;
  // EExceptionImpressionInterruption when the user asked to interrupt.
  void Progresser(uint32_t variation);
  void TextInfoProgression(const QString& texte);
  void TitreInfoProgression(const QString& titre);
  void MasquerProgression();
  void AfficherProgression();

  TReservationRectsNumeroPage& ReservationRectsNumeroPage() override { return *FReservationRectsNumeroPage; }
  TPrinterOrientation OrientationDeDepart() const override { return FSauvegardeOrientation; }
  void AjouterImprimable(TImprimable* imprimable) override;
  void RetirerImprimable(TImprimable* imprimable) override;

  // The copyright line's text: the "Copyright" option of "Options KV Impression".
  static QString TexteCopyright();

 private:
  struct TEtatPasse;
  bool ImprimerSource(TSourceImprimable* source, TEtatPasse& etat);
  void NouvellePage(bool premierePage);
  void CommencerPage();
  void CalculerMiseEnPage();
  void TerminerPage();
  void DessinerEntetePied(TCanvas& canvas);
  void RepeterPourMassicotage();
  void EcrireNumerosDePage();
  void ReinitialiserPositions();
  void SupprimerDernierePage();
  void OublierTampon();
  // A page break inside a printable's turn and a block taken again.
  void SauterPage(TImprimable& imprimable, TEtatPasse& etat, TypeOptionsBloc& options, QSize& taille);
  TCibleRapport& Cible() const;

  TBlocImpression FBloc;
  bool FBlocEstReserve = false;
  std::unique_ptr<TMetafile> FMetafileTampon;
  std::unique_ptr<TMetafileCanvas> FCanvasTampon;
  std::unique_ptr<TReservationRectsNumeroPage> FReservationRectsNumeroPage;
  bool FGenerationEnCours = false;
  IPtr<IProgression> FProgression;
  std::vector<TImprimable*> FImprimables;
  std::vector<std::unique_ptr<TSourceImprimable>> FSourcesImprimable;
  std::unique_ptr<TRepartiteurBloc> FRepartiteurBloc;
  TCibleRapport* FCibleCourante = nullptr;
  TypeCibleRapport FTypeCibleCourante = TypeCibleRapport::impCibleAucune;
  std::unique_ptr<TOptionsRapport> FOptions;
  TImprimable* FImprimableCourant = nullptr;
  std::vector<std::unique_ptr<TMetafile>> FListePages;
  std::vector<std::unique_ptr<TMetafileCanvas>> FListeCanevasPages;
  // Whether the last page was finished (header, footer, registration, n-up).
  bool FPageTerminee = true;
  QPoint FOriginePage;
  QSize FTaillePage;
  QPoint FOriginePourNouvellePage;
  QSize FTaillePourNouvellePage;
  QSize FTaillePapier;
  int FHauteurEntete = 0;
  int FHauteurPied = 0;
  int FHauteurReelPiedPage = 0;
  QPoint FPosBlocLibre;
  int FPosLigneLibreY = 0;
  QPoint FAnciennePosBlocLibre;
  int FAnciennePosLigneLibreY = -1;
  TPrinterOrientation FSauvegardeOrientation = TPrinterOrientation::poLandscape;
  bool FEstApercu = false;
};
