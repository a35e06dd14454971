/*
 * Decides what the application does when an assertion fails. InstallerGestionnaireAssertions puts
 * GestionnaireApplication in place and keeps the handler it replaces; a failure then goes, by the
 * library option, to that earlier handler, to the debugger or to the dialog. DialogueAssertion
 * only returns a choice, and GestionnaireApplication acts on it. The ignored addresses, the
 * earlier handler and the debugger in use are shared by the whole process without a lock, which is
 * why all of this stays on the main thread.
 */
#include "desktop/GestionnaireAssertions.h"

#include <unistd.h>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <csignal>
#include <cstdio>

#include "desktop/BoitesSysteme.h"
#include "foundation/dates/Assertion.h"
#include "foundation/noyau/ChainesRessource.h"
#include "serialisation/options/OptionsLibrairies.h"

RESOURCESTRING(Assertions_RS_NonValide, "Assertion non valide : ");
RESOURCESTRING(Assertions_RS_Ligne, " (ligne ");
RESOURCESTRING(Assertions_RS_AucunMessage, "(Aucun message)");
RESOURCESTRING(Assertions_RS_Confirmer, "Etes vous certains de vouloir désactiver cette assertion ?\r\n\r\n");
RESOURCESTRING(Assertions_RS_LigneConfirmation, "Ligne : ");
RESOURCESTRING(Assertions_RS_Revenir, "(Cliquez sur \"Non\" pour revenir à l'écran précédent)");
RESOURCESTRING(Assertions_RS_Confirmation, "Confirmation");
RESOURCESTRING(Assertions_RS_Arreter, "Arrêter (INT3)");
RESOURCESTRING(Assertions_RS_Continuer, "Continuer");
RESOURCESTRING(Assertions_RS_Ignorer, "Tjs ignorer");
RESOURCESTRING(Assertions_RS_Impossible, "Opération impossible");
RESOURCESTRING(Assertions_RS_AucunDebogueur,
               "Aucun débugger n'a été détecté.\r\nVeuiller attacher un debugger au processus actuel.\r\n\r\n");
RESOURCESTRING(Assertions_RS_TexteDebogueur, "Assertion non valide ");

namespace {

// The process's own debugger: its tracer (ptrace) and SIGTRAP.
class TDebogueurProcessus : public IDebogueur {
 public:
  bool EstAttache() override {
    QFile statut(QStringLiteral("/proc/self/status"));
    if (!statut.open(QIODevice::ReadOnly)) return false;
    // The label is 10 characters long, so mid(10) leaves the number: "TracerPid:\t1234" gives
    // 1234, attached, while 0 means no tracer. A status file that can't be opened counts as not
    // attached.
    for (const QByteArray& ligne : statut.readAll().split('\n'))
      if (ligne.startsWith("TracerPid:")) return ligne.mid(10).trimmed().toLongLong() != 0;
    return false;
  }
  // Without a tracer SIGTRAP ends the process by default, so callers test EstAttache first.
  void Arreter() override { std::raise(SIGTRAP); }
  void EnvoyerTexte(const QString& texte) override {
    std::fprintf(stderr, "%s\n", qUtf8Printable(texte));
    std::fflush(stderr);
  }
};

IDebogueur* g_debogueur = nullptr;
TGestionnaireAssertion g_precedent = nullptr;
// Code addresses of the assertions the user chose to ignore; installing and removing the handler
// both empty the set.
QSet<std::uintptr_t>& Ignorees() {
  static QSet<std::uintptr_t> ensemble;
  return ensemble;
}

QString L(const TChaineRessource& r) { return ChargerChaine(r); }

void GestionnaireApplication(const QString& message, const QString& fichier, int ligne, std::uintptr_t adresse) {
  switch (OptionsLibrairies().assertions.asm_int_3) {
    case TypeOptionAssert::cAssertStd:
      (g_precedent ? g_precedent : &GestionnaireAssertionParDefaut)(message, fichier, ligne, adresse);
      return;
    case TypeOptionAssert::cAssertAsmInt3:
      if (Debogueur().EstAttache()) Debogueur().Arreter();
      return;
    case TypeOptionAssert::cAssertDialogue: break;
  }
  // Tested before the debugger text is sent, so an ignored assertion leaves no trace there either.
  if (Ignorees().contains(adresse)) return;
  if (Debogueur().EstAttache())
    Debogueur().EnvoyerTexte(L(Assertions_RS_TexteDebogueur) + fichier + u'(' + QString::number(ligne) +
                             QStringLiteral(") :") + message);
  const QString lieu = QFileInfo(fichier).fileName() + L(Assertions_RS_Ligne) + QString::number(ligne) + u')';
  const bool vide = message.trimmed().isEmpty();
  const QString titre = !vide && message == MessageAssertionParDefaut() ? message : L(Assertions_RS_NonValide) + lieu;
  const QString texte = lieu + QStringLiteral("\r\n\r\n") + (vide ? L(Assertions_RS_AucunMessage) : message);
  const QString confirmation = L(Assertions_RS_Confirmer) + fichier + QStringLiteral("\r\n") +
                               L(Assertions_RS_LigneConfirmation) + QString::number(ligne);
  switch (DialogueAssertion(titre, texte, confirmation)) {
    case 2: Ignorees().insert(adresse); break;
    case 1:
      if (Debogueur().EstAttache()) Debogueur().Arreter();
      break;
    default: break;
  }
}

}  // namespace

void DefinirDebogueur(IDebogueur* debogueur) { g_debogueur = debogueur; }

IDebogueur& Debogueur() {
  static TDebogueurProcessus processus;
  return g_debogueur ? *g_debogueur : processus;
}

void InstallerGestionnaireAssertions() {
  Ignorees().clear();
  // A second call must not record GestionnaireApplication as its own predecessor: with cAssertStd
  // it would then call itself without end.
  if (!g_precedent) g_precedent = DefinirGestionnaireAssertion(&GestionnaireApplication);
}

void RetirerGestionnaireAssertions() {
  Ignorees().clear();
  // A handler installed over this one since is left in place, and g_precedent is then kept because
  // GestionnaireApplication still needs it if called.
  if (GestionnaireAssertion() == &GestionnaireApplication) {
    DefinirGestionnaireAssertion(g_precedent == &GestionnaireAssertionParDefaut ? nullptr : g_precedent);
    g_precedent = nullptr;
  }
}

bool GestionnaireAssertionsInstalle() { return GestionnaireAssertion() == &GestionnaireApplication; }

int DialogueAssertion(const QString& titre, const QString& texte, const QString& confirmation) {
  TypeNomsBoutons noms;
  // Nom is indexed by the answer minus one: yes, answer 6, fills Nom[5]; no, 7, fills Nom[6];
  // cancel, 2, fills Nom[1].
  noms.Nom[ResultatModal::Oui - 1] = L(Assertions_RS_Arreter);
  noms.Nom[ResultatModal::Non - 1] = L(Assertions_RS_Continuer);
  noms.Nom[ResultatModal::Annuler - 1] = L(Assertions_RS_Ignorer);
  // The main box comes back after a declined confirmation or a break that was impossible.
  for (;;) {
    const int reponse = MessageBoxAvecBoutons(
        titre, texte, DrapeauxBoite::OuiNonAnnuler | DrapeauxBoite::IconeErreur | DrapeauxBoite::ModalTache, noms);
    if (reponse == ResultatModal::Annuler) {
      const int confirme = MessageBoxStandard(
          L(Assertions_RS_Confirmation), confirmation + QStringLiteral("\r\n\r\n") + L(Assertions_RS_Revenir),
          DrapeauxBoite::OuiNon | DrapeauxBoite::IconeQuestion | DrapeauxBoite::ModalTache);
      if (confirme == ResultatModal::Oui) return 2;
      if (confirme == ResultatModal::Aucun) return 0;  // nobody can answer
      continue;
    }
    if (reponse == ResultatModal::Oui) {
      if (Debogueur().EstAttache()) return 1;
      const QString texteImpossible = L(Assertions_RS_AucunDebogueur) +
                                      QFileInfo(QCoreApplication::applicationFilePath()).fileName() +
                                      QStringLiteral(" (") + QString::number(::getpid()) + u')';
      // The user may attach a debugger while this box is open, using the pid in its text, then
      // choose to break again. Aucun means nobody could answer, so the loop stops.
      if (MessageBoxStandard(L(Assertions_RS_Impossible), texteImpossible,
                             DrapeauxBoite::Ok | DrapeauxBoite::IconeErreur | DrapeauxBoite::ModalTache) ==
          ResultatModal::Aucun)
        return 0;
      continue;
    }
    // Reached by the continue button and by Aucun, so the program goes on when the box could not
    // be shown.
    return 0;
  }
}
