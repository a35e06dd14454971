/*
 * Builds and takes down, around each test, the process-wide state that option code depends on.
 * SetUp empties the program folder, registers as a service a message stack with the test user on
 * it, then creates the journal. TearDown releases the journal first, then removes the service, the
 * option context and the files.
 */
#pragma once
// What the option tests share: the program folder of the test process, a
// real journal whose file the tests read, and a user who answers questions.

#include <gtest/gtest.h>

#include "foundation/application/MessageSimple.h"
#include "foundation/noyau/DictionnaireExtensions.h"
#include "foundation/tests/ImpressionQt.h"
#include "foundation/tests/OutilsEssais.h"
#include "platform/tests/JournalEssai.h"
#include "serialisation/options/OptionsWrapper.h"

// Answers every question with a set answer and remembers the questions.
class TUtilisateurEssai : public TImplemente<TObjetInterfacable, IGestionMessageSimple> {
 public:
  TUtilisateurEssai() : TImplemente(true) {}
  int AfficherMessage(bool, const QString& message, const QString& titre, int8_t genre, uint8_t boutons, QWidget*, bool,
                      bool) override {
    // The four lists grow together, so one index describes one question in all of them.
    Questions.append(message);
    Titres.append(titre);
    Genres.append(genre);
    Boutons.append(boutons);
    return Reponse;
  }
  // Leaves no trace in the lists, so a test cannot count delayed messages through them.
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
    ViderDossierProgrammeEssai();
    IPtr<IPileGestionMessageSimple> pile(Creer<TPileGestionMessageSimple>());
    Utilisateur = Creer<TUtilisateurEssai>();
    pile->Empiler(Utilisateur.get());
    AjouterService<IPileGestionMessageSimple>(pile.get());
    Journal = std::make_unique<TJournalEssai>();
  }
  void TearDown() override {
    Journal.reset();
    TSingletonDictionnaireExtensions::SupprimerExtension(IPileGestionMessageSimple::IID);
    // Drops the context a test set through Contexte, so that the next test does not inherit it.
    DefinirContexteOptions(std::nullopt);
    ViderDossierProgrammeEssai();
  }
  static void Contexte(bool debug, bool service) { DefinirContexteOptions(TypeContexteOptions{debug, service}); }
  static QString Fichier(const QString& nom) { return DossierProgrammeEssai() + nom; }
  static void EcrireFichier(const QString& nom, const QByteArray& contenu) {
    // A failed ASSERT_TRUE returns from this helper only; the calling test goes on.
    ASSERT_TRUE(EcrireFichierEssai(Fichier(nom), contenu));
  }
  static QByteArray LireFichier(const QString& nom) { return LireFichierEssai(Fichier(nom)); }
  QString ContenuJournal() const { return Journal->Contenu(); }

  IPtr<TUtilisateurEssai> Utilisateur;
  std::unique_ptr<TJournalEssai> Journal;
};
