// A data-server peer of the controller for the screens' tests: it connects
// over TCP, sends its host record as a data server of version 10.0.5.3,
// logs in as the guest for an administrator, keeps a copy of the user base
// (a temporary file) that the orders the controller broadcasts update, and
// makes, opens and serves plannings through the server-profile service.
// Driven line by line on its standard input; each command answers one line.
//
//   controller_aide_serveur_donnees <port tcp> <login>   (password in KV_PAIR_MOT_DE_PASSE)
//     first line: connecte <login status> | echec <step>: <why>
//   creer <nom> <port>        -> cree <ident> | echec <why>
//   servir <ident>            opens and puts in service -> en service | echec <why>
//   attendre_nom <ident> <nom>  the broadcast orders applied until the copy's planning has that name
//                             -> nom <nom> | delai <nom seen>
//   attendre_groupe <nom>     the same until the copy has a usage profile of that name -> groupe <ident> | delai
//   attendre_ordre <classe>   until an order of that class has come since the last such wait -> ordre <classe> | delai
//   attendre_utilisateur <login>  the same until the copy has that user -> utilisateur <ident> | delai
//   attendre_affectation <login> <ident planning> <groupe>  the same until that user has that usage
//                             profile on that planning -> affectation <groupe> | delai
// Every wait gives up after 20 s. Secrets are never printed. Exit code 0 at
// the end of the input.

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <cstdio>
#include <iostream>
#include <string>

#include "database/EnregistrementDatabase.h"
#include "database/base/ServiceBasePubliee.h"
#include "database/exceptions/ExceptionsNetBase.h"
#include "foundation/noyau/DictionnaireExtensions.h"
#include "network/replication/EnregistrementReplication.h"
#include "network/tests/ClientServeurEssai.h"
#include "network/trames/EnvoiHost.h"
#include "serialisation/EnregistrementSerialisation.h"
#include "serialisation/ordres/EchangeOrdres.h"
#include "serialisation/ordres/EnregistrementOrdres.h"
#include "serialisation/tests/PairTcpEssai.h"
#include "userbase/fichier/NetBaseUtilisateurs.h"
#include "userbase/gestion/GestionBaseUtilisateurs.h"
#include "userbase/services/ServiceProfilServeur.h"
#include "userbase/tables/BaseXiUtilisateurs.h"
#include "userbase/tests/ServicesBaseUtilisateursEssai.h"

namespace {

constexpr int DelaiMs = 20000;

void Ligne(const QString& texte) {
  const QByteArray octets = texte.toUtf8() + '\n';
  std::fwrite(octets.constData(), 1, size_t(octets.size()), stdout);
  std::fflush(stdout);
}

QSet<QString> OrdresReplication() {
  QSet<QString> noms;
  for (const char* n : {"TOrdreModificationUtilisateur", "TOrdreModificationGroupeUtilisateurs",
                        "TOrdreModificationAffectationUtilisateur", "TOrdreModificationProfilServeur"})
    noms.insert(QString::fromLatin1(n).toUpper());
  return noms;
}

// The classes of the orders received, upper case.
QStringList& OrdresRecus() {
  static QStringList recus;
  return recus;
}

// The copy's changes from a broadcast order; other frames are passed over.
void Appliquer(const TTrameClientEssai& lue) {
  TypeEnvoiOrdreReseau envoi;
  if (lue.Code != CodesOrdres::CM_ENVOYER_OrdreReseau ||
      !TypeEnvoiOrdreReseau::Lire(lue.Parametre.constData(), uint32_t(lue.Parametre.size()), envoi))
    return;
  OrdresRecus() << envoi.NomClasse.Texte().toUpper();
  if (OrdresReplication().contains(envoi.NomClasse.Texte().toUpper()))
    (void)TraiterRequeteOrdre(envoi.Ordre, nullptr, 0, OrdresReplication());
}

// The frames that come within `delaiMs`, applied, until `suffit` holds.
bool Pomper(TClientServeurEssai& client, int delaiMs, const std::function<bool()>& suffit) {
  QElapsedTimer temps;
  temps.start();
  while (!suffit()) {
    const qint64 reste = delaiMs - temps.elapsed();
    if (reste <= 0) return false;
    TTrameClientEssai lue;
    const int r = client.LireAvant(lue, int(reste));
    if (r < 0) return false;
    if (r > 0) Appliquer(lue);
  }
  return true;
}

}  // namespace

int main(int argc, char* argv[]) {
  QCoreApplication application(argc, argv);
  if (argc < 3) {
    std::fprintf(stderr, "usage: controller_aide_serveur_donnees <port tcp> <login>\n");
    return 2;
  }
  const uint16_t port = uint16_t(QString::fromLocal8Bit(argv[1]).toUInt());
  const QString login = QString::fromLocal8Bit(argv[2]);
  const QString motDePasse = qEnvironmentVariable("KV_PAIR_MOT_DE_PASSE");
  EnregistrerClassesSerialisation();
  DeclarerExceptionsNetBase();
  EnregistrerClassesOrdres();
  EnregistrerClassesDatabase();
  EnregistrerClassesReplication();
  TServicesUTIEssai::Enregistrer();

  // The data server's copy of the user base.
  QTemporaryDir dossier;
  auto* gestion = ::Creer<TGestionBaseUtilisateurs>(CreerPersonnalisationBaseUtilisateurs(), QString(), nullptr);
  IPtr<IGestionNetBaseUtilisateurs> garde(gestion);
  gestion->SetGenreBase(GenresBaseUtilisateurs::CopieServeurDonnees);
  gestion->SetNomFichier(dossier.filePath(QStringLiteral("Copie.profils")));
  gestion->CreerBase();
  if (!gestion->OuvrirBase(true)) return 1;
  AjouterService<IGestionBaseUtilisateurs>(static_cast<IGestionBaseUtilisateurs*>(gestion));
  TBaseXiUtilisateurs& base = *gestion->GetBaseXi();

  int code = 0;
  {
    TClientServeurEssai client;
    client.SurTramePassee = Appliquer;
    TypeEnvoiHostClient host;
    host.GenreProcess = TypeGenreProcess::GP_Serveur;
    host.GenreProduit = TypeProduitBrenmoor::PBR_CSTEST;
    host.Host = TypeChaineCourte31Ansi(QStringLiteral("serveur-essai"));
    host.Version = TypeNetVersion(TypeVersion({10, 0, 5, 3}, QStringLiteral("KORVANE")));
    TTrameClientEssai lue;
    if (!client.Connecter(QStringLiteral("127.0.0.1"), port) ||
        !client.Envoyer(CodesOrdres::CM_ENVOYER_HOST, host.Ecrire()) ||
        !client.Attendre(CodesOrdres::CM_ENVOYER_HOST, lue)) {
      Ligne(QStringLiteral("echec connexion: ") + client.Erreur());
      code = 1;
    } else if (!client.OuvrirServeurDeDonnees(QStringLiteral("INV"), login, motDePasse)) {
      Ligne(QStringLiteral("echec login: ") + client.Erreur());
      code = 1;
    } else {
      Ligne(QStringLiteral("connecte %1").arg(client.StatutLogin));
      // The server's services, their article numbers read against the copy.
      IPtr<IContexteSerialisation> contexte = gestion->GetNetBase()->GetContexteSerialisation();
      IPtr<TCommuniquantClientEssai> communiquant(Creer<TCommuniquantClientEssai>(client));
      IPtr<TInterlocuteurReseau> serveur(Creer<TInterlocuteurReseau>(2, uint8_t(3), TComportementSynchrone::Classe()));
      serveur->SetCommuniquant(communiquant.get());
      serveur->SetInterfaceAssociee(contexte.get());
      communiquant->SetRecepteur(serveur.get());
      IPtr<TInvocateurOrdres> invocateur(Creer<TInvocateurOrdres>(serveur.get()));
      IPtr<IGestionDonneesAnnexes> annexes;
      TypeTableauProxies proxies = RecupererProxiesEssai(invocateur.get(), annexes);
      // The published base's services are in the list of its identifier.
      IPtr<IServiceBasePubliee> publiee;
      for (const auto& p : proxies) {
        p->SetInvocateur(invocateur.get());
        if (p->GetGUIDService() == IServiceBasePubliee::IID) publiee = InterfaceDuProxy<IServiceBasePubliee>(p.get());
      }
      if (publiee) {
        const TGUID liste = publiee->IdentifiantReseauBasePubliee();
        publiee = nullptr;
        invocateur = IPtr<TInvocateurOrdres>(Creer<TInvocateurOrdres>(serveur.get(), liste));
        proxies = RecupererProxiesEssai(invocateur.get(), annexes);
      }
      invocateur->SetGestionDonneesAnnexes(annexes.get());
      IPtr<IServiceProfilServeur> service;
      for (const auto& p : proxies) {
        p->SetInvocateur(invocateur.get());
        if (p->GetGUIDService() == IServiceProfilServeur::IID)
          service = InterfaceDuProxy<IServiceProfilServeur>(p.get());
      }
      std::string entree;
      while (std::getline(std::cin, entree)) {
        const QStringList mots = QString::fromStdString(entree).split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (mots.isEmpty()) continue;
        const QString& commande = mots[0];
        if (!service) {
          Ligne(QStringLiteral("echec pas de service des plannings"));
        } else if (commande == QLatin1String("creer") && mots.size() == 3) {
          QString erreur;
          try {
            uint32_t cree = 0;
            service->Creer(mots[1], mots[2], cree);
          } catch (const Exception& e) {
            // The answer names the new planning by an identity the copy learns from the broadcast.
            erreur = e.Message();
          }
          TypeProfilServeur modele;
          modele.Nom = mots[1];
          uint32_t numero = 0;
          (void)Pomper(client, DelaiMs,
                       [&] { return (numero = base.Profils().IndexNom()->ChercherNumero(&modele)) != 0; });
          Ligne(numero ? QStringLiteral("cree %1").arg(base.Profils().IdentParNumero(numero))
                       : QStringLiteral("echec ") + erreur);
        } else if (commande == QLatin1String("servir") && mots.size() == 2) {
          const uint32_t numero = base.Profils().NumeroParIdent(mots[1].toUInt());
          try {
            if (!numero) throw Exception(QStringLiteral("planning inconnu"));
            service->ModifierPlanningCharge(numero, 0, true, QStringLiteral("SERVEUR-ESSAI"));
            service->ModifierPlanningEnService(numero, 0, true);
            (void)Pomper(client, DelaiMs, [&] { return base.Profils().Lire(numero).EnService; });
            Ligne(QStringLiteral("en service"));
          } catch (const Exception& e) {
            Ligne(QStringLiteral("echec ") + e.Message());
          }
        } else if (commande == QLatin1String("attendre_nom") && mots.size() == 3) {
          const uint32_t ident = mots[1].toUInt();
          auto nom = [&] {
            const uint32_t n = base.Profils().NumeroParIdent(ident);
            return n ? base.Profils().Lire(n).Nom : QString();
          };
          const bool vu = Pomper(client, DelaiMs, [&] { return nom() == mots[2]; });
          Ligne((vu ? QStringLiteral("nom ") : QStringLiteral("delai ")) + nom());
        } else if (commande == QLatin1String("attendre_groupe") && mots.size() == 2) {
          uint32_t groupe = 0;
          const bool vu =
              Pomper(client, DelaiMs, [&] { return (groupe = base.Groupes().RechercherParNom(mots[1])) != 0; });
          Ligne(vu ? QStringLiteral("groupe %1").arg(base.Groupes().IdentParNumero(groupe)) : QStringLiteral("delai"));
        } else if (commande == QLatin1String("attendre_ordre") && mots.size() == 2) {
          const QString classe = mots[1].toUpper();
          const bool vu = Pomper(client, DelaiMs, [&] { return OrdresRecus().contains(classe); });
          OrdresRecus().clear();
          Ligne(vu ? QStringLiteral("ordre ") + classe : QStringLiteral("delai"));
        } else if (commande == QLatin1String("attendre_utilisateur") && mots.size() == 2) {
          uint32_t numero = 0;
          const bool vu = Pomper(client, DelaiMs, [&] {
            return (numero = base.Utilisateurs().RechercherParLogin(TServicesUTIEssai::Login(mots[1]))) != 0;
          });
          Ligne(vu ? QStringLiteral("utilisateur %1").arg(base.Utilisateurs().IdentParNumero(numero))
                   : QStringLiteral("delai"));
        } else if (commande == QLatin1String("attendre_affectation") && mots.size() == 4) {
          const bool vu = Pomper(client, DelaiMs, [&] {
            const uint32_t u = base.Utilisateurs().RechercherParLogin(TServicesUTIEssai::Login(mots[1]));
            const uint32_t p = base.Profils().NumeroParIdent(mots[2].toUInt());
            TypeAffectationUtilisateur a;
            return u && p && base.Affectations().RechercherAffectation(u, p, a) &&
                   a.NumeroGroupeUtilisateurs == base.Groupes().RechercherParNom(mots[3]);
          });
          Ligne(vu ? QStringLiteral("affectation ") + mots[3] : QStringLiteral("delai"));
        } else {
          Ligne(QStringLiteral("echec commande inconnue"));
        }
      }
      service = nullptr;
      proxies.clear();
      invocateur = nullptr;
      communiquant->SetRecepteur(nullptr);
      serveur->SetCommuniquant(nullptr);
      serveur->SetInterfaceAssociee(nullptr);
    }
  }
  TSingletonDictionnaireExtensions::SupprimerExtension(IGestionBaseUtilisateurs::IID);
  gestion->LibererBase();
  return code;
}
