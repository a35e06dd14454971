#pragma once
// The printer target: pages recorded at the printer's resolution and sent to
// the print server (CUPS) through a QPrinter, one job per document when the
// options split. The printer's settings as they were before a job are kept
// in a record per printer (copies, collation, quality, paper, orientation)
// and put back by RestaurerConfiguration.

#include <QString>
#include <memory>

#include "printing/etats/Rapport.h"

class QPainter;
class QPrinter;

// The printer settings that a job changes, with the printer they belong to.
struct TReglagesImprimante {
  // The printer's name, cut to 32 characters; empty: nothing saved.
  QString FNomPeripherique;
  int FCopies = 1;
  bool FCopiesTriees = false;
  int FQualite = 0;
  int FFormatPapier = 0;
  TPrinterOrientation FOrientation = TPrinterOrientation::poPortrait;

  static QString CleNom(const QString& nomImprimante) { return nomImprimante.left(32); }
};

class TCibleRapportImprimante : public TCibleRapport {
 public:
  static constexpr const char* NomClasse = "TCibleRapportImprimante";
  // On the default printer, or on `nomImprimante` when given.
  explicit TCibleRapportImprimante(TRapport* rapport, const QString& nomImprimante = QString());
  ~TCibleRapportImprimante() override;

  TOptionsCibleImprimante& OptionsImprimante() { return static_cast<TOptionsCibleImprimante&>(Options()); }
  QPrinter& Imprimante() const { return *FImprimante; }
  // Another printer of the server becomes the target's (the print dialog's choice).
  void ChoisirImprimante(const QString& nomImprimante);
  const TReglagesImprimante& Sauvegarde() const { return FSauvegarde; }

  std::unique_ptr<TOptionsCible> CreerOptions() override;
  std::unique_ptr<TConvertisseurUnitesImp> CreerConvertisseur() override;
  // The printable page in device pixels.
  void GetTaillePage(QSize& taille) override;
  // The whole sheet in device pixels; the report's page becomes GetTaillePage.
  void GetTaillePapierPixels(QSize& taille) override;
  void CreerMetafileEtCanvas(std::unique_ptr<TMetafile>& metafile,
                             std::unique_ptr<TMetafileCanvas>& canvas) override;
  // Saves the printer's settings, then writes the options into them.
  void ConfigurerCible() override;
  void OrienterCible(TPrinterOrientation orientation) override;
  // The printer's settings into the options and the report's paper; the
  // papers listed; cibleModifiee when the paper changed.
  void LireConfigurationCible(bool& cibleModifiee) override;
  void SetCollate(bool triees);
  // The printer's non-printable margins into the options again.
  void CalculerMarges();
  // Puts the saved settings back on the same printer; clears the saved copy in any case.
  void RestaurerConfiguration() override;
  // Confirms a job above the alert limit, prints the range, frees the pages.
  // EExceptionImpression while another job of this target is running.
  bool Lancer() override;

  // The current settings of the printer.
  TReglagesImprimante ReglagesCourants() const;
  // The question before a job larger than the alert limit; false: refused.
  static bool ConfirmerGrosTravail(int nombrePages);
  // The paper kept among those listed: the choice when listed, else A4
  // (9) when listed, else the first; the choice when none is listed.
  static int16_t ChoisirPapier(const QList<std::pair<QString, int16_t>>& papiers, int16_t choix);

 protected:
  // Prints the document's pages within [premiere, derniere] as one job under that title.
  bool ImprimerDocument(const TDocument& document, int32_t premiere, int32_t derniere, const QString& titre);

 private:
  void AppliquerReglages(const TReglagesImprimante& reglages);
  // The physical sheet in tenths of a millimetre.
  QSize TaillePapierDixiemes(bool arrondi) const;

  std::unique_ptr<QPrinter> FImprimante;
  TReglagesImprimante FSauvegarde;
  bool FTravailEnCours = false;
};
