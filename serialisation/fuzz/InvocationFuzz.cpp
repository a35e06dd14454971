// libFuzzer target of the remote invocation: the bytes are, by the first
// byte, a peer's invocation order (served through the order exchange), the
// in-bytes of one method of the test service (the server path), a proxy's
// complete form (read back, compared with the local declaration and traced)
// or the answer bytes of a call (the calling side). Whatever the bytes: a
// refusal or an error, never a crash, a leak or a huge allocation.

#include <cstddef>
#include <cstdint>

#include "ServiceEssai.h"

namespace {

// Answers the fuzz bytes to every call.
class TInvocateurFuzz : public TImplemente<TObjetInterfacable, IInvocateurService> {
 public:
  TInvocateurFuzz() : TImplemente(true) {}
  QByteArray Invoquer(const TGUID&, int32_t, const QByteArray&, uint32_t) override { return Reponse; }
  QByteArray Reponse;
};

void InitialiserInvocationFuzz() {
  static bool fait = false;
  if (fait) return;
  fait = true;
  EnregistrerAppelantsEssai();
}

void AppelerFuzz(IServiceEssai* s, uint8_t choix) {
  switch (choix % 8) {
    case 0: s->Saluer(QStringLiteral("a")); break;
    case 1: {
      int32_t v = 1;
      QString t;
      s->Echanger(v, t);
      break;
    }
    case 2: s->Moitie(3); break;
    case 3: {
      std::vector<TypeAdresseEssai> tableau;
      s->Remplir(tableau, TTableauOuvert<int32_t>());
      break;
    }
    case 4: s->Incrementer(TNombreEssai::Nouveau(1)); break;
    case 5: {
      IPtr<INombreEssai> n = TNombreEssai::Nouveau(2);
      s->Tripler(n);
      break;
    }
    case 6: {
      TObjetEssai* copie = nullptr;
      s->Renommer(nullptr, copie);
      TObjetPossede<TObjetEssai> possede(copie);
      break;
    }
    default: s->EstPair(2); break;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* donnees, size_t taille) {
  InitialiserInvocationFuzz();
  if (taille < 2) return 0;
  const uint8_t choix = donnees[0], methode = donnees[1];
  const QByteArray octets(reinterpret_cast<const char*>(donnees + 2), qsizetype(taille - 2));
  IPtr<TInterlocuteurServiEssai> servi(Creer<TInterlocuteurServiEssai>(4, MasqueTousClients));
  TListeProxiesServicesInvocables* liste = servi->GetListeProxiesDefaut();
  try {
    switch (choix % 4) {
      case 0: {
        static const QSet<QString> autorises = {QStringLiteral("TORDREINVOCATIONSERVICE"),
                                                QStringLiteral("TORDREIDENTIFIANTCONNEXION")};
        const TReceptionOrdre reception = TraiterRequeteOrdre(octets, servi.get(), 1, autorises);
        (void)reception;
        break;
      }
      case 1:
        liste->InvoquerViaProxy(methode & 1 ? IEchoEssai::IID : IServiceEssai::IID, methode % 16, nullptr, octets,
                                QByteArray());
        break;
      case 2: {
        TFiltreOrdresLus filtre({});
        QBuffer flux;
        flux.setData(octets);
        flux.open(QIODevice::ReadOnly);
        TObjetPossede<TBinaryFormatter> f = CreerPossede<TBinaryFormatter>(TEncodage::UTF8().get(), true, &flux, false);
        IPtr<IInterface> lu = f->LireObjet(TFSComplet::Classe(), TProxyServiceInvocable::ClasseStatique());
        if (IPtr<IProxyServiceInvocable> proxy = QueryInterfacePtr<IProxyServiceInvocable>(lu)) {
          (void)QueryInterfacePtr<IServiceEssai>(proxy);
          TObjetPossede<TBinaryFormatter> trace = CreerPossede<TBinaryFormatter>();
          TFSTraceInfoInvocation::Classe()->Serialiser(proxy.get(), trace.get());
        }
        break;
      }
      default: {
        IPtr<TProxyAutoServiceInvocable> proxy =
            TProxyAutoServiceInvocable::CreerDepuisInterface(IServiceEssai::InfoType());
        IPtr<TInvocateurFuzz> invocateur(Creer<TInvocateurFuzz>());
        invocateur->Reponse = octets;
        proxy->SetInvocateur(invocateur.get());
        AppelerFuzz(InterfaceDuProxy<IServiceEssai>(proxy.get()).get(), methode);
        break;
      }
    }
  } catch (const Exception&) {}
  return 0;
}
