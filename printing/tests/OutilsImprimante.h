#pragma once
// Test vocabulary of the printer target: the reading of pdfinfo and
// pdftotext, a box handler that answers what the test chose, and a report of
// pages of one black block each, cut into named documents.

#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

#include "printing/cibles/CibleImprimante.h"
#include "printing/tests/OutilsImpression.h"
#include "printing/tests/OutilsRapport.h"
#include "printing/utilitaires/ImpressionUtil.h"

namespace test_impression {

inline QString SortieProgramme(const QString& programme, const QStringList& arguments) {
  QProcess p;
  p.start(programme, arguments);
  p.waitForFinished(60000);
  return QString::fromUtf8(p.readAllStandardOutput());
}

inline QString ChampPdf(const QString& fichier, const QString& champ) {
  for (const QString& ligne : SortieProgramme("pdfinfo", {fichier}).split('\n'))
    if (ligne.startsWith(champ + ':')) return ligne.mid(champ.size() + 1).trimmed();
  return "(absent)";
}

// The first page of the PDF as a picture at that resolution, kept at `png` when given.
inline QImage PagePdf(const QString& fichier, int ppp, const QString& png = QString()) {
  QTemporaryDir dossier;
  const QString base = dossier.filePath("page");
  SortieProgramme("pdftoppm", {"-png", "-r", QString::number(ppp), "-f", "1", "-l", "1", "-singlefile", fichier, base});
  QImage image(base + ".png");
  if (!png.isEmpty()) image.save(png);
  return image;
}

// Records each box and answers `Reponse`.
class TGestionnaireReponse : public TImplemente<TObjetInterfacable, IGestionMessageSimple> {
 public:
  TGestionnaireReponse(QList<TBoiteEnregistree>* boites, int reponse)
      : TImplemente(true), FBoites(boites), FReponse(reponse) {}
  int AfficherMessage(bool afficher, const QString& message, const QString& titre, int8_t genre, uint8_t boutons,
                      QWidget*, bool, bool) override {
    FBoites->append({message, titre, genre, boutons, afficher});
    return FReponse;
  }
  void AfficherMessageAvecDelai(const QString&, const QString&, int, int8_t, uint8_t, bool) override {}
  bool GetOption() override { return false; }

 private:
  QList<TBoiteEnregistree>* FBoites;
  int FReponse;
};

class TBoitesRepondues {
 public:
  explicit TBoitesRepondues(int reponse) {
    AjouterService<IPileGestionMessageSimple>(
        Creer<TPileGestionMessageSimple>(Creer<TGestionnaireReponse>(&Boites, reponse)));
  }
  ~TBoitesRepondues() { TSingletonDictionnaireExtensions::SupprimerExtension(IPileGestionMessageSimple::IID); }
  QList<TBoiteEnregistree> Boites;
};

// `nombre` pages of one block each on the target's page; `nomDocument` names
// the document of each page.
inline TImprimableBlocs* PagesDUnBloc(TRapport& rapport, TCibleRapport& cible, int nombre,
                                      std::function<QString(uint32_t)> nomDocument = {}) {
  rapport.ConfigurerCible();
  QSize page;
  cible.GetTaillePage(page);
  auto* imprimable = new TImprimableBlocs(&rapport, std::vector<int>(std::size_t(nombre), page.height() * 6 / 10));
  imprimable->Largeur = page.width() / 2;
  imprimable->NomDocument = std::move(nomDocument);
  return imprimable;
}

}  // namespace test_impression
