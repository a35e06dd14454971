#pragma once
// The PDF target: pages recorded like the screen target's, written into PDF
// files by QPdfWriter, then given their producer, author and, when the
// options forbid changes, their encryption (FinitionPdf.h). One file
// "<job>.pdf", or with splitting one "<job> <document>.pdf" per document.

#include <QStringList>

#include "printing/cibles/CibleEcran.h"

class TCibleRapportPDF : public TCibleRapportEcran {
 public:
  static constexpr const char* NomClasse = "TCibleRapportPDF";
  explicit TCibleRapportPDF(TRapport* rapport) : TCibleRapportEcran(rapport) {}

  TOptionsCiblePDF& OptionsPDF() { return static_cast<TOptionsCiblePDF&>(Options()); }
  std::unique_ptr<TOptionsCible> CreerOptions() override;

  // Generates the pages when there are none, writes the files and frees the
  // pages. False when the user cancelled or a file could not be written
  // (the other documents are written all the same).
  bool Lancer() override;

  // The owner password of encrypted files; empty (the default), each file gets a random one.
  QString MotDePasseProprietaire;
  // The files written by the last Lancer.
  QStringList FichiersEcrits;

 protected:
  // With ConfirmationRepertoire: the folder, and the file's path without
  // ".pdf" in `nom` (given the job's name), asked in the save dialog; false
  // when cancelled.
  virtual bool DemanderEmplacement(QString& dossier, QString& nom, bool unSeulFichier);
  // When splitting would replace files: one question for them all; false: none is written.
  virtual bool ConfirmerRemplacement(const QStringList& existants);
  // Writes one document into `chemin`; false (nothing shown) when there is no page.
  bool GenererUnDocumentPDF(const TDocument& document, const QString& chemin);
};
