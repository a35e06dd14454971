/*
 * Lays out the printables of a report as blocks on recorded pages, then completes those pages.
 * GenererPages sets up the target and the unit converter, and ConstruirePages runs ImprimerSource
 * once per data source, or once with none. That loop asks a printable for a block size, borrows
 * the block with GetBloc, has it drawn and returns it with ReleaseBloc; FPosBlocLibre and
 * FPosLigneLibreY carry the free position from one block to the next. TerminerPage adds the
 * header, footer and cut copies, and EcrireNumerosDePage comes last, while the canvases are still
 * open. ValiderGenerationPage then closes the recordings.
 */
#include "printing/etats/Rapport.h"

#include <QCoreApplication>
#include <QImage>
#include <algorithm>
#include <cmath>

#include "foundation/dates/DateTime.h"
#include "foundation/dates/Format.h"
#include "foundation/dates/Horloge.h"
#include "foundation/noyau/ChainesRessource.h"
#include "printing/options/OptionsApplicationImpression.h"
#include "printing/utilitaires/ImpressionUtil.h"

RESOURCESTRING(ImpressionMecanisme_RS_BlocVerrouille, "Bloc verrouillé demandé pour impression");
RESOURCESTRING(ImpressionUtil_RS_InterruptionImpression, "Interruption impression utilisateur");
RESOURCESTRING(ImpressionMecanisme_RS_GenerationEnCours,
               "Une génération de pages est déjà en cours : la nouvelle demande est refusée.");
RESOURCESTRING(ImpressionMecanisme_RS_SansCible, "Aucune cible d'impression n'est définie.");
RESOURCESTRING(ImpressionMecanisme_RS_PageImpossible, "La cible d'impression n'a pas pu créer de page.");

namespace {

int HorizontalDe(TAlignment a) {
  switch (a) {
    case TAlignment::taRightJustify:
      return 1;
    case TAlignment::taCenter:
      return 2;
    default:
      return 0;
  }
}

constexpr TColor clBleuTrace = 0xFF0000;
constexpr TColor clVertTrace = 0x008000;

}  // namespace

// The flags one layout pass carries from printable to printable.
struct TRapport::TEtatPasse {
  // Whether the last element tried was printed; a page left with this false and NouvellePage true
  // is blank.
  bool Imprime = true;
  // True while nothing has been printed on the current page.
  bool NouvellePage = true;
  // The next block is for the renvois, not for an element.
  bool ModeRenvois = false;
  // The block on loan from GetBloc, null when there is none. It has to be released before the next
  // GetBloc, also when an exception cuts the pass short.
  TBlocImpression* Bloc = nullptr;
  // The last printable ended on a blank page that was removed, so no open page is left to register
  // or finish.
  bool PageSupprimee = false;
};

// ---- TCibleRapport

TOptionsCible& TCibleRapport::Options() {
  // Made at first use: CreerOptions is virtual, and a call from the base constructor would not
  // reach the derived target's version.
  if (!FOptions) FOptions = CreerOptions();
  return *FOptions;
}

void TCibleRapport::GetTaillePapierPixels(QSize&) {}
void TCibleRapport::RestaurerConfiguration() {}
void TCibleRapport::GetTaillePage(QSize& taille) { taille = QSize(0, 0); }

// The current printable supplies the document name through `nom`, which stays empty without one.
// The same page can come here twice: ImprimerSource registers the page a printable ends on, and
// TerminerPage registers it again when it closes it.
void TCibleRapport::EnregistrerPage(int32_t numeroPage) {
  QString nom;
  if (FRapport && FRapport->ImprimableCourant())
    FRapport->ImprimableCourant()->NouveauDocument(uint32_t(numeroPage), nom);
  const TPrinterOrientation orientation =
      FRapport ? FRapport->Options().FOrientation : TPrinterOrientation::poPortrait;
  FListeDocuments.AjouterPage(nom, numeroPage, orientation);
}

void TCibleRapport::LireOptions(const TProprietes& proprietes) { Options().LireProps(proprietes); }
void TCibleRapport::EcrireOptions(TProprietes& proprietes) { Options().EcrireProps(proprietes); }

std::unique_ptr<TConvertisseurUnitesImp> TCibleRapport::CreerConvertisseur() {
  const QSize ecran = TConvertisseurUnitesImp::PixelsPerInchScreen();
  // Same resolution on both sides: a target that does not override this lays out in screen pixels.
  return std::make_unique<TConvertisseurUnitesImp>(ecran, ecran);
}

// Leaves both pointers empty, which NouvellePage and CommencerPage turn into an exception; a
// target that generates pages has to override it.
void TCibleRapport::CreerMetafileEtCanvas(std::unique_ptr<TMetafile>&, std::unique_ptr<TMetafileCanvas>&) {}
void TCibleRapport::LireConfigurationCible(bool&) {}
void TCibleRapport::ConfigurerCible() {}
void TCibleRapport::OrienterCible(TPrinterOrientation) {}
// Called back from TRapport::LancerApercu, which closes the recordings once this returns.
void TCibleRapport::LancerApercu() {
  if (FRapport) FRapport->GenererPages();
}
void TCibleRapport::LibererApercu() {
  if (FRapport) FRapport->LibererPages();
}

// ---- TRapport: setting up

TRapport::TRapport()
    : FReservationRectsNumeroPage(std::make_unique<TReservationRectsNumeroPage>()),
      FRepartiteurBloc(std::make_unique<TRepartiteurBloc>()),
      FOptions(std::make_unique<TOptionsRapport>()) {
  FSauvegardeOrientation = FOptions->FOrientation;
}

TRapport::~TRapport() {
  // Canvases go before the pages and the buffer they paint on, because their destructor still ends
  // a painter on the picture.
  FListeCanevasPages.clear();
  FCanvasTampon.reset();
  // Each printable is taken out of the list before it goes, so that its
  // destructor finds nothing to remove.
  while (!FImprimables.empty()) {
    TImprimable* imprimable = FImprimables.back();
    FImprimables.pop_back();
    imprimable->DetacherDuRapport();
    delete imprimable;
  }
  // The converter is dropped only if this report was generating or still holds pages; an idle
  // report leaves it as it is.
  if (FGenerationEnCours || !FListePages.empty()) DefinirConvertisseurUnitesImp(nullptr);
}

void TRapport::SetOptions(std::unique_ptr<TOptionsRapport> options) {
  // A null is ignored, so FOptions is never empty; the rest of the class dereferences it without a
  // test.
  if (options && options.get() != FOptions.get()) FOptions = std::move(options);
}

void TRapport::SetRepartiteurBloc(std::unique_ptr<TRepartiteurBloc> repartiteur) {
  if (repartiteur) FRepartiteurBloc = std::move(repartiteur);
}

void TRapport::SetCibleRapport(TCibleRapport* cible, TypeCibleRapport type) {
  // The target is not owned: it must stay alive as long as it is set here. Null is accepted, and
  // Cible() then throws at the next use.
  FCibleCourante = cible;
  FTypeCibleCourante = type;
}

int TRapport::AjouterSourceImprimable(std::unique_ptr<TSourceImprimable> source) {
  FSourcesImprimable.push_back(std::move(source));
  // The rank of the new source, from 0, which is also its turn in ConstruirePages.
  return int(FSourcesImprimable.size()) - 1;
}

TImprimable* TRapport::GetImprimable(int numero) const {
  return numero >= 0 && numero < int(FImprimables.size()) ? FImprimables[std::size_t(numero)] : nullptr;
}

void TRapport::AjouterImprimable(TImprimable* imprimable) {
  // A printable is listed once at most, which matters because the destructor deletes each entry.
  // The order of the list is the printing order.
  if (std::find(FImprimables.begin(), FImprimables.end(), imprimable) == FImprimables.end())
    FImprimables.push_back(imprimable);
}

// Takes the printable out without deleting it; the current pointer is cleared too, so that no
// later page asks a printable that has gone.
void TRapport::RetirerImprimable(TImprimable* imprimable) {
  std::erase(FImprimables, imprimable);
  if (FImprimableCourant == imprimable) FImprimableCourant = nullptr;
}

bool TRapport::LireOptions(const TProprietes& proprietes) {
  FOptions->LireProps(*proprietes.GetAvecException("OptionsRapport").AsProprietes());
  for (std::size_t i = 0; i < FImprimables.size(); ++i) {
    // Sections are named by rank, from 1: the first printable reads "Imprimable1". The printables
    // must therefore be in the same order as when EcrireOptions ran. Unlike there, an exception
    // here goes up to the caller.
    const auto sous = proprietes.GetAvecException("Imprimable" + QString::number(i + 1)).AsProprietes();
    FImprimables[i]->LireOptions(*sous);
  }
  return true;
}

// Returns false on a standard exception; the sections added before the failure stay in
// `proprietes`.
bool TRapport::EcrireOptions(TProprietes& proprietes) {
  try {
    auto options = std::make_shared<TProprietes>();
    FOptions->EcrireProps(*options);
    proprietes.Ajouter("OptionsRapport", options);
    for (std::size_t i = 0; i < FImprimables.size(); ++i) {
      auto sous = std::make_shared<TProprietes>();
      FImprimables[i]->EcrireOptions(*sous);
      proprietes.Ajouter("Imprimable" + QString::number(i + 1), sous);
    }
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

QString TRapport::TexteCopyright() { return OptionsImpressionKV().Copyright; }

TCibleRapport& TRapport::Cible() const {
  if (!FCibleCourante) throw EExceptionImpression(ChargerChaine(ImpressionMecanisme_RS_SansCible));
  return *FCibleCourante;
}

// ---- Generating

void TRapport::ConfigurerCible() {
  // The target comes first, since it may take its own settings at this point. The paper size known
  // so far is then turned to match the options: 2100 x 2970 becomes 2970 x 2100 in landscape.
  Cible().ConfigurerCible();
  const int grand = std::max(FTaillePapier.width(), FTaillePapier.height());
  const int petit = std::min(FTaillePapier.width(), FTaillePapier.height());
  FTaillePapier = FOptions->FOrientation == TPrinterOrientation::poPortrait ? QSize(petit, grand) : QSize(grand, petit);
}

void TRapport::GenererPages() {
  // Progresser runs the event loop during generation, so a user action can come back here in the
  // middle of a pass; the flag refuses it.
  if (FGenerationEnCours) throw EExceptionImpression(ChargerChaine(ImpressionMecanisme_RS_GenerationEnCours));
  ConfigurerCible();
  // The layout converts margins and fonts to pixels, so the converter must be in place before the
  // first page. After a success it stays there until LibererPages.
  DefinirConvertisseurUnitesImp(Cible().CreerConvertisseur());
  FGenerationEnCours = true;
  try {
    ConstruirePages(false);
  } catch (...) {
    // A failed run, including one that found nothing to print, leaves no pages behind. The flag is
    // cleared before the exception goes on, so that another run can start.
    LibererPages();
    DefinirConvertisseurUnitesImp(nullptr);
    FGenerationEnCours = false;
    throw;
  }
  FGenerationEnCours = false;
}

void TRapport::ConstruirePages(bool pageSeule) {
  if (pageSeule) {
    // A single page, without elements: the layout is worked out before the first printable is made
    // current, and CommencerPage then only lets it decorate the page.
    NouvellePage(true);
    CalculerMiseEnPage();
    FImprimableCourant = GetImprimable(0);
    CommencerPage();
    FImprimableCourant = nullptr;
    return;
  }
  FReservationRectsNumeroPage->Vider();
  FSauvegardeOrientation = FOptions->FOrientation;
  // NouvellePage overwrites the orientation in the options with that of each printable. This guard
  // puts the caller's value back on every way out, exceptions included.
  struct TRestaurationOrientation {
    TRapport& R;
    ~TRestaurationOrientation() { R.FOptions->FOrientation = R.FSauvegardeOrientation; }
  } restauration{*this};

  // Shared by the whole pass, so that a source can go on below the previous one on the same page.
  TEtatPasse etat;
  bool imprime = false;
  try {
    if (FSourcesImprimable.empty()) {
      // The call stands left of ||, so it runs even when something has already been printed.
      imprime = ImprimerSource(nullptr, etat) || imprime;
    } else {
      for (std::size_t i = 0; i < FSourcesImprimable.size(); ++i) {
        try {
          imprime = ImprimerSource(FSourcesImprimable[i].get(), etat) || imprime;
        } catch (const EAbortImpressionSource&) {
          // An aborted source loses its remaining printables only. Its block has to be returned,
          // or the first GetBloc of the next source would throw.
          if (etat.Bloc) ReleaseBloc(etat.Bloc, false);
          FImprimableCourant = nullptr;
        }
      }
    }
  } catch (...) {
    if (etat.Bloc) ReleaseBloc(etat.Bloc, false);
    throw;
  }
  if (etat.Bloc) ReleaseBloc(etat.Bloc, false);
  if (!imprime) throw EExceptionImpressionAucuneDonnee();
  // The last page is finished here, since no later page does it; a page already removed or still
  // blank is left out.
  if (!FListePages.empty() && !etat.PageSupprimee && (!etat.NouvellePage || etat.Imprime)) TerminerPage();
  // The numbers need the page count of each document, known only now, and canvases that are still
  // open.
  EcrireNumerosDePage();
  FReservationRectsNumeroPage->Vider();
}

void TRapport::SauterPage(TImprimable& imprimable, TEtatPasse& etat, TypeOptionsBloc& options, QSize& taille) {
  // Moves an element that does not fit to a fresh page. The block and its options are asked for
  // again, because a printable can answer differently at the top of a page or when its renvois
  // come first. `options` and `taille` are updated for the caller, and etat.Bloc can still be null
  // if the new size exceeds the page.
  if (etat.Bloc) ReleaseBloc(etat.Bloc, false);
  NouvellePage(false);
  etat.NouvellePage = true;
  etat.ModeRenvois = imprimable.RenvoisAImprimer();
  imprimable.DefinirBloc(etat.NouvellePage, etat.ModeRenvois, options, taille);
  etat.Bloc = GetBloc(&imprimable.Options().FGouttieresBlocs, taille,
                      options.Contient(TypeOptionBloc::impBlocAGauche));
}

bool TRapport::ImprimerSource(TSourceImprimable* source, TEtatPasse& etat) {
  bool resultat = false;
  for (std::size_t i = 0; i < FImprimables.size(); ++i) {
    TImprimable& imprimable = *FImprimables[i];
    // The page the previous printable ends on belongs to its document; it is
    // finished once, when it is left.
    if (!FListePages.empty() && !etat.PageSupprimee) Cible().EnregistrerPage(NumeroDernierePage());
    // Changed only after the registration above, which takes the document name from the printable
    // being left.
    FImprimableCourant = &imprimable;
    imprimable.SetSourceImprimable(source);
    // Terminer runs at the end of each turn, also when Initialiser or the drawing throws.
    struct TFinTour {
      TImprimable& I;
      ~TFinTour() { I.Terminer(); }
    } finTour{imprimable};
    imprimable.Initialiser();

    const TGouttieres& gouttieres = imprimable.Options().FGouttieresBlocs;
    if (FListePages.empty()) {
      // NouvellePage does not begin the very first page, as no layout exists yet.
      // CalculerMiseEnPage needs the new canvas to measure text, and CommencerPage needs the
      // resulting origin and size, hence this order.
      NouvellePage(true);
      CalculerMiseEnPage();
      CommencerPage();
      etat.Imprime = false;
      etat.NouvellePage = true;
      etat.ModeRenvois = false;
    } else if (!source || (source->SautPageForcer && i == 0) ||
               (!etat.NouvellePage && imprimable.GetOrientationCourante() != FOptions->FOrientation)) {
      // A new page is due when there is no source, when the source forces a break before its first
      // printable, or when the page in use already has content in another orientation. Otherwise
      // the printable goes on below the previous one.
      if (etat.Bloc) ReleaseBloc(etat.Bloc, false);
      etat.Imprime = false;
      etat.NouvellePage = true;
      etat.ModeRenvois = false;
      if (!etat.PageSupprimee) TerminerPage();
      // The old page was finished just above or removed, so NouvellePage is told not to finish it
      // again.
      NouvellePage(true);
    }

    while (imprimable.ResteAImprimer()) {
      TypeOptionsBloc options;
      QSize taille;
      imprimable.DefinirBloc(etat.NouvellePage, etat.ModeRenvois, options, taille);
      if (options.Contient(TypeOptionBloc::impBlocIgnorer) && !etat.ModeRenvois && !imprimable.EstEpuise()) {
        // An ignored element takes no block and the position does not move. If nothing else gets
        // printed on a fresh page, this false leads to the page being removed below.
        etat.Imprime = false;
        imprimable.Avancer();
        continue;
      }
      const bool aGauche = options.Contient(TypeOptionBloc::impBlocAGauche);
      etat.Bloc = GetBloc(&gouttieres, taille, aGauche);
      if (imprimable.EstEpuise() && etat.NouvellePage && imprimable.RenvoisAImprimer()) {
        // The elements are used up but renvois remain for this fresh page: the block meant for an
        // element goes back unused and one sized for the renvois replaces it.
        ReleaseBloc(etat.Bloc, true);
        etat.ModeRenvois = true;
        imprimable.DefinirBloc(etat.NouvellePage, etat.ModeRenvois, options, taille);
        etat.Bloc = GetBloc(&gouttieres, taille, options.Contient(TypeOptionBloc::impBlocAGauche));
      } else if (!etat.NouvellePage && (!etat.Bloc || options.Contient(TypeOptionBloc::impBlocNouvellePage))) {
        // Only a page that already has content is left. Doing so from a fresh page would make an
        // element larger than the page skip pages without end.
        SauterPage(imprimable, etat, options, taille);
      }
      if (!etat.Bloc) {
        // Too big even for a fresh page: the element gets the whole drawing area instead and has
        // to make do with it.
        taille = DecoupageRegulierDeLaPage(1, 1, gouttieres);
        etat.Bloc = GetBloc(&gouttieres, taille, options.Contient(TypeOptionBloc::impBlocAGauche));
      }
      if (etat.Bloc) etat.Bloc->Canvas()->Font.Name = imprimable.Options().FPolice.FNom;
      if (etat.Bloc && options == TypeOptionsBloc{TypeOptionBloc::impBlocHauteurMinimale} && !etat.NouvellePage &&
          imprimable.HauteurMinimale(*etat.Bloc) > etat.Bloc->Rect().Height()) {
        // The minimum height is measured on the block itself, so it is checked after GetBloc. An
        // element that needs 120 pixels and got a block of 80 moves to the next page. The test
        // applies only when the minimum height option is the sole one set, and not on a fresh
        // page, where moving would gain nothing.
        SauterPage(imprimable, etat, options, taille);
        if (!etat.Bloc) {
          taille = DecoupageRegulierDeLaPage(1, 1, gouttieres);
          etat.Bloc = GetBloc(&gouttieres, taille, options.Contient(TypeOptionBloc::impBlocAGauche));
        }
        if (etat.Bloc) etat.Bloc->Canvas()->Font.Name = imprimable.Options().FPolice.FNom;
      }
      if (!etat.Bloc) continue;

      if (etat.ModeRenvois) {
        imprimable.ImprimerRenvois(*etat.Bloc, !imprimable.Options().FEstRenvoisParBloc);
        etat.Imprime = true;
        // Once drawn, the printable goes on with its elements.
        etat.ModeRenvois = imprimable.RenvoisAImprimer();
      } else if (imprimable.EstEpuise()) {
        etat.Imprime = true;
      } else {
        try {
          etat.Imprime = imprimable.Imprimer(*etat.Bloc, etat.NouvellePage);
        } catch (const EExceptionImpressionErreur&) {
          // A printing error costs this element only: its block is returned as unused and the pass
          // goes on with the next one. Other exceptions end the pass or the source.
          etat.Imprime = false;
        }
        // Also done after a failure, otherwise the loop would try the same element again.
        imprimable.Avancer();
      }

      if (etat.Imprime) {
        resultat = true;
        etat.NouvellePage = false;
        // Gives back the height the drawing did not use. It must come before ReleaseBloc, which
        // resets the saved row bottom it reads.
        if (!options.Contient(TypeOptionBloc::impBlocTailleFixe)) AppliquerBlocAdaptatif(*etat.Bloc);
        ReleaseBloc(etat.Bloc, false);
      } else {
        // Nothing was drawn, so the next block takes the same place.
        ReleaseBloc(etat.Bloc, true);
      }
    }

    // The printable ended on a page without any printed element, for instance when its last
    // elements were ignored after a page break.
    etat.PageSupprimee = !etat.Imprime && etat.NouvellePage;
    if (etat.PageSupprimee) {
      SupprimerDernierePage();
      if (etat.Bloc) ReleaseBloc(etat.Bloc, false);
      // Reset so that the pages left do not look like one more blank page to the next printable or
      // to ConstruirePages.
      etat.Imprime = true;
      etat.NouvellePage = false;
    }
  }
  return resultat;
}

void TRapport::SupprimerDernierePage() {
  OublierTampon();
  // The canvas is destroyed before its picture. The sizes differ once ValiderGenerationPage has
  // closed the canvases, and then there is none to remove.
  if (!FListeCanevasPages.empty() && FListeCanevasPages.size() == FListePages.size()) FListeCanevasPages.pop_back();
  if (!FListePages.empty()) FListePages.pop_back();
  // The page before it was finished when it was left.
  FPageTerminee = true;
}

void TRapport::OublierTampon() {
  // The canvas ends its painter on the buffer picture, so it goes first.
  FCanvasTampon.reset();
  FMetafileTampon.reset();
}

void TRapport::NouvellePage(bool premierePage) {
  // `premierePage` means that no page is to be finished first: either there is none or the caller
  // has dealt with it.
  if (!FListePages.empty() && !premierePage) TerminerPage();
  bool orientationChangee = false;
  if (FImprimableCourant) {
    const TPrinterOrientation orientation = FImprimableCourant->GetOrientationCourante();
    orientationChangee = orientation != FOptions->FOrientation;
    // The options follow the orientation of the page in progress; EnregistrerPage and
    // CalculerMiseEnPage read it there. The target is turned before it creates the sheet, so that
    // the picture gets the right size.
    FOptions->FOrientation = orientation;
    Cible().OrienterCible(orientation);
  }
  // Declared before the canvas so that, if the creation fails, the canvas is destroyed first.
  std::unique_ptr<TMetafile> page;
  std::unique_ptr<TMetafileCanvas> canvas;
  Cible().CreerMetafileEtCanvas(page, canvas);
  if (!page || !canvas) throw EExceptionImpression(ChargerChaine(ImpressionMecanisme_RS_PageImpossible));
  FListePages.push_back(std::move(page));
  FListeCanevasPages.push_back(std::move(canvas));
  FPageTerminee = false;
  // The layout depends on the orientation and measures text on the current canvas, so it is redone
  // after the new canvas is in the list.
  if (orientationChangee) CalculerMiseEnPage();
  // From the second page on a layout exists and the page can begin at once; for the first one the
  // caller does it after CalculerMiseEnPage.
  if (FListePages.size() >= 2) CommencerPage();
}

void TRapport::ReinitialiserPositions() {
  FPosBlocLibre = FOriginePage;
  FPosLigneLibreY = FOriginePage.y();
  // -1 stands for no saved row.
  FAnciennePosLigneLibreY = -1;
}

void TRapport::CommencerPage() {
  if (FOptions->FNbRepetitionsPourMassicotage > 1) {
    // With several copies per sheet, the page is drawn once into a buffer. GetCanevasCourant then
    // answers with the buffer, and TerminerPage replays it in each cell.
    OublierTampon();
    Cible().CreerMetafileEtCanvas(FMetafileTampon, FCanvasTampon);
    if (!FMetafileTampon || !FCanvasTampon) throw EExceptionImpression(ChargerChaine(ImpressionMecanisme_RS_PageImpossible));
  }
  // RepeterPourMassicotage leaves the whole sheet in these two fields, so each page starts again
  // from the values CalculerMiseEnPage kept.
  FOriginePage = FOriginePourNouvellePage;
  FTaillePage = FTaillePourNouvellePage;
  ReinitialiserPositions();
  if (FImprimableCourant) {
    // The decoration borrows a block the size of the drawing area. The positions are reset
    // afterwards, so the elements start at the top left again, over the decoration.
    TBlocImpression* bloc = GetBloc(nullptr, FTaillePage, false);
    if (bloc) {
      FImprimableCourant->DecorerPage(*bloc, FOriginePage, FTaillePage);
      ReinitialiserPositions();
      ReleaseBloc(bloc, false);
    }
  }
}

void TRapport::CalculerMiseEnPage() {
  const TOptionsRapport& o = *FOptions;
  // The header takes no height at all when it is absent.
  FHauteurEntete = o.EnTetePagePresente() ? o.FPoliceEntete.TailleSouhaiteeEnPixels() : 0;
  FHauteurPied = o.FPolicePied.TailleSouhaiteeEnPixels();

  QSize papier;
  Cible().GetTaillePapierPixels(papier);
  const TConvertisseurUnitesImp& conv = ConvertisseurUnitesImpCourant();
  // Whole tenths of a millimetre, rounded down, the unit EstFormatA4 and EffacerPageComplete work
  // in.
  FTaillePapier = QSize(int(std::floor(double(conv.PixelsEnMillimetresX(papier.width())))),
                        int(std::floor(double(conv.PixelsEnMillimetresY(papier.height())))));

  // The sheet is divided into cells for the copies to be cut apart, and the page margins are
  // divided with it: with 2 columns, a sheet 2480 wide gives cells of 1240 and a left margin of
  // 100 becomes 50. The non-printable margins are not divided.
  const QSize grille = FRepartiteurBloc->RepartirBlocs(uint32_t(std::max(0, o.FNbRepetitionsPourMassicotage)),
                                                       o.FOrientation);
  const int colonnes = std::max(1, grille.width());
  const int lignes = std::max(1, grille.height());
  const int largeurCellule = papier.width() / colonnes;
  const int hauteurCellule = papier.height() / lignes;
  const int gauche = o.FMargesPage.GaucheEnPixels() / colonnes;
  const int droite = o.FMargesPage.DroiteEnPixels() / colonnes;
  const int haut = o.FMargesPage.HautEnPixels() / lignes;
  const int bas = o.FMargesPage.BasEnPixels() / lignes;
  const TMarges& nonImprimable = Cible().Options().FMargesNonImprimable;
  const int nig = nonImprimable.GaucheEnPixels();
  const int nih = nonImprimable.HautEnPixels();

  int largeur = largeurCellule - std::max(droite, nonImprimable.DroiteEnPixels());
  int hauteur = hauteurCellule - std::max(bas, nonImprimable.BasEnPixels());
  // Coordinates start at the printable area, so the origin holds only the part of the margin
  // beyond it. With margins of 118, a non-printable edge of 50 and a cell of 2480, the origin is
  // 68 and the width 2480 - 118 - 50 - 68 = 2244. A margin of 30 would give an origin of 0, and
  // the edge of 50 would apply.
  const QPoint origine(std::max(0, gauche - nig), std::max(0, haut - nih));
  largeur -= nig + origine.x();
  hauteur -= nih + origine.y();
  FTaillePage = QSize(std::min(FTaillePage.width(), largeur), std::min(FTaillePage.height(), hauteur));
  FOriginePage = origine;

  // Without the buffer, GetCanevasCourant gives the page's own canvas for the measure below.
  // CommencerPage makes a new buffer that suits the new layout.
  OublierTampon();

  int hauteurCopyright = 0;
  if (TCanvas* canvas = GetCanevasCourant()) {
    TFontSauvegarde sauvegarde(&canvas->Font);
    canvas->Font.Name = o.FPolicePied.FNom;
    // A minimum size below 1 counts as 1, as in DessinerEntetePied, so that the height measured
    // here matches the line drawn there.
    canvas->Font.Height = -(o.FPolicePied.FTailleMin < 1 ? conv.PicasEnPixelsY(1) : o.FPolicePied.TailleMinEnPixels());
    hauteurCopyright = canvas->TextHeight(TexteCopyright());
  }
  int pied = o.FMargePiedPage.EnPixelsVertical();
  if (o.FAvecPied) pied += FHauteurPied * int(o.FPied.size());
  if (o.FAvecCopyright) pied += hauteurCopyright;
  FHauteurReelPiedPage = std::max(FHauteurPied, pied);

  FOriginePage.ry() += FHauteurEntete;
  FTaillePage.rheight() -= FHauteurEntete + FHauteurReelPiedPage;
  // Kept because the working copies change while a page is finished; CommencerPage and
  // DessinerEntetePied start from these.
  FOriginePourNouvellePage = FOriginePage;
  FTaillePourNouvellePage = FTaillePage;
  ReinitialiserPositions();
}

void TRapport::TerminerPage() {
  // A page is finished once: several paths lead here, and a second header or set of copies would
  // be drawn over the first.
  if (FPageTerminee || FListePages.empty()) return;
  FPageTerminee = true;
  // The page is registered before the header is drawn, since the header takes its number from the
  // count of registered pages.
  Cible().EnregistrerPage(NumeroDernierePage());
  if (TCanvas* canvas = GetCanevasCourant()) DessinerEntetePied(*canvas);
  // The buffer's canvas goes with the repetition: the drawing above is done.
  if (FMetafileTampon) RepeterPourMassicotage();
}

void TRapport::DessinerEntetePied(TCanvas& canvasPage) {
  TCanvas* canvas = &canvasPage;
  TFontSauvegarde sauvegarde(&canvas->Font);
  const TOptionsRapport& o = *FOptions;
  FOriginePage = FOriginePourNouvellePage;
  FTaillePage = FTaillePourNouvellePage;
  const int gauche = FOriginePage.x();
  const int droite = FOriginePage.x() + FTaillePage.width();

  if (o.EnTetePagePresente()) {
    if (!o.FPoliceEntete.FNom.isEmpty()) canvas->Font.Name = o.FPoliceEntete.FNom;
    if (o.FPoliceEntete.FTailleSouhaitee > 0) canvas->Font.Height = -o.FPoliceEntete.TailleSouhaiteeEnPixels();
    QStringList parties;
    if (o.FAvecDate) parties << FormatDateTime("dd/mm/yyyy hh:mm", HorlogeCourante().Maintenant());
    if (o.FAvecPage) {
      const TListeDocuments& documents = Cible().ListeDocuments();
      // The page was registered just before, so the count so far is its own number: within the
      // current document if the target makes one document per resource, over the whole run
      // otherwise.
      const int n = Cible().Options().FUnDocumentParRessource ? documents.NombrePagesDocumentCourant()
                                                              : documents.DocumentUnique().Pages().Count();
      parties << ChargerChaine(ChainesImpression_RS_Page) + Format(" %d", {n});
    }
    if (o.FAvecBase) parties << o.FNomBase;
    // Empty parts are taken out so that the join leaves no stray " - ".
    parties.removeAll(QString());
    const QString texteDroite = parties.join(" - ");
    const QString texteGauche = o.FAvecEtablissement ? o.FEnteteGauche : QString();
    // The band lies just above the drawing area, in the height CalculerMiseEnPage took away for
    // it.
    const TRect bande{gauche, FOriginePage.y() - FHauteurEntete, droite, FOriginePage.y()};
    TDessinImp::EcrireTextesDroiteEtGaucheAjustes(*canvas, bande, texteDroite, texteGauche,
                                                  o.FPoliceEntete.TailleMinEnPixels(), 0);
    if (o.FDebugTrace) TTraceDebug::TraceZone(*canvas, bande, "debug entete", clBleuTrace);
  }

  TDessinImp::FixerPolice(canvas->Font, o.FPolicePied.FNom, std::max(1, o.FPolicePied.FTailleMin));
  canvas->Font.Color = 0;
  canvas->Font.Style = TFontStyles{};
  // Bottom of the footer band; what follows is placed upwards from there.
  int y = FOriginePage.y() + FTaillePage.height() + FHauteurReelPiedPage;
  // The copyright line takes the last pixels of the footer band, the footer lines stand above it.
  if (o.FAvecCopyright) {
    const QString copyright = TexteCopyright();
    const int h = canvas->TextHeight(copyright);
    TDessinImp::EcrireTexte(*canvas, TRect{gauche, y - h, droite, y}, copyright, 0, 2, true, ".");
    y -= h;
  }
  if (o.FAvecPied && !o.FPied.isEmpty()) {
    const int b = o.FPolicePied.TailleSouhaiteeEnPixels();
    canvas->Font.Height = -b;
    const int n = int(o.FPied.size());
    for (int i = 0; i < n; ++i) {
      // Lines are stacked with the last one at the bottom: with y at 1000, two lines of 40 take
      // 920 to 960 and 960 to 1000. The footer margin remains above them.
      const TRect ligne{gauche, y - b * (n - i), droite, y - b * (n - i - 1)};
      TDessinImp::EcrireTexte(*canvas, ligne, o.FPied[i], 0, 2, true, ".");
    }
  }
}

void TRapport::RepeterPourMassicotage() {
  QSize page;
  Cible().GetTaillePage(page);
  // The copies are spread over the whole sheet; the margins are already inside the buffer's
  // drawing.
  FOriginePage = QPoint(0, 0);
  FTaillePage = page;
  const QSize grille = FRepartiteurBloc->RepartirBlocs(uint32_t(std::max(0, FOptions->FNbRepetitionsPourMassicotage)),
                                                       FOptions->FOrientation);
  const QSize cellule(page.width() / std::max(1, grille.width()), page.height() / std::max(1, grille.height()));
  // Ends the recording so that the buffer can be replayed, and makes the page's canvas current
  // again for GetBloc. The local pointer then frees the picture on every way out.
  FCanvasTampon.reset();
  std::unique_ptr<TMetafile> tampon = std::move(FMetafileTampon);
  ReinitialiserPositions();
  // A cell of zero size would always fit, and the loop below would not end.
  if (cellule.isEmpty() || FListeCanevasPages.size() != FListePages.size()) return;
  QPainter& feuille = FListeCanevasPages.back()->Canvas().Painter();
  // GetBloc serves as the grid and returns null when the sheet is full. On 2480 x 3508 with cells
  // of 1240 x 3508, copies go at x = 0 and x = 1240, and the third would need a second row. The
  // sheet is filled even if fewer copies were asked for.
  while (TBlocImpression* bloc = GetBloc(nullptr, cellule, false)) {
    DessinerMetafile(feuille, bloc->Rect().Left, bloc->Rect().Top, *tampon);
    ReleaseBloc(bloc, false);
  }
}

void TRapport::EcrireNumerosDePage() {
  const TReservationRectsNumeroPage& reservations = *FReservationRectsNumeroPage;
  if (reservations.Count() == 0) return;
  const TListeDocuments& documents = Cible().ListeDocuments();
  for (int d = 0; d < documents.Count(); ++d) {
    const TDocument& document = *documents.Valeur(d);
    const int n = document.Pages().Count();
    int k = 0;
    for (const TPage& page : document.Pages()) {
      ++k;
      const TRect rect = reservations.RectPageNumero(page.FNumeroPage);
      TCanvas* canvas = GetCanvasApercu(page.FNumeroPage);
      // `k` is the rank within the document and `n` its length: pages 4 to 6 of the run can be 1
      // to 3 of 3. A page is passed over if it reserved no rectangle, if its canvas is closed, or
      // if it is alone in its document and such pages are not to be numbered.
      if (!(reservations.AvecPageDeDocumentUnique || n > 1) || !canvas || rect.EstVide()) continue;
      TFontSauvegarde sauvegarde(&canvas->Font);
      canvas->Font.Name = FReservationRectsNumeroPage->Police().FNom;
      canvas->Font.Height = -FReservationRectsNumeroPage->Police().TailleSouhaiteeEnPixels();
      canvas->Font.Style = reservations.Style();
      if (FOptions->FDebugTrace) TTraceDebug::TraceZone(*canvas, rect, "debug no page", clVertTrace);
      TDessinImp::EcrireTexteAjuste(*canvas, rect, reservations.TexteNumero(k, n), 1,
                                    HorizontalDe(reservations.Alignment()), 2, false, QString());
    }
  }
}

// ---- Pages

void TRapport::ValiderGenerationPage() { FListeCanevasPages.clear(); }

// Canvases and buffer go before the pages they draw on. The page is marked finished so that
// TerminerPage has nothing to do, and the target's document list is emptied because its numbers
// refer to pages that are gone.
void TRapport::LibererPages() {
  FListeCanevasPages.clear();
  OublierTampon();
  FListePages.clear();
  FPageTerminee = true;
  DefinirConvertisseurUnitesImp(nullptr);
  if (FCibleCourante) {
    FCibleCourante->RestaurerConfiguration();
    FCibleCourante->ListeDocuments().Clear();
  }
  FImprimableCourant = nullptr;
}

void TRapport::LancerApercu() {
  // Set before the target generates the pages, so that it already holds while they are drawn.
  FEstApercu = true;
  Cible().LancerApercu();
  ValiderGenerationPage();
}

void TRapport::LibererApercu() {
  FEstApercu = false;
  Cible().LibererApercu();
}

bool TRapport::Lancer() { return Cible().Lancer(); }

void TRapport::SetRangePage(int32_t premiere, int32_t derniere) {
  Cible().ListeDocuments().SetPremierePage(premiere);
  Cible().ListeDocuments().SetDernierePage(derniere);
}

// Page numbers start at 1, as in the document list; a number out of range gives null.
TMetafile* TRapport::GetPageApercu(int numero) const {
  return numero >= 1 && numero <= int(FListePages.size()) ? FListePages[std::size_t(numero - 1)].get() : nullptr;
}

TCanvas* TRapport::GetCanvasApercu(int numero) const {
  return numero >= 1 && numero <= int(FListeCanevasPages.size())
             ? &FListeCanevasPages[std::size_t(numero - 1)]->Canvas()
             : nullptr;
}

// Finds a page by its place when the documents are read one after the other, which can differ from
// the order of generation. With documents of 3 and 2 pages, place 4 becomes 4 - 3 = 1, the first
// page of the second document.
TMetafile* TRapport::GetPageApercuParOrdre(int ordre) const {
  if (!FCibleCourante || ordre < 1) return nullptr;
  const TListeDocuments& documents = FCibleCourante->ListeDocuments();
  if (ordre > documents.NombrePagesTotal()) return nullptr;
  for (int d = 0; d < documents.Count(); ++d) {
    const TypeEnsemblePages& pages = documents.Valeur(d)->Pages();
    if (ordre <= pages.Count()) return GetPageApercu(pages[ordre - 1].FNumeroPage);
    ordre -= pages.Count();
  }
  return nullptr;
}

TCanvas* TRapport::GetCanevasCourant() const {
  // While a buffer exists, drawing goes there and not on the sheet, which receives it only at the
  // end of the page.
  if (FCanvasTampon) return &FCanvasTampon->Canvas();
  return FListeCanevasPages.empty() ? nullptr : &FListeCanevasPages.back()->Canvas();
}

bool TRapport::AffecterPageDansStreamImage(int numeroPage, QIODevice& fluxImage, bool) const {
  const TMetafile* page = GetPageApercu(numeroPage);
  if (!page) return false;
  const TConvertisseurUnitesImp* conv = ConvertisseurUnitesImp();
  const QSize taille = page->TaillePixels();
  // Reduced to screen size when a converter is set: 2480 pixels at 300 per inch come to about 794
  // on a 96 per inch screen. Without one the recorded size is kept.
  const QSize ecran = conv ? QSize(conv->PixelsEnPixelsEcranX(taille.width()), conv->PixelsEnPixelsEcranY(taille.height()))
                           : taille;
  // At least 1 x 1, because a QImage of zero size is null and could not be painted or saved.
  QImage image(ecran.expandedTo(QSize(1, 1)), QImage::Format_RGB32);
  image.fill(Qt::white);
  {
    // The inner scope ends the painter before the image is saved.
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    if (!taille.isEmpty()) painter.scale(double(ecran.width()) / taille.width(), double(ecran.height()) / taille.height());
    DessinerMetafile(painter, 0, 0, *page);
  }
  return image.save(&fluxImage, "PNG");
}

// Paints the whole paper white, margins included, on the current canvas, which is the buffer when
// copies are repeated. It covers what has been drawn there so far.
void TRapport::EffacerPageComplete() {
  TCanvas* canvas = GetCanevasCourant();
  if (!canvas) return;
  const TConvertisseurUnitesImp& conv = ConvertisseurUnitesImpCourant();
  // Tenths of a millimetre: 254 to the inch.
  const int largeur = conv.InchesEnPixelsX(FTaillePapier.width() / 254.0L);
  const int hauteur = conv.InchesEnPixelsY(FTaillePapier.height() / 254.0L);
  TDessinImp::PeindreRect(*canvas, TRect{0, 0, largeur, hauteur}, 0xFFFFFF);
}

bool TRapport::EstFormatA4(QSize taillePapier) {
  // Within 1 cm on each side, and in portrait only: 2970 x 2100 is refused.
  return std::abs(taillePapier.height() - 2970) <= 100 && std::abs(taillePapier.width() - 2100) <= 100;
}

bool TRapport::EstFormatEnveloppeAutorise() const {
  return FCibleCourante &&
         (FTypeCibleCourante == TypeCibleRapport::impCibleImprimante ||
          FTypeCibleCourante == TypeCibleRapport::impCiblePDF) &&
         FOptions->FOrientation == TPrinterOrientation::poPortrait && EstFormatA4();
}

// ---- Blocks

TBlocImpression* TRapport::GetBloc(const TGouttieres* gouttieres, QSize tailleBloc, bool forceAGauche) {
  // FBloc is the only block and is lent again each time, so one loan must end before the next
  // begins.
  if (FBlocEstReserve) throw EExceptionImpression(ChargerChaine(ImpressionMecanisme_RS_BlocVerrouille));
  // One step is remembered, so that ReleaseBloc can undo this loan if nothing gets drawn.
  FAnciennePosBlocLibre = FPosBlocLibre;
  FAnciennePosLigneLibreY = FPosLigneLibreY;
  const int gh = gouttieres ? gouttieres->EnPixels(0) : 0;
  const int gv = gouttieres ? gouttieres->EnPixels(1) : 0;
  const int droiteZone = FOriginePage.x() + FTaillePage.width();
  const int basZone = FOriginePage.y() + FTaillePage.height();
  auto depasse = [&](const TRect& r) { return r.Right > droiteZone || r.Bottom > basZone; };

  QPoint coin = FPosBlocLibre;
  // The gutter separates blocks, so it is left out against the left and top edges of the drawing
  // area.
  if (coin.x() != FOriginePage.x()) coin.rx() += gh;
  if (coin.y() != FOriginePage.y()) coin.ry() += gv;
  TRect rect{coin.x(), coin.y(), coin.x() + tailleBloc.width(), coin.y() + tailleBloc.height()};
  if (forceAGauche || depasse(rect)) {
    // A new row under the current one; its blocks share its top line.
    const int hautLigne = FPosLigneLibreY;
    // FPosLigneLibreY is the bottom of the tallest block so far, so the new row clears the whole
    // previous one.
    coin = QPoint(FOriginePage.x(), hautLigne + (hautLigne != FOriginePage.y() ? gv : 0));
    rect = TRect{coin.x(), coin.y(), coin.x() + tailleBloc.width(), coin.y() + tailleBloc.height()};
    if (depasse(rect)) {
      FAnciennePosLigneLibreY = -1;
      // Not even a new row has room. The free position has not moved and nothing is reserved, so
      // the caller can turn the page without a release.
      return nullptr;
    }
    // The row's top is stored without its gutter, since the next call adds it again. With a row
    // ending at 100 and a gutter of 10, the first block goes to 110 and the second to 100 + 10 =
    // 110 as well; storing 110 would push the second down to 120.
    FPosBlocLibre = QPoint(rect.Right, hautLigne);
    FPosLigneLibreY = rect.Bottom;
  } else {
    FPosBlocLibre = QPoint(rect.Right, FPosBlocLibre.y());
    // A lower block beside a taller one does not raise the row's bottom.
    FPosLigneLibreY = std::max(FPosLigneLibreY, rect.Bottom);
  }
  TCanvas* canvas = GetCanevasCourant();
  // Clipping left by an earlier drawing would cut off this block.
  if (canvas && canvas->Painter().hasClipping()) canvas->Painter().setClipping(false);
  FBloc.Reset(canvas, rect);
  FBlocEstReserve = true;
  return &FBloc;
}

// With `estResteVierge` the position goes back to where it was before the loan; otherwise the
// place stays taken. The caller's pointer is set to null, because the same object serves the next
// loan.
void TRapport::ReleaseBloc(TBlocImpression*& bloc, bool estResteVierge) {
  FBlocEstReserve = false;
  if (estResteVierge) {
    FPosBlocLibre = FAnciennePosBlocLibre;
    FPosLigneLibreY = FAnciennePosLigneLibreY;
  } else {
    FAnciennePosLigneLibreY = -1;
  }
  bloc = nullptr;
}

// Lowers the reserved bottom to what was really drawn: a block lent down to 500 but drawn down to
// 180, beside one ending at 300, leaves the row's bottom at 300.
void TRapport::AppliquerBlocAdaptatif(const TBlocImpression& bloc) {
  // Never above a taller block lent before it in the same row.
  FPosLigneLibreY = std::max(FAnciennePosLigneLibreY, bloc.PremierPixelYLibre());
}

QSize TRapport::TailleLibrePage() const {
  // Full-width space below the current row. Room to the right of the last block is not counted,
  // and the gutter before a new row is not taken off.
  return QSize(FTaillePage.width(), FOriginePage.y() + FTaillePage.height() - FPosLigneLibreY);
}

QSize TRapport::DecoupageRegulierDeLaPage(int nbX, int nbY, const TGouttieres& gouttieres) const {
  return DecoupageRegulier(nbX, nbY, gouttieres, FTaillePage);
}

QSize TRapport::DecoupageRegulier(int nbX, int nbY, const TGouttieres& gouttieres, QSize taille) {
  nbX = std::max(1, nbX);
  nbY = std::max(1, nbY);
  // The gutters between the parts are taken off before dividing: 1000 wide in 3 with a gutter of
  // 20 gives (1000 - 40) / 3 = 320. Counts below 1 are taken as 1, which also keeps the divisor
  // above zero.
  return QSize((taille.width() - gouttieres.EnPixels(0) * (nbX - 1)) / nbX,
               (taille.height() - gouttieres.EnPixels(1) * (nbY - 1)) / nbY);
}

// ---- Progression

void TRapport::InitProgression(uint32_t maximum) {
  if (!FProgression) return;
  FProgression->SetValeurMin(0);
  FProgression->SetValeur(0);
  FProgression->SetValeurMax(maximum);
}

void TRapport::Progresser(uint32_t variation) {
  if (!FProgression) return;
  // An interruption leaves the pass through an exception, so that the guards above release the
  // block and restore the orientation on the way.
  if (FProgression->EstInterrompu())
    throw EExceptionImpressionInterruption(ChargerChaine(ImpressionUtil_RS_InterruptionImpression));
  FProgression->Avancer(variation);
  // Lets the window react during a long run; a request to stop received here is seen at the next
  // call.
  QCoreApplication::processEvents();
}

void TRapport::TextInfoProgression(const QString& texte) {
  if (FProgression) FProgression->SetTexteInfoProgression(texte);
}

void TRapport::TitreInfoProgression(const QString& titre) {
  if (FProgression) FProgression->SetTexte(titre);
}

void TRapport::MasquerProgression() {
  if (FProgression) FProgression->Masquer();
}

void TRapport::AfficherProgression() {
  if (FProgression) FProgression->Afficher();
}
