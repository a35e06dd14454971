// The calling peer of the two-process user-service test:
//   aide_pair_services_uti <port> <fichier> sans-changement|changements
// It opens its own copy of the user base (the same users at other numbers),
// connects to the port, fetches the proxies with the base's context and
// calls the user service through them, one line per result.
//   sans-changement: a renaming under "SIMULATION", one with other annex
//     bytes, one of a user the serving side no longer has, and a deletion
//     that the serving side refuses after deleting the assignments;
//   changements: a renaming, a CAS identifier set then cleared with 0 in the
//     array, a serialisable stream sent and its copy received.
// Exit code 0 when everything ran, 1 on an exception, 2 on bad usage.

#include <QCoreApplication>

#include "serialisation/tests/PairTcpEssai.h"
#include "userbase/fichier/NetBaseUtilisateurs.h"
#include "userbase/tests/ServiceFluxEssaiUTI.h"
#include "userbase/tests/ServicesBaseUtilisateursEssai.h"

namespace {

// Annex bytes the serving side does not know.
class TAnnexesInconnuesPairUTI : public TImplemente<TObjetInterfacable, IGestionDonneesAnnexes> {
 public:
  TAnnexesInconnuesPairUTI() : TImplemente(true) {}
  QByteArray LireDonneesAnnexes() override { return QByteArrayLiteral("SIMULATIO"); }
  IPtr<IInterface> DebuterInvocation(const QByteArray&) override { return nullptr; }
  void TerminerInvocation(IInterface*, bool) override {}
};

TypeLoginCrypte LoginPairUTI(const char* texte) {
  TypeLoginCrypte l;
  l.SetValeur(QString::fromLatin1(texte));
  return l;
}

QString MessagePairUTI(const std::function<void()>& appel) {
  const QString message = MessageDe(appel);
  return message.isEmpty() ? QStringLiteral("sans exception") : message;
}

int DialoguePairUTI(TBaseXiUtilisateurs& base, TInterlocuteurReseau* serveur, const QString& mode,
                    QTextStream& sortie) {
  IPtr<TInvocateurOrdres> invocateur(Creer<TInvocateurOrdres>(serveur));
  IPtr<IGestionDonneesAnnexes> gestion;
  TypeTableauProxies proxies = RecupererProxiesEssai(invocateur.get(), gestion);
  auto* annexes = dynamic_cast<TGestionDonneesAnnexesBaseXi*>(gestion.get());
  sortie << "annexes " << (annexes && annexes->Base() == &base ? "liees" : "non liees") << "\n";
  invocateur->SetGestionDonneesAnnexes(gestion.get());
  IPtr<IServiceUtilisateur> service;
  IPtr<IServiceFluxEssaiUTI> flux;
  for (const auto& p : proxies) {
    p->SetInvocateur(invocateur.get());
    if (p->GetGUIDService() == IServiceUtilisateur::IID) service = InterfaceDuProxy<IServiceUtilisateur>(p.get());
    if (p->GetGUIDService() == IServiceFluxEssaiUTI::IID) flux = InterfaceDuProxy<IServiceFluxEssaiUTI>(p.get());
  }
  if (!service || !flux) return 1;
  TXiUtilisateur& table = base.Utilisateurs();
  const uint32_t dupont = table.RechercherParLogin(LoginPairUTI("jdupont"));
  const uint32_t martin = table.RechercherParLogin(LoginPairUTI("martin"));
  const uint32_t ancien = table.RechercherParLogin(LoginPairUTI("ancien"));
  for (auto [login, n] : {std::pair{"jdupont", dupont}, {"martin", martin}, {"ancien", ancien}})
    sortie << login << " " << n << " " << table.IdentParNumero(n) << "\n";

  if (mode == QLatin1String("sans-changement")) {
    IPtr<ITransactionBase> simulation = base.DebuterTransaction(true);
    if (!simulation) return 1;
    service->ModifierNom(dupont, QStringLiteral("Simulé"));
    simulation->Rollback();
    sortie << "simulation faite\n";
    IPtr<IGestionDonneesAnnexes> inconnues(Creer<TAnnexesInconnuesPairUTI>());
    invocateur->SetGestionDonneesAnnexes(inconnues.get());
    sortie << "annexes inconnues " << MessagePairUTI([&] { service->ModifierNom(dupont, QStringLiteral("Inconnu")); })
           << "\n";
    invocateur->SetGestionDonneesAnnexes(gestion.get());
    sortie << "identite inconnue " << MessagePairUTI([&] { service->ModifierNom(ancien, QStringLiteral("X")); })
           << "\n";
    sortie << "suppression refusee " << MessagePairUTI([&] { service->Supprimer(martin); }) << "\n";
  } else {
    service->ModifierNom(dupont, QStringLiteral("Durand"));
    service->ModifierIdentifiantCAS(dupont, QStringLiteral("cas-d"));
    const uint32_t tableau[] = {0, dupont};
    service->EffacerIdentifiantCASTableau(TTableauOuvert<uint32_t>(tableau, 2));
    sortie << "changements faits\n";
    TObjetPossede<TFluxSerialisable> envoye = CreerPossede<TFluxSerialisable>();
    envoye->Flux().write("contenu du flux");
    envoye->Flux().seek(7);
    TFluxSerialisable* copie = nullptr;
    flux->Copier(envoye.get(), copie);
    TObjetPossede<TFluxSerialisable> recue(copie);
    if (recue) sortie << "flux " << QString::fromUtf8(recue->Flux().data()) << " " << recue->Flux().pos() << "\n";
  }
  sortie << "fin\n";
  return 0;
}

}  // namespace

int main(int argc, char* argv[]) {
  QCoreApplication application(argc, argv);
  if (argc < 4) return 2;
  TServicesUTIEssai::Enregistrer();
  EnregistrerServiceFluxEssaiUTI();
  IPtr<IGestionNetBaseUtilisateurs> gestion(
      ::Creer<TGestionBaseUtilisateurs>(CreerPersonnalisationBaseUtilisateurs(), QString(), nullptr));
  gestion->SetNomFichier(QString::fromLocal8Bit(argv[2]));
  gestion->CreerBase();
  if (!gestion->OuvrirBase(true)) return 1;
  const QString mode = QString::fromLatin1(argv[3]);
  TBaseXiUtilisateurs* base = gestion->GetBaseXi();
  IPtr<IContexteSerialisation> contexte = gestion->GetNetBase()->GetContexteSerialisation();
  const int code = ExecuterPairTcpEssai(argv[1], [&](TInterlocuteurReseau* serveur, QTextStream& sortie) {
    serveur->SetInterfaceAssociee(contexte.get());
    const int resultat = DialoguePairUTI(*base, serveur, mode, sortie);
    serveur->SetInterfaceAssociee(nullptr);
    return resultat;
  });
  gestion->LibererBase();
  return code;
}
