/*
 * Turns requests on services into calls to the installed IGestionnaireServicesSysteme, and keeps
 * the group load order in the registry store. Searches go through TListeServices, a copy of the
 * manager's list taken at each search, then filter it by display name and program. Installation
 * and removal share g_derniereErreur, which each clears on entry and fills on failure; the queries
 * leave it alone. The manager must be installed before any of this can succeed.
 */
#include "foundation/application/GestionnaireServicesNT.h"

#include "foundation/dates/Format.h"
#include "foundation/fichiers/RepertoireProgramme.h"
#include "foundation/noyau/ChainesRessource.h"
#include "foundation/registre/MagasinRegistre.h"

RESOURCESTRING(ServiceNT_RS_Supprime, "Le service %s a été supprimé, il n'est plus enregistré comme service ...");
RESOURCESTRING(ServiceNT_RS_Arrete,
               "Le service %s est arrêté, vous devez fermer le gestionnaire des services et recommencer "
               "l'opération ou redémarrer l'ordinateur.");
RESOURCESTRING(ServiceNT_RS_DemarrageEnCours, "Le service %s est en cours de démarrage ...");
RESOURCESTRING(ServiceNT_RS_ArretEnCours, "Le service %s est en cours d'arrêt ...");
RESOURCESTRING(ServiceNT_RS_Lance, "Le service %s est lancé ...");
RESOURCESTRING(ServiceNT_RS_RepriseEnCours, "Le service %s est en cours de redémarrage ...");
RESOURCESTRING(ServiceNT_RS_PauseEnCours, "Le service %s va être suspendu ...");
RESOURCESTRING(ServiceNT_RS_EnPause, "Le service %s est suspendu ...");
RESOURCESTRING(ServiceNT_RS_CritereVide,
               "Aucun critère précis n'a été donné : les services ne sont pas supprimés (ce critère les "
               "désignerait tous).");
RESOURCESTRING(ServiceNT_RS_DepuisUnService, "Un programme lancé comme service ne peut pas installer de service.");
RESOURCESTRING(ServiceNT_RS_SansGestionnaire, "Aucun gestionnaire de services n'est disponible.");
RESOURCESTRING(ServiceNT_RS_GroupeNonEnregistre,
               "Le groupe %s n'a pas pu être ajouté à l'ordre de chargement des services (registre, code %d).");
RESOURCESTRING(ServiceNT_RS_EchecInconnu, "Le gestionnaire de services a refusé l'opération sur %s.");

namespace {

IGestionnaireServicesSysteme* g_gestionnaire = nullptr;
QString g_derniereErreur;
// Code of the last registry read or write on the load order, kept for the message of an
// installation that fails on its group.
int g_codeOrdreGroupes = 0;

// The manager's reason for a failure on `nom`, or a plain one.
QString RaisonDuGestionnaire(const QString& nom) {
  const QString raison = g_gestionnaire ? g_gestionnaire->DerniereErreur() : QString();
  // The manager's own sentence comes first; the general one, with the service name, only stands in
  // for an empty reason.
  return raison.isEmpty() ? Format(ChargerChaine(ServiceNT_RS_EchecInconnu), {nom}) : raison;
}

QString PrefixeNomAffiche() { return QString::fromLatin1(PrefixeNomAfficheServiceNT); }

// A state outside the seven listed, Inconnu included, gives the "supprimé" text, which is how a
// service gone after its removal is reported.
const TChaineRessource& MessageEtat(int etat) {
  switch (etat) {
    case EtatServiceNT::Arrete: return ServiceNT_RS_Arrete;
    case EtatServiceNT::DemarrageEnCours: return ServiceNT_RS_DemarrageEnCours;
    case EtatServiceNT::ArretEnCours: return ServiceNT_RS_ArretEnCours;
    case EtatServiceNT::Lance: return ServiceNT_RS_Lance;
    case EtatServiceNT::ReprisEnCours: return ServiceNT_RS_RepriseEnCours;
    case EtatServiceNT::PauseEnCours: return ServiceNT_RS_PauseEnCours;
    case EtatServiceNT::EnPause: return ServiceNT_RS_EnPause;
    default: return ServiceNT_RS_Supprime;
  }
}

// Compares beginnings without regard to case, with or without an opening quote. For c:\x.exe, a
// first element of "C:\X.EXE" -svc matches through the quoted form, and the arguments after the
// closing quote do not matter.
bool ProgrammeEst(const QStringList& commande, const QString& executable) {
  if (commande.isEmpty()) return false;
  const QString programme = commande.first().toUpper();
  const QString cherche = executable.toUpper();
  return programme.startsWith(cherche) || programme.startsWith(u'"' + cherche + u'"');
}

}  // namespace

void DefinirGestionnaireServicesSysteme(IGestionnaireServicesSysteme* gestionnaire) { g_gestionnaire = gestionnaire; }

bool TListeServices::Charger() {
  FServices.clear();
  if (!g_gestionnaire) return false;
  // Filled apart from FServices, so a listing that fails halfway leaves the object empty rather
  // than partly loaded.
  QList<TypeEntreeServiceNT> services;
  if (!g_gestionnaire->Lister(services)) return false;
  FServices = services;
  return true;
}

const TypeEntreeServiceNT* TListeServices::GetService(int position) const {
  if (position < 1 || position > FServices.size()) return nullptr;
  // Positions start at 1 and the list at 0: with three services, position 3 reads index 2, while 0
  // and 4 give null.
  return &FServices[position - 1];
}

QStringList TServiceControlManager::CommandeService(const TServiceNTBrenmoor& service) {
  // Each argument stays a separate element, so a path with spaces needs no quoting here.
  QStringList commande{CheminExecutable()};
  commande += service.GetParametresLigneDeCommande();
  commande.append(QStringLiteral("-svc"));
  return commande;
}

bool TServiceControlManager::AjouterGroupeAOrdreDeChargement(const QString& groupe) {
  if (groupe.isEmpty()) return false;
  IMagasinRegistre& registre = MagasinRegistreCourant();
  const QString cle = QString::fromLatin1(CleOrdreGroupesServices);
  const QString nom = QString::fromLatin1(ValeurOrdreGroupesServices);
  TValeurRegistre valeur;
  QStringList groupes;
  const int code = registre.LireValeur(TypeRuche::Machine, cle, nom, valeur);
  g_codeOrdreGroupes = code;
  // Only an absent value may start from an empty list. Any other failure, or a value of another
  // type, returns before the write, which would otherwise replace the whole existing order with
  // this one group.
  if (code == CodeRegistre::Succes && valeur.Type == TypeValeurRegistre::MultiChaine) groupes = valeur.Chaines;
  else if (code != CodeRegistre::Introuvable) return false;  // unreadable: left as it is
  // A group already listed keeps its place and its spelling, and nothing is written.
  if (groupes.contains(groupe, Qt::CaseInsensitive)) return true;
  groupes.append(groupe);
  g_codeOrdreGroupes = registre.EcrireValeur(TypeRuche::Machine, cle, nom, TValeurRegistre::DeMultiChaine(groupes));
  return g_codeOrdreGroupes == CodeRegistre::Succes;
}

QString TServiceControlManager::DerniereErreur() { return g_derniereErreur; }

bool TServiceControlManager::InstallerServiceNT(const TServiceNTBrenmoor& service) {
  g_derniereErreur.clear();
  if (service.EstLance()) {
    g_derniereErreur = ChargerChaine(ServiceNT_RS_DepuisUnService);
    return false;
  }
  if (!g_gestionnaire) {
    g_derniereErreur = ChargerChaine(ServiceNT_RS_SansGestionnaire);
    return false;
  }
  TypeConfigurationServiceNT configuration;
  configuration.Identifiant = service.GetIdentifiant();
  configuration.NomAffiche = service.GetNomAffiche();
  configuration.Description = service.GetDescription();
  configuration.Groupe = service.GetGroupe();
  configuration.Commande = CommandeService(service);
  const bool cree = g_gestionnaire->Creer(configuration);
  // Asked right after Creer, because the manager only explains its last operation.
  if (!cree) g_derniereErreur = RaisonDuGestionnaire(configuration.Identifiant);
  if (!service.GetGroupe().isEmpty() && !AjouterGroupeAOrdreDeChargement(service.GetGroupe())) {
    // A service without its group in the load order is not installed as asked.
    if (cree) {
      // Only a service created by this call is taken back; one that was there before made Creer
      // answer false and is left alone. The message uses the code that
      // AjouterGroupeAOrdreDeChargement has just stored.
      g_gestionnaire->Supprimer(configuration.Identifiant);
      g_derniereErreur =
          Format(ChargerChaine(ServiceNT_RS_GroupeNonEnregistre), {service.GetGroupe(), g_codeOrdreGroupes});
    }
    return false;
  }
  return cree;
}

bool TServiceControlManager::DesinstallerServiceNT(const TServiceNTBrenmoor& service) {
  return DesinstallerServiceNT(service.GetIdentifiant());
}

bool TServiceControlManager::DesinstallerServiceNT(const QString& nom) {
  g_derniereErreur.clear();
  if (!g_gestionnaire) {
    g_derniereErreur = ChargerChaine(ServiceNT_RS_SansGestionnaire);
    return false;
  }
  if (g_gestionnaire->Supprimer(nom)) return true;
  g_derniereErreur = RaisonDuGestionnaire(nom);
  return false;
}

int TServiceControlManager::EtatDuServiceNT(const TServiceNTBrenmoor& service) {
  return EtatDuServiceNT(service.GetIdentifiant());
}

int TServiceControlManager::EtatDuServiceNT(const QString& nom) {
  // An empty name never reaches the manager and counts as unknown, so ServiceNTEstInstalle answers
  // false for it.
  if (!g_gestionnaire || nom.isEmpty()) return EtatServiceNT::Inconnu;
  return g_gestionnaire->Etat(nom);
}

bool TServiceControlManager::ServiceNTEstInstalle(const TServiceNTBrenmoor& service) {
  // Installed means known to the manager in whatever state: a stopped service counts too.
  return EtatDuServiceNT(service) != EtatServiceNT::Inconnu;
}

bool TServiceControlManager::ServiceNTEstInstalle(const QString& nom) {
  return EtatDuServiceNT(nom) != EtatServiceNT::Inconnu;
}

bool TServiceControlManager::StopperServiceNT(const QString& nom) {
  // A refusal here leaves DerniereErreur as it was.
  return g_gestionnaire && !nom.isEmpty() && g_gestionnaire->Stopper(nom);
}

bool TServiceControlManager::IlExisteUnServiceBrenmoor() {
  TListeServices liste;
  if (!liste.Charger()) return false;
  // The loop stays within 1 to Nombre(), so GetService cannot return null here.
  for (int i = 1; i <= liste.Nombre(); ++i)
    if (liste.GetService(i)->NomAffiche.startsWith(PrefixeNomAffiche())) return true;
  return false;
}

bool TServiceControlManager::IlExisteUnServiceBrenmoor(const QString& critere, const QString& executable) {
  QStringList noms, titres;
  // The two strings are passed in the opposite order to this method's own parameters; both are
  // QString, so the compiler would not notice a swap.
  return ChercherServicesBrenmoor(noms, titres, executable, critere);
}

// Fills two parallel lists: noms[i] and titres[i] describe the same service, the first for the
// manager and the second for the user. The filters add up, and an empty one is skipped. The
// display name tests are case-sensitive, unlike the one on the program.
bool TServiceControlManager::ChercherServicesBrenmoor(QStringList& noms, QStringList& titres, const QString& executable,
                                                      const QString& critere) {
  noms.clear();
  titres.clear();
  TListeServices liste;
  if (!liste.Charger()) return false;
  for (int i = 1; i <= liste.Nombre(); ++i) {
    const TypeEntreeServiceNT& entree = *liste.GetService(i);
    if (!entree.NomAffiche.startsWith(PrefixeNomAffiche())) continue;
    if (!critere.isEmpty() && !entree.NomAffiche.contains(critere)) continue;
    if (!executable.isEmpty() && !ProgrammeEst(entree.Commande, executable)) continue;
    noms.append(entree.Nom);
    titres.append(entree.NomAffiche);
  }
  // False covers both a list that could not be loaded and a search that found nothing.
  return !noms.isEmpty();
}

bool TServiceControlManager::DesinstallerServicesBrenmoor(const QString& critere, QString& rapport) {
  rapport.clear();
  // A criterion that every display name holds would remove every service.
  if (critere.trimmed().isEmpty() || PrefixeNomAffiche().contains(critere)) {
    rapport = ChargerChaine(ServiceNT_RS_CritereVide);
    return false;
  }
  QStringList noms, titres;
  // The result is not needed: when nothing is found the lists are empty, the loop does not run,
  // and the method answers true with an empty report.
  ChercherServicesBrenmoor(noms, titres, QString(), critere);
  for (int i = 0; i < noms.size(); ++i) {
    // The outcome is read from the state below, not from this result. Each call clears
    // DerniereErreur, so after the loop it speaks of the last service only.
    DesinstallerServiceNT(noms[i]);
    // The removal stops the service and waits for it: its state is final here.
    const int etat = EtatDuServiceNT(noms[i]);
    const QString ligne = Format(ChargerChaine(MessageEtat(etat)), {titres[i]});
    // The separator goes before each line except the first, so the report does not end with a line
    // break.
    if (!rapport.isEmpty()) rapport += QStringLiteral("\r\n");
    rapport += ligne;
  }
  return true;
}
