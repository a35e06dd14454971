#pragma once
// Shared vocabulary of the tests.

#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>

#include "foundation/application/MessageSimple.h"
#include "foundation/fichiers/RepertoireExecutable.h"

// The program folder of the test process: a temporary folder, set before
// the first use of RepertoireExecutable (which keeps it for the process).
inline QString DossierProgrammeEssai() {
  static QTemporaryDir dossier;
  static const bool place = [] {
    qputenv("KV_REPERTOIRE_PROGRAMME", dossier.path().toLocal8Bit());
    return true;
  }();
  (void)place;
  return RepertoireExecutable();
}

// Removes the files of the program folder of the test process.
inline void ViderDossierProgrammeEssai() {
  QDir dossier(DossierProgrammeEssai());
  for (const QString& f : dossier.entryList(QDir::Files | QDir::Hidden)) dossier.remove(f);
}

// A whole file written, or read ("(absent)" when it cannot be).
inline bool EcrireFichierEssai(const QString& chemin, const QByteArray& contenu) {
  QFile f(chemin);
  return f.open(QIODevice::WriteOnly) && f.write(contenu) == contenu.size();
}
inline QByteArray LireFichierEssai(const QString& chemin) {
  QFile f(chemin);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(absent)");
}

// A simple-message handler that writes down every message and answers OK.
class TGestionnaireMessagesEssai : public TImplemente<TObjetInterfacable, IGestionMessageSimple> {
 public:
  explicit TGestionnaireMessagesEssai(QStringList* messages) : TImplemente(true), FMessages(messages) {}
  int AfficherMessage(bool, const QString& message, const QString&, int8_t, uint8_t, QWidget*, bool, bool) override {
    FMessages->append(message);
    return ResultatModal::Ok;
  }
  void AfficherMessageAvecDelai(const QString&, const QString&, int, int8_t, uint8_t, bool) override {}
  bool GetOption() override { return false; }

 private:
  QStringList* FMessages;
};

// A Qt application object of the given class for the time of a test.
template <class Qt>
std::unique_ptr<Qt> CreerApplicationQtEssai() {
  static int argc = 1;
  static char nom[] = "essais";
  static char* argv[] = {nom, nullptr};
  return std::make_unique<Qt>(argc, argv);
}
