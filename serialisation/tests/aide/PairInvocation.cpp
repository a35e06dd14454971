// The calling peer of the two-process invocation test: it connects to the
// port given, asks its connection identifier, fetches the proxies it may
// invoke and drives the test services through them, one line per result.
// Exit code 0 when everything ran, 1 on an exception, 2 without connection.

#include <QCoreApplication>
#include <algorithm>

#include "PairTcpEssai.h"
#include "ServiceEssai.h"

namespace {

// Runs the calls in a fixed order and writes one line for each result. It returns 0 once
// everything has run, or 1 if a proxy is missing; unexpected exceptions pass to the caller.
int AppelerServices(TInterlocuteurReseau* serveur, QTextStream& sortie) {
  sortie << "identifiant " << DemanderIdentifiantConnexion(serveur) << "\n";

  IPtr<TInvocateurOrdres> invocateur(Creer<TInvocateurOrdres>(serveur));
  IPtr<IGestionDonneesAnnexes> gestion;
  TypeTableauProxies proxies = RecupererProxiesEssai(invocateur.get(), gestion);
  QStringList noms;
  for (const auto& p : proxies) noms.append(dynamic_cast<TProxyGeneriqueServiceInvocable*>(p.get())->NomService());
  // Sorted so that the line does not depend on the order in which the proxies were received.
  std::sort(noms.begin(), noms.end());
  sortie << "proxies " << noms.join(QLatin1Char(' ')) << "\n";
  auto* annexes = dynamic_cast<TGestionAnnexesEssai*>(gestion.get());
  sortie << "annexes " << (annexes ? annexes->Libelle : QStringLiteral("aucune")) << "\n";
  // The invoker gets the side data manager before the first service call goes through it.
  invocateur->SetGestionDonneesAnnexes(gestion.get());

  IPtr<IServiceEssai> service;
  IPtr<IEchoEssai> echo;
  ServicesDesProxiesEssai(proxies, invocateur.get(), service, echo);
  if (!service || !echo) return 1;
  sortie << "Additionner " << service->Additionner(40, 2) << "\n";
  sortie << "Saluer " << service->Saluer(QStringLiteral("Zoé")) << "\n";
  // The two booleans are printed as digits with nothing between them.
  sortie << "EstPair " << service->EstPair(10) << service->EstPair(3) << "\n";
  int32_t var = 9;
  QString texte;
  // Both arguments are passed by reference, and the line below prints what they hold after the
  // call.
  service->Echanger(var, texte);
  sortie << "Echanger " << var << " " << texte << "\n";
  sortie << "Moitie " << service->Moitie(5) << "\n";
  // 2 to the power 40 does not fit in 32 bits, so a truncated argument or result would show in the
  // output.
  sortie << "Doubler " << service->Doubler(int64_t(1) << 40) << "\n";
  std::vector<TypeAdresseEssai> tableau;
  const int32_t valeurs[] = {7, 8};
  service->Remplir(tableau, TTableauOuvert<int32_t>(valeurs, 2));
  // Using at makes an array of fewer than two elements raise an exception instead of reading past
  // its end.
  sortie << "Remplir " << tableau.size() << " " << tableau.at(1).Rue << "\n";
  IPtr<INombreEssai> nombre = service->Incrementer(TNombreEssai::Nouveau(1));
  // The number returned by the first call is passed to the second, and its value is printed only
  // after both.
  service->Tripler(nombre);
  sortie << "Incrementer Tripler " << nombre->Nombre() << "\n";
  TObjetPossede<TObjetEssai> objet = CreerPossede<TObjetEssai>(3, QStringLiteral("o"));
  TObjetEssai* copie = nullptr;
  service->Renommer(objet.get(), copie);
  // Renommer hands back a bare pointer, so the holder takes ownership at once; null is printed as
  // nil.
  TObjetPossede<TObjetEssai> copiePossedee(copie);
  sortie << "Renommer " << (copie ? copie->Texte : QStringLiteral("nil")) << "\n";
  try {
    // The service's exception has to arrive here with its own class, as only EEssaiSerialisable is
    // caught.
    service->Echouer(QStringLiteral("refusé"));
    sortie << "Echouer sans exception\n";
  } catch (const EEssaiSerialisable& e) {
    sortie << "Echouer " << e.Message() << "\n";
  }
  sortie << "Echo " << echo->Echo(QStringLiteral("écho")) << "\n";
  sortie << "fin\n";
  return 0;
}

}  // namespace

int main(int argc, char* argv[]) {
  QCoreApplication application(argc, argv);
  if (argc < 2) return 2;
  // The calling classes are registered before the connection runs AppelerServices.
  EnregistrerAppelantsEssai();
  return ExecuterPairTcpEssai(argv[1], AppelerServices);
}
