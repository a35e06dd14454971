// The calling peer of the published-base test: it connects to the port
// given, fetches the proxies open to every client kind and asks the
// published base's network identifier twice, one line per answer
// ("identifiant <GUID>" or "erreur <message>"), then "fin".
// Exit code 0 when it ran, 1 without the service, 2 without connection.

#include <QCoreApplication>

#include "database/EnregistrementDatabase.h"
#include "database/base/ServiceBasePubliee.h"
#include "serialisation/EnregistrementSerialisation.h"
#include "serialisation/invocation/EnregistrementInvocation.h"
#include "serialisation/invocation/GestionProxies.h"
#include "serialisation/invocation/OrdresInvocation.h"
#include "serialisation/ordres/EnregistrementOrdres.h"
#include "serialisation/tests/PairTcpEssai.h"

namespace {

int DemanderBasePubliee(TInterlocuteurReseau* serveur, QTextStream& sortie) {
  IPtr<TInvocateurOrdres> invocateur(Creer<TInvocateurOrdres>(serveur));
  IPtr<IGestionDonneesAnnexes> gestion;
  TypeTableauProxies proxies = RecupererProxiesEssai(invocateur.get(), gestion);
  IPtr<IServiceBasePubliee> service;
  for (const auto& p : proxies) {
    p->SetInvocateur(invocateur.get());
    if (p->GetGUIDService() == IServiceBasePubliee::IID) service = InterfaceDuProxy<IServiceBasePubliee>(p.get());
  }
  if (!service) return 1;
  for (int i = 0; i < 2; ++i) {
    try {
      const TGUID identifiant = service->IdentifiantReseauBasePubliee();
      sortie << "identifiant " << identifiant.ToString() << "\n";
    } catch (const Exception& e) {
      sortie << "erreur " << e.Message() << "\n";
    }
  }
  sortie << "fin\n";
  return 0;
}

}  // namespace

int main(int argc, char* argv[]) {
  QCoreApplication application(argc, argv);
  if (argc < 2) return 2;
  EnregistrerClassesSerialisation();
  EnregistrerClassesOrdres();
  EnregistrerClassesInvocation();
  EnregistrerClassesDatabase();
  return ExecuterPairTcpEssai(argv[1], DemanderBasePubliee);
}
