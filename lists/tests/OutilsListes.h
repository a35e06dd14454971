#pragma once
// Test vocabulary of the lists: one protected Qt application for the whole
// program (offscreen, 96 dots per inch; an exception in an event reaches the
// handler in place), a simple-message handler that records every message,
// and in-place edits driven step by step from inside their nested loop.

#include <QApplication>
#include <QLineEdit>
#include <QList>
#include <QTimer>
#include <functional>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "foundation/application/ApplicationQtProtegee.h"
#include "foundation/application/MessageSimple.h"
#include "foundation/noyau/DictionnaireExtensions.h"
#include "foundation/tests/OutilsEssais.h"
#include "lists/liste/ListeTessel.h"
#include "lists/saisies/Saisies.h"

namespace test_listes {

class TApplicationListes : public testing::Environment {
 public:
  void SetUp() override {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_FONT_DPI", "96");
    FQt = CreerApplicationQtEssai<TApplicationQtProtegee<QApplication>>();
  }
  void TearDown() override { FQt.reset(); }

 private:
  std::unique_ptr<QApplication> FQt;
};
inline testing::Environment* const ApplicationListes = testing::AddGlobalTestEnvironment(new TApplicationListes);

struct TMessageEnregistre {
  QString Texte;
  QString Titre;
  int8_t Genre = 0;
  uint8_t Boutons = 0;
  bool Afficher = false;
  bool AjusterLargeur = false;
  bool LibererApres = false;
};

// Records every message, answers OK; `pendant` runs while the "box" is up.
class TGestionnaireMessagesEnregistreur : public TImplemente<TObjetInterfacable, IGestionMessageSimple> {
 public:
  explicit TGestionnaireMessagesEnregistreur(QList<TMessageEnregistre>* messages, std::function<void()> pendant = {})
      : TImplemente(true), FMessages(messages), FPendant(std::move(pendant)) {}
  int AfficherMessage(bool afficher, const QString& message, const QString& titre, int8_t genre, uint8_t boutons,
                      QWidget*, bool ajusterLargeur, bool libererApres) override {
    FMessages->append({message, titre, genre, boutons, afficher, ajusterLargeur, libererApres});
    if (FPendant) FPendant();
    return ResultatModal::Ok;
  }
  void AfficherMessageAvecDelai(const QString&, const QString&, int, int8_t, uint8_t, bool) override {}
  bool GetOption() override { return false; }

 private:
  QList<TMessageEnregistre>* FMessages;
  std::function<void()> FPendant;
};

// The recording handler registered for the time of a test.
class TMessagesEnregistres {
 public:
  explicit TMessagesEnregistres(std::function<void()> pendant = {}) {
    AjouterService<IPileGestionMessageSimple>(
        Creer<TPileGestionMessageSimple>(Creer<TGestionnaireMessagesEnregistreur>(&Messages, std::move(pendant))));
  }
  ~TMessagesEnregistres() { TSingletonDictionnaireExtensions::SupprimerExtension(IPileGestionMessageSimple::IID); }
  QList<TMessageEnregistre> Messages;
};

// The editor of the running edit.
inline QLineEdit* EditeurCourant() { return dynamic_cast<QLineEdit*>(SaisieDynamiqueCourante()); }

// Runs `etapes` one by one from inside the loop of the edit that `saisie`
// starts (each step after the events of the one before). When the edit is
// still running after the last step, it is cancelled and `Bloquee` says so,
// so that a test fails instead of waiting for ever.
class TScenarioSaisie {
 public:
  using TEtape = std::function<void()>;
  explicit TScenarioSaisie(std::vector<TEtape> etapes) : FEtapes(std::move(etapes)) {}

  template <class F>
  auto Executer(F&& saisie) {
    FActif = true;
    Planifier(0);
    auto reponse = saisie();
    FActif = false;
    return reponse;
  }
  bool Bloquee = false;

 private:
  // The next step is planned before this one runs, so that a step may raise.
  void Planifier(size_t i) {
    QTimer::singleShot(0, &FContexte, [this, i] {
      if (!FActif) return;  // the edit is over: the steps left do not run
      if (i < FEtapes.size()) {
        Planifier(i + 1);
        FEtapes[i]();
      } else if (SaisieEnCours()) {
        Bloquee = true;
        TerminerSaisieDynamique(true);
      }
    });
  }
  std::vector<TEtape> FEtapes;
  bool FActif = false;
  QObject FContexte;  // the planned steps go with the scenario
};

// A list of `taille` without border or bars: columns A, B and C of 40, 50
// and 60 (the first fixed; B with the title hint `hintB`), one title row and
// `lignes` data rows of 19 + 1; the last shift state emptied.
inline void PreparerListeEssai(TTesselStringList& liste, QSize taille, int32_t lignes, const QString& hintB = {}) {
  SetDernierEtatTouches(0);
  liste.resize(taille);
  liste.Modele().SetBorderStyle(TBorderStyle::bsNone);
  liste.Modele().SetScrollBars(TScrollStyle::ssNone);
  int32_t largeur = 30;
  for (const char* nom : {"A", "B", "C"})
    liste.Colonnes().AjouterColonne(nom, largeur += 10, nullptr, nullptr, nullptr, nullptr,
                                    nom[0] == 'B' ? hintB : QString());
  liste.Modele().SetFixedCols(1);
  liste.MettreAJourNombreLignes(lignes, 0);
}

}  // namespace test_listes
