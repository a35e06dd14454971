/*
 * Gives each test a private registry and scripted answers, so that windows can ask questions and
 * open dialogs without a user. SetUp installs the registry store, the message service and the
 * dialog hook; the last two record what they are asked and take answers from the front of queues
 * the test fills. TearDown removes them before the members they point to are destroyed.
 */
#pragma once
// What the import windows' tests share: the messages shown (title and
// text) with the answers to give, a registry in a temporary folder, the
// program folder moved there, and the file dialogs answered.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <deque>

#include "foundation/application/MessageSimple.h"
#include "foundation/fichiers/RepertoireProgramme.h"
#include "foundation/noyau/DictionnaireExtensions.h"
#include "foundation/registre/Registre.h"
#include "import/ecrans/DialoguesImport.h"
#include "lists/navigation/GroupesDeTravail.h"
#include "platform/reglages/MagasinRegistreFichier.h"

struct TMessageEcranEssai {
  QString Titre;
  QString Texte;
  uint8_t Boutons = 0;
};

class TMessagesEcranEssai : public TImplemente<TObjetInterfacable, IGestionMessageSimple> {
 public:
  // Both pointers belong to the fixture, which must outlive the service.
  TMessagesEcranEssai(std::vector<TMessageEcranEssai>* messages, std::deque<int>* reponses)
      : TImplemente(true), FMessages(messages), FReponses(reponses) {}
  int AfficherMessage(bool, const QString& message, const QString& titre, int8_t, uint8_t boutons, QWidget*, bool,
                      bool) override {
    FMessages->push_back({titre, message, boutons});
    // With no answer left, a box that offers Non gets Non and any other gets Ok, so an unexpected
    // question is refused instead of blocking the test.
    if (FReponses->empty()) return (boutons & BoutonsMessage::Non) ? ResultatModal::Non : ResultatModal::Ok;
    const int reponse = FReponses->front();
    FReponses->pop_front();
    return reponse;
  }
  void AfficherMessageAvecDelai(const QString&, const QString&, int, int8_t, uint8_t, bool) override {}
  bool GetOption() override { return false; }

 private:
  std::vector<TMessageEcranEssai>* FMessages;
  std::deque<int>* FReponses;
};

class TActualisableEssai : public TImplemente<TObjetInterfacable, IActualisable> {
 public:
  TActualisableEssai() : TImplemente(true) {}
  void Actualiser() override { ++Nombre; }
  int Nombre = 0;
};

class EcranImportEssai : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(Dossier.isValid());
    // The store must be in place before the registry is initialised on it; the fixture keeps
    // ownership and passes a bare pointer.
    FMagasin = std::make_unique<TMagasinRegistreFichier>(Chemin("utilisateur"), Chemin("machine"));
    DefinirMagasinRegistre(FMagasin.get());
    InitialiserRegistreApplication(TypeVersion({10, 0, 5, 3}, QStringLiteral("EssaiImport")), 10);
    // The program folder is shared by the tests, so a default format left by another one could be
    // picked up here.
    ViderProgramme();
    AjouterService<IPileGestionMessageSimple>(
        Creer<TPileGestionMessageSimple>(Creer<TMessagesEcranEssai>(&Messages, &Reponses)));
    DefinirCrochetDialogueImport([this](TDialogueImport dialogue, QString& chemin) {
      Dialogues.push_back(dialogue);
      // An empty queue is a cancel too, but it leaves chemin as it was, whereas a queued "" is
      // removed and assigned.
      if (Choix.empty()) return false;
      chemin = Choix.front();
      Choix.pop_front();
      return !chemin.isEmpty();
    });
  }
  void TearDown() override {
    DefinirCrochetDialogueImport({});
    TSingletonDictionnaireExtensions::SupprimerExtension(IPileGestionMessageSimple::IID);
    ViderProgramme();
    // Released while its store is still set; only then is the store withdrawn.
    LibererRegistreApplication();
    DefinirMagasinRegistre(nullptr);
  }
  QString Chemin(const QString& nom) const { return Dossier.filePath(nom); }
  // The program folder is the test program's own temporary one (EnvironnementImport.cpp).
  static QString Programme(const QString& nom) { return AvecSeparateurFinal(RepertoireExecutable()) + nom; }
  static void ViderProgramme() {
    for (const char* nom : {"DefautImport.xml", "Defaut_ImportUser.xml"}) QFile::remove(Programme(nom));
  }
  QStringList Titres() const {
    QStringList titres;
    for (const auto& m : Messages) titres << m.Titre;
    return titres;
  }
  QStringList Textes() const {
    QStringList textes;
    for (const auto& m : Messages) textes << m.Texte;
    return textes;
  }

  QTemporaryDir Dossier;
  std::vector<TMessageEcranEssai> Messages;
  std::deque<int> Reponses;
  // The dialogs' answers in turn: a path, or "" for a cancel.
  std::deque<QString> Choix;
  std::vector<TDialogueImport> Dialogues;

 private:
  std::unique_ptr<TMagasinRegistreFichier> FMagasin;
};
