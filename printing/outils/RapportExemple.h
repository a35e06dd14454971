/*
 * Builds a timetable report for two classes and delivers it either as images in memory or as PDF
 * files. A source gives a class name and a line count; the printable steps through it with a
 * cursor that starts on the title, and printing certain rows fills a list of notes that the notes
 * block later prints and empties. Both entry functions attach a target before filling in the
 * report. The image path then generates, validates, renders and frees the pages itself, while the
 * PDF path leaves that run to the target's Lancer.
 */
#pragma once
// The sample report of the printing gallery: the timetable lines of two
// classes (one source each), each class on its own pages, its notes
// (cross-references) gathered after its lines, page numbers in the
// reserved corners; and the same report four to a sheet.

#include <QImage>
#include <QStringList>
#include <memory>
#include <vector>

#include "printing/cibles/CiblePdf.h"
#include "printing/etats/CibleMemoire.h"

namespace galerie_impression {

class TSourceClasse : public TSourceImprimable {
 public:
  TSourceClasse(QString nom, int nbLignes) : Nom(std::move(nom)), NbLignes(nbLignes) {}
  QString Nom;
  int NbLignes;
};

// A title, then one framed row per timetable line; every third line carries a note.
class TImprimableEmploiDuTemps : public TImprimable {
 public:
  explicit TImprimableEmploiDuTemps(TRapport* rapport) : TImprimable(rapport), FRapport(rapport) {
    // Must come first: the next two lines write through Options().
    SetOptions(std::make_unique<TOptionsImprimable>());
    Options().FGestionRenvois = TypeGestionRenvoisImp::impRenvoisCumulesALaFin;
    Options().FGouttieresBlocs = TGouttieres(0.3L, 0.3L);
  }
  ~TImprimableEmploiDuTemps() override { FNotes.clear(); }

  // Puts the cursor back before the first row and drops pending notes, so numbering restarts at 1
  // for the source about to be printed.
  void Initialiser() override {
    TImprimable::Initialiser();
    FLigne = -1;
    FNotes.clear();
    // The cast is unchecked, so the report may hold only TSourceClasse sources while this
    // printable is in use.
    const auto* source = static_cast<TSourceClasse*>(SourceImprimable());
    FClasse = source ? source->Nom : QString();
  }
  // Picks the size from the state: a notes block takes one line per note plus a heading (3 notes
  // make 4 lines), the title takes 2 lines, and a row takes 1 line at half the width left after
  // the gutter. With a width of 1000 and a gutter of 20, a row is 490 wide.
  void DefinirBloc(bool nouvellePage, bool renvois, TypeOptionsBloc& options, QSize& taille) override {
    TImprimable::DefinirBloc(nouvellePage, renvois, options, taille);
    const int ligne = Options().HauteurLigneStd(4);
    // Discards the block options set by the base class; only the size is carried on from there.
    options = {};
    if (renvois) {
      taille = QSize(taille.width(), ligne * (int(FNotes.size()) + 1));
    } else if (FLigne < 0) {
      taille = QSize(taille.width(), ligne * 2);
    } else {
      // Two columns of lines.
      taille = QSize((taille.width() - Options().FGouttieresBlocs.EnPixels(0)) / 2, ligne);
    }
  }
  // Draws the title or the row the cursor points at, without moving the cursor: that is Avancer's
  // work. Printing a row may also append a note, so drawing the same row twice would record its
  // note twice.
  bool Imprimer(TBlocImpression& bloc, bool) override {
    AffecterPoliceParDefaut(bloc);
    TCanvas& c = *bloc.Canvas();
    const auto* source = static_cast<TSourceClasse*>(SourceImprimable());
    if (FLigne < 0) {
      bloc.PeindreRect(bloc.Rect(), 0xF0E0D0);
      c.Font.Style.Bits = TFontStyles::fsBold;
      EcrireTexteAjusteAvecMarges(c, bloc.Rect(), "Emploi du temps de la classe " + source->Nom, 0, 2, 2, true, ".");
      TReservationRectsNumeroPage& numeros = FRapport->ReservationRectsNumeroPage();
      if (numeros.AjouterPage(FRapport->NumeroDernierePage())) {
        const TRect r = bloc.Rect();
        // The rectangle ends 10 pixels before the right edge and is 10 pixels wider than the
        // number's text, in the upper half of the title. With a right edge at 1000 and a text of
        // 40, it runs from 940 to 990.
        numeros.SetDernierRect(TRect{r.Right - numeros.LargeurTexteEnPixels(c) - 20, r.Top, r.Right - 10,
                                     r.Top + r.Height() / 2});
      }
      bloc.AvancerLigneRef(1, true);
      return true;
    }
    static const QStringList matieres{"Mathématiques", "Français", "Histoire-géographie", "Anglais",
                                      "Physique-chimie", "SVT", "EPS", "Technologie"};
    static const QStringList jours{"Lundi", "Mardi", "Mercredi", "Jeudi", "Vendredi"};
    const QString texte = QString("%1 %2h : %3").arg(jours[FLigne % 5]).arg(8 + FLigne % 9).arg(matieres[FLigne % 8]);
    bloc.EncadrerRect(bloc.Rect(), {TypeTraitCellule::impTraitCadre});
    if (FLigne % 3 == 2) {
      FNotes << QString("(%1) %2 : salle %3").arg(FNotes.size() + 1).arg(texte).arg(100 + FLigne);
      EcrireTexteAjusteAvecMarges(c, bloc.Rect(), texte + QString(" (%1)").arg(FNotes.size()), 0, 0, 2, true, ".");
    } else {
      EcrireTexteAjusteAvecMarges(c, bloc.Rect(), texte, 0, 0, 2, true, ".");
    }
    bloc.AvancerLigneRef(1, true);
    return true;
  }
  void ImprimerRenvois(TBlocImpression& bloc, bool) override {
    AffecterPoliceParDefaut(bloc);
    TCanvas& c = *bloc.Canvas();
    bloc.PeindreRect(bloc.Rect(), 0xE8F4E8);
    bloc.SetNbLignesLibres(int(FNotes.size()) + 1);
    c.Font.Style.Bits = TFontStyles::fsItalic;
    EcrireTexteAjusteAvecMarges(c, bloc.GetLignes(0, 1), "Renvois", 0, 0, 2, true, ".");
    c.Font.Style.Bits = 0;
    for (int i = 0; i < FNotes.size(); ++i)
      EcrireTexteAjusteAvecMarges(c, bloc.GetLignes(i + 1, 1), FNotes[i], 0, 0, 2, true, ".");
    bloc.AvancerLigneRef(int(FNotes.size()) + 1, true);
    // Cleared last, since the lines above still read the list; AvecRenvois then answers false
    // until another note is recorded.
    FNotes.clear();
  }
  void Avancer() override { ++FLigne; }
  // The cursor runs from -1 to NbLignes - 1, so 70 lines make 71 blocks with the title. A missing
  // source counts as exhausted.
  bool EstEpuise() override {
    const auto* source = static_cast<TSourceClasse*>(SourceImprimable());
    return !source || FLigne >= source->NbLignes;
  }
  bool AvecRenvois() override { return !FNotes.isEmpty(); }
  // The page left when the next class starts is still this class's.
  void NouveauDocument(uint32_t, QString& nom) override { nom = FClasse; }

 private:
  TRapport* FRapport;
  // -1 stands for the title, 0 and above for the timetable rows.
  int FLigne = -1;
  QStringList FNotes;
  QString FClasse;
};

inline void PreparerRapportExemple(TRapport& rapport, bool quatreParFeuille) {
  TOptionsRapport& o = rapport.Options();
  o.FOrientation = TPrinterOrientation::poPortrait;
  o.FEnteteGauche = "Collège Jean Moulin";
  o.FAvecBase = true;
  o.FNomBase = "Emplois 2026-2027";
  o.FPied = QStringList{"Document de démonstration du moteur d'états"};
  if (quatreParFeuille) o.FNbRepetitionsPourMassicotage = 4;
  new TImprimableEmploiDuTemps(&rapport);
  rapport.AjouterSourceImprimable(std::make_unique<TSourceClasse>("6e A", quatreParFeuille ? 12 : 70));
  rapport.AjouterSourceImprimable(std::make_unique<TSourceClasse>("5e B", quatreParFeuille ? 9 : 40));
}

// The report's pages rendered at `ppp`, four copies to a sheet when asked.
inline std::vector<QImage> PagesRapportExemple(int ppp, bool quatreParFeuille) {
  TRapport rapport;
  TCibleMemoire cible(&rapport, TCibleMemoire::FeuilleA4(ppp), ppp);
  rapport.SetCibleRapport(&cible, TypeCibleRapport::impCibleAucune);
  PreparerRapportExemple(rapport, quatreParFeuille);
  rapport.GenererPages();
  rapport.ValiderGenerationPage();
  std::vector<QImage> pages;
  // Page numbers start at 1, and rendering has to happen before LibererPages.
  for (int i = 1; i <= rapport.NumeroDernierePage(); ++i) pages.push_back(cible.RendrePage(i));
  rapport.LibererPages();
  return pages;
}

}  // namespace galerie_impression

namespace galerie_impression {

// The sample report through the PDF target into `dossier`: one file per class.
inline bool PdfRapportExemple(const QString& dossier) {
  TRapport rapport;
  TCibleRapportPDF cible(&rapport);
  rapport.SetCibleRapport(&cible, TypeCibleRapport::impCiblePDF);
  PreparerRapportExemple(rapport, false);
  rapport.Options().FNomDuJob = "Emplois";
  cible.OptionsPDF().FRenduImage.SetFormatDocument(TypeFormatDocument::impA4);
  cible.OptionsPDF().FRepertoire = dossier;
  // No folder dialog: the files go straight to the caller's folder.
  cible.OptionsPDF().FConfirmationRepertoire = false;
  cible.OptionsPDF().FUnDocumentParRessource = true;
  return cible.Lancer();
}

}  // namespace galerie_impression
