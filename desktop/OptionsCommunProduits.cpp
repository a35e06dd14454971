/*
 * Holds the options shared by the products and describes them to the options library.
 * OptionsCommunProduits gives the single live object, and DeclarationOptionsCommunProduits ties
 * option names and descriptions to members of its type. TOptionsWrapperCommunProduits hands both,
 * with a set of defaults, to InitialiserOptions. InitialiserOptionsCommunProduits restores the
 * defaults, then loads the file, so code that reads an option before that call does not see the
 * file's values.
 */
#include "desktop/OptionsCommunProduits.h"

// These values are the defaults wherever a new TypeOptionsCommunProduits is built: the live
// object, the reset before loading and the set handed to the wrapper. The test urls are separate
// from the urltestactive switches, which are not touched here.
TypeOptionsCommunProduits::TypeOptionsCommunProduits() {
  demandeexportsts.urltest = QStringLiteral("https://demandeexportsts.test.invalid/");
  demandeexportent.urltest = QStringLiteral("https://demandeexportent.test.invalid/");
  majautoserviceweb.urltest = QStringLiteral("https://majauto.test.invalid/");
  infosdynserviceweb.urltest = QStringLiteral("https://infosdyn.test.invalid/");
  SMS.NomServeurTest = QStringLiteral("sms.test.invalid");
}

// One object, built at first use and returned by reference, so a change is seen by later readers
// such as TMenuBrenmoor::EstVisible.
TypeOptionsCommunProduits& OptionsCommunProduits() {
  static TypeOptionsCommunProduits options;
  return options;
}

const TDeclarationOptions<TypeOptionsCommunProduits>& DeclarationOptionsCommunProduits() {
  using O = TypeOptionsCommunProduits;
  using U = O::TypeUrlTest;
  using M = O::TypeMajAutoServiceWeb;
  using S = O::TypeSMS;
  using N = O::TypeNotifiantReseau;
  // Built once. A top-level option takes one member pointer; a nested one takes two, the group
  // then its field: "SMS.ModeTest" goes through O::SMS and S::ModeTest. The compiler does not
  // compare the name with the pointers, so they must be kept in step by hand. demandeexportsts,
  // demandeexportent and infosdynserviceweb share the type U, so a wrong group pointer among them
  // would compile and tie the name to another group's value.
  static const auto declaration =
      TDeclarationOptions<O>(QStringLiteral("Options CommunProduits"))
          .Option("debug", "active le mode de debug", &O::debug)
          .Option("autoriser_mdpSPR_vide", "autorise un mot de passe vide pour SPR", &O::autoriser_mdpSPR_vide)
          .Option("tracetachecompactage", "active les traces de la tache de compactage dans le journal d'événements",
                  &O::tracetachecompactage)
          .Option("autoriser_motdepasseadminvide", "supprime le contrôle sur la taille du mot de passe administrateur",
                  &O::autoriser_motdepasseadminvide)
          .Option("demandeexportsts.urltestactive", "activation url de test de demande d'export Tessel vers STS",
                  &O::demandeexportsts, &U::urltestactive)
          .Option("demandeexportsts.urltest", "url de test de demande d'export Tessel vers STS", &O::demandeexportsts,
                  &U::urltest)
          .Option("demandeexportent.urltestactive", "activation url de test de demande d'export Tessel vers les ENT",
                  &O::demandeexportent, &U::urltestactive)
          .Option("demandeexportent.urltest", "url de test de demande d'export Tessel vers les ENT",
                  &O::demandeexportent, &U::urltest)
          .Option("majautoserviceweb.actif", "utilisation du service web de MAJ Automatique", &O::majautoserviceweb,
                  &M::actif)
          .Option("majautoserviceweb.testserveurmaj", "utilisation du serveur de MAJ de test", &O::majautoserviceweb,
                  &M::testserveurmaj)
          .Option("majautoserviceweb.urltestactive", "activation url de test du service web de MAJ Automatique",
                  &O::majautoserviceweb, &M::urltestactive)
          .Option("majautoserviceweb.urltest", "url de test du service web de MAJ Automatique", &O::majautoserviceweb,
                  &M::urltest)
          .Option("majautoserviceweb.timersleep", "Temps (en ms) que l'application va mettre pour quitter",
                  &O::majautoserviceweb, &M::timersleep)
          .Option("infosdynserviceweb.urltestactive", "activation url de test du service web des infos dynamiques",
                  &O::infosdynserviceweb, &U::urltestactive)
          .Option("infosdynserviceweb.urltest", "url de test du service web des infos dynamiques",
                  &O::infosdynserviceweb, &U::urltest)
          .Option("SMS.Envoyer", "Désactiver cette option pour tests", &O::SMS, &S::Envoyer)
          .Option("SMS.TracerEnvoi", "Tracer la requête émise", &O::SMS, &S::TracerEnvoi)
          .Option("SMS.TracerReponse", "Tracer la réponse", &O::SMS, &S::TracerReponse)
          .Option("SMS.ModeTest", "Utiliser le serveur sms de test", &O::SMS, &S::ModeTest)
          .Option("SMS.NomServeurTest", "Nom du Serveur SMS de test", &O::SMS, &S::NomServeurTest)
          .Option("SMS.PortServeurTest", "Port du Serveur SMS de test", &O::SMS, &S::PortServeurTest)
          .Option("SMS.VersionGestionnaireSMS", "Numero de version du gestionnaire de SMS (par défaut 30 = 3.0)",
                  &O::SMS, &S::VersionGestionnaireSMS)
          .Option("VerifRegistreMenuBrenmoor", "vérification du registre avant d'afficher le menu Brenmoor",
                  &O::VerifRegistreMenuBrenmoor)
          .Option("NotifiantReseau.Seuil", "Seuil de déclenchement d'envoi des notifications", &O::NotifiantReseau,
                  &N::Seuil)
          .Option("NotifiantReseau.NbNotifications", "Nombre de notifications simultanné", &O::NotifiantReseau,
                  &N::NbNotifications)
          .Option("serveurhttp.TracesThreadEcoute", "Active les traces du thread d'écoute du serveur http",
                  &O::serveurhttp, &O::TypeServeurHttp::TracesThreadEcoute);
  return declaration;
}

TOptionsWrapperCommunProduits::TOptionsWrapperCommunProduits() {
  // The first argument is the live object itself, the second a fresh one holding the constructor's
  // values.
  InitialiserOptions(&OptionsCommunProduits(), TypeOptionsCommunProduits(), DeclarationOptionsCommunProduits());
}

void InitialiserOptionsCommunProduits() {
  // An option changed since start-up returns to its default before the file is read, so nothing
  // from an earlier load is carried over. The object is assigned, not replaced, so references to
  // it stay valid.
  OptionsCommunProduits() = TypeOptionsCommunProduits();
  TOptionsWrapper::ChargerDepuisFichier<TOptionsWrapperCommunProduits>();
}
