#pragma once
// What the option tests share: the program folder of the test process, a
// real journal whose file the tests read, and a user who answers questions.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "foundation/DictionnaireExtensions.h"
#include "foundation/MessageSimple.h"
#include "foundation/tests/OutilsEssais.h"
#include "platform/Journaux.h"
#include "serialisation/OptionsWrapper.h"

// Answers every question with a set answer and remembers the questions.
class TUtilisateurEssai : public TImplemente<TObjetInterfacable, IGestionMessageSimple> {
 public:
  TUtilisateurEssai() : TImplemente(true) {}
  int AfficherMessage(bool, const QString& message, const QString& titre, int8_t genre, uint8_t boutons, QWidget*, bool,
                      bool) override {
    Questions.append(message);
    Titres.append(titre);
    Genres.append(genre);
    Boutons.append(boutons);
    return Reponse;
  }
  void AfficherMessageAvecDelai(const QString&, const QString&, int, int8_t, uint8_t, bool) override {}
  bool GetOption() override { return false; }

  int Reponse = ResultatModal::Oui;
  QStringList Questions, Titres;
  QList<int8_t> Genres;
  QList<uint8_t> Boutons;
};

class EnvironnementOptions : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(DossierProgrammeEssai(), QDir(DossierProgrammeEssai()).absolutePath() + "/");
    Vider();
    IPtr<IPileGestionMessageSimple> pile(Creer<TPileGestionMessageSimple>());
    Utilisateur = Creer<TUtilisateurEssai>();
    pile->Empiler(Utilisateur.get());
    AjouterService<IPileGestionMessageSimple>(pile.get());
    Journaux = Creer<TJournaux>(DossierJournal.path());
    Journaux->Initialiser();
    Journaux->SetActif(TypeGenreJournalEvenement::GJE_Windows, false);
    AjouterService<IJournauxEvenements>(Journaux.get());
  }
  void TearDown() override {
    TSingletonDictionnaireExtensions::SupprimerExtension(IPileGestionMessageSimple::IID);
    TSingletonDictionnaireExtensions::SupprimerExtension(IJournauxEvenements::IID);
    DefinirContexteOptions(std::nullopt);
    Vider();
  }
  static void Vider() {
    QDir dossier(DossierProgrammeEssai());
    for (const QString& f : dossier.entryList(QDir::Files | QDir::Hidden)) dossier.remove(f);
  }
  static void Contexte(bool debug, bool service) { DefinirContexteOptions(TypeContexteOptions{debug, service}); }
  static QString Fichier(const QString& nom) { return DossierProgrammeEssai() + nom; }
  static void EcrireFichier(const QString& nom, const QByteArray& contenu) {
    QFile f(Fichier(nom));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(contenu);
  }
  static QByteArray LireFichier(const QString& nom) {
    QFile f(Fichier(nom));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }
  QString ContenuJournal() const {
    QFile f(Journaux->GetNomFichier(TypeGenreJournalEvenement::GJE_HTML));
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
  }

  QTemporaryDir DossierJournal;
  IPtr<TUtilisateurEssai> Utilisateur;
  IPtr<IJournauxEvenements> Journaux;
};
