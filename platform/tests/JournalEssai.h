#pragma once
// A real journal in a temporary folder, registered as the journals service
// for the life of the object (the system log off), and the text of its file.

#include <QFile>
#include <QTemporaryDir>

#include "foundation/noyau/DictionnaireExtensions.h"
#include "platform/journaux/Journaux.h"

class TJournalEssai {
 public:
  TJournalEssai() : FJournaux(Creer<TJournaux>(FDossier.path())) {
    FJournaux->Initialiser();
    FJournaux->SetActif(TypeGenreJournalEvenement::GJE_Windows, false);
    AjouterService<IJournauxEvenements>(FJournaux.get());
  }
  ~TJournalEssai() { TSingletonDictionnaireExtensions::SupprimerExtension(IJournauxEvenements::IID); }
  TJournalEssai(const TJournalEssai&) = delete;
  TJournalEssai& operator=(const TJournalEssai&) = delete;

  QString Contenu() const {
    QFile f(FJournaux->GetNomFichier(TypeGenreJournalEvenement::GJE_HTML));
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
  }

 private:
  QTemporaryDir FDossier;
  IPtr<IJournauxEvenements> FJournaux;
};
