/*
 * Carries out the service verb of the command line and builds the command lines that carry such a
 * verb. TraiterVerbesServiceNT finds the verb, reads its switches, fills in the service object and
 * calls the application or the service control manager; the result becomes the exit status. The
 * Arguments functions write the same switches that this parsing reads, so a change to one side
 * must be matched on the other.
 */
#include "foundation/application/VerbesServiceNT.h"

#include "foundation/application/ApplicationBrenmoor.h"
#include "foundation/application/GestionnaireServicesNT.h"
#include "foundation/application/LigneDeCommande.h"
#include "foundation/application/MessageSimple.h"
#include "foundation/application/ServiceNT.h"
#include "foundation/dates/Format.h"
#include "foundation/noyau/ChainesRessource.h"
#include "foundation/noyau/Exceptions.h"

RESOURCESTRING(VerbesServiceNT_RS_ParametreManquant, "Paramètre \"%s\" manquant");

namespace {

QString L(const char* texte) { return QString::fromLatin1(texte); }

QString Commutateur(const char* nom) { return u'-' + L(nom); }

// The value of the switch; raises when it is required and missing.
QString Valeur(const char* nom, bool requis) {
  QString valeur;
  // The lookup is made in both cases; requis only decides whether a failed one raises. The message
  // names the switch without its dash, as in: Paramètre "Titre" manquant.
  if (!TCmdLine::ValeurParam(L(nom), valeur) && requis)
    throw EArgumentException(Format(ChargerChaine(VerbesServiceNT_RS_ParametreManquant), {L(nom)}));
  return valeur;
}

constexpr uint8_t BoutonOk = BoutonsMessage::Fermer | BoutonsMessage::Annuler;

}  // namespace

// The value is read but ignored: only the presence of the switch counts. When several verbs are
// given, the first test that succeeds wins, whatever their order on the command line.
TypeVerbeServiceNT VerbeServiceNTDeLaLigneDeCommande() {
  QString valeur;
  if (TCmdLine::ValeurParam(L(VerbeServiceNT::DesinstallerServicesBrenmoor), valeur))
    return TypeVerbeServiceNT::DesinstallerServicesBrenmoor;
  if (TCmdLine::ValeurParam(L(VerbeServiceNT::Desinstaller), valeur)) return TypeVerbeServiceNT::Desinstaller;
  if (TCmdLine::ValeurParam(L(VerbeServiceNT::Installer), valeur)) return TypeVerbeServiceNT::Installer;
  return TypeVerbeServiceNT::Aucun;
}

// Walks the parameters from 1 to ParamCount and keeps what no table claims. For
// -InstallerServiceNT -Identifiant A -Titre B -x -NomApplication N, parameter 1 is dropped as a
// verb, 2 and 4 are dropped with their values 3 and 5, -x at 6 is kept, and 7 goes with 8. The
// result is the single entry -x.
QStringList ParametresSupplementairesServiceNT() {
  // The verbs, and the silence switches of this run, which the service must not carry.
  static const char* const verbes[] = {VerbeServiceNT::Installer, VerbeServiceNT::Desinstaller,
                                       VerbeServiceNT::SilenceInstallation, VerbeServiceNT::SilenceDesinstallation};
  static const char* const avecValeur[] = {VerbeServiceNT::Identifiant,    VerbeServiceNT::Titre,
                                           VerbeServiceNT::Descriptif,     VerbeServiceNT::Groupe,
                                           VerbeServiceNT::NomApplication, VerbeServiceNT::Critere};
  QStringList parametres;
  const int nombre = TCmdLine::ParamCount();
  for (int i = 1; i <= nombre; ++i) {
    bool saute = false;
    for (const char* verbe : verbes) saute = saute || TCmdLine::IemeParametreEst(i, L(verbe));
    if (saute) continue;
    for (const char* commutateur : avecValeur) {
      if (TCmdLine::IemeParametreEst(i, L(commutateur))) {
        saute = true;
        // The value is passed over without being examined, so one that looks like a verb or
        // another switch is not taken for it. If the switch is the last parameter, i moves past
        // nombre and the loop ends.
        ++i;  // its value
        break;
      }
    }
    if (!saute) parametres.append(TCmdLine::ParamStr(i));
  }
  return parametres;
}

// Returns true as soon as a verb was found, even when carrying it out failed; the failure shows
// only in the message and the exit status.
bool TraiterVerbesServiceNT(TApplicationBrenmoor& application) {
  const TypeVerbeServiceNT verbe = VerbeServiceNTDeLaLigneDeCommande();
  if (verbe == TypeVerbeServiceNT::Aucun) return false;
  const bool installer = verbe == TypeVerbeServiceNT::Installer;
  const bool desinstaller = verbe == TypeVerbeServiceNT::Desinstaller;
  bool reussi = false;
  try {
    // What is required depends on the verb: an installation needs all but Groupe and Critere, a
    // removal needs Identifiant and NomApplication, and the removal by criterion needs Critere
    // alone. All values are read before the service object is touched, so a missing one raises
    // while it is still unchanged.
    const QString identifiant = Valeur(VerbeServiceNT::Identifiant, installer || desinstaller);
    const QString titre = Valeur(VerbeServiceNT::Titre, installer);
    const QString descriptif = Valeur(VerbeServiceNT::Descriptif, installer);
    const QString groupe = Valeur(VerbeServiceNT::Groupe, false);
    const QString nomApplication = Valeur(VerbeServiceNT::NomApplication, installer || desinstaller);
    const QString critere = Valeur(VerbeServiceNT::Critere, verbe == TypeVerbeServiceNT::DesinstallerServicesBrenmoor);

    TServiceNTBrenmoor& service = ServiceNTBrenmoor();
    if (installer || desinstaller) {
      service.SetIdentifiant(identifiant);
      if (installer) {
        service.SetTitre(titre);
        service.SetDescription(descriptif);
        service.SetGroupe(groupe);
      }
      service.SetParametresLigneDeCommande(ParametresSupplementairesServiceNT());
    }
    if (installer) {
      reussi = application.InstallerServiceNT(nomApplication);
    } else if (desinstaller) {
      reussi = application.DesinstallerServiceNT(nomApplication);
    } else {
      QString rapport;
      reussi = TServiceControlManager::DesinstallerServicesBrenmoor(critere, rapport);
      // The report is shown whether or not the removal succeeded, since it does not depend on
      // reussi.
      if (!rapport.isEmpty()) AfficherMessageSimple(true, rapport, QString(), GenreMessage::Information, BoutonOk);
    }
  } catch (const std::exception& e) {
    // The library's Exception carries its message as a QString; for other standard exceptions the
    // bytes of what() are read in the local 8-bit encoding.
    const auto* exception = dynamic_cast<const Exception*>(&e);
    AfficherMessageSimple(true, exception ? exception->Message() : QString::fromLocal8Bit(e.what()), QString(),
                          GenreMessage::Erreur, BoutonOk);
    reussi = false;
  }
  application.SetCodeSortie(reussi ? 0 : 1);
  return true;
}

QStringList ArgumentsInstallationServiceNT(const QString& identifiant, const QString& titre, const QString& descriptif,
                                           const QString& groupe, const QStringList& parametresSupplementaires,
                                           const QString& nomApplication) {
  // Each value is an argument of its own, so spaces in a title need no quoting at this level.
  // Groupe is passed even when empty, which keeps every switch followed by its value.
  QStringList arguments{Commutateur(VerbeServiceNT::Installer),
                        Commutateur(VerbeServiceNT::Identifiant),
                        identifiant,
                        Commutateur(VerbeServiceNT::Titre),
                        titre,
                        Commutateur(VerbeServiceNT::Descriptif),
                        descriptif,
                        Commutateur(VerbeServiceNT::Groupe),
                        groupe};
  // The extra parameters go between complete switch and value pairs, so none of them can be read
  // as the value of a switch written here.
  arguments += parametresSupplementaires;
  arguments << Commutateur(VerbeServiceNT::NomApplication) << nomApplication;
  return arguments;
}

QStringList ArgumentsDesinstallationServiceNT(const QString& identifiant, const QString& nomApplication) {
  return {Commutateur(VerbeServiceNT::Desinstaller), Commutateur(VerbeServiceNT::Identifiant), identifiant,
          Commutateur(VerbeServiceNT::NomApplication), nomApplication};
}

QStringList ArgumentsDesinstallationServicesBrenmoor(const QString& critere) {
  return {Commutateur(VerbeServiceNT::DesinstallerServicesBrenmoor), Commutateur(VerbeServiceNT::Critere), critere};
}
