// Interlocutors, their registry and the service proxy lists.

#include <gtest/gtest.h>

#include "OrdresEssai.h"
#include "foundation/noyau/DictionnaireExtensions.h"
#include "serialisation/ordres/InterlocuteurReseau.h"
#include "serialisation/ordres/ProxiesServices.h"

namespace {

constexpr TGUID ServiceA = "{11111111-0000-0000-0000-000000000001}"_guid;
constexpr TGUID ServiceB = "{11111111-0000-0000-0000-000000000002}"_guid;
constexpr TGUID ServiceC = "{11111111-0000-0000-0000-000000000003}"_guid;

// A proxy that answers its input reversed, or raises on method 9.
class TProxyEssai : public TSerialisableDerive<TProxyEssai, TProxyServiceInvocable> {
 public:
  static constexpr const char* NomClasse = "TProxyEssai";
  using TSerialisableDerive::TSerialisableDerive;
  static IPtr<IProxyServiceInvocable> Nouveau(const TGUID& service, uint32_t masque) {
    auto* p = Creer<TProxyEssai>(TLiberationAuto{true});
    p->SetGUIDService(service);
    p->SetMasqueTypesDeClient(masque);
    return IPtr<IProxyServiceInvocable>(p);
  }
  QByteArray Invoquer(int32_t methode, IInterface*, const QByteArray& entree) override {
    if (methode == 9) throw Exception(QStringLiteral("méthode en échec"));
    QByteArray sortie = entree;
    std::reverse(sortie.begin(), sortie.end());
    return sortie;
  }
};

// Records the openings and closings of invocation contexts. It hands itself out as the context, so
// the closing can tell whether the same object came back.
class TAnnexesEssai : public TImplemente<TObjetInterfacable, IGestionDonneesAnnexes> {
 public:
  TAnnexesEssai() : TImplemente(true) {}
  QByteArray LireDonneesAnnexes() override { return {}; }
  IPtr<IInterface> DebuterInvocation(const QByteArray& annexes) override {
    Ouvertes.append(annexes);
    return IPtr<IInterface>(AsInterface());
  }
  void TerminerInvocation(IInterface* contexte, bool succes) override {
    Fermetures.append(succes);
    // Overwritten by each closing, so it speaks of the last one only.
    ContexteRendu = contexte == AsInterface();
  }
  QList<QByteArray> Ouvertes;
  QList<bool> Fermetures;
  bool ContexteRendu = false;
};

class TInterlocuteurAvecDefaut : public TInterlocuteur {
 public:
  TInterlocuteurAvecDefaut() : TInterlocuteur(4, TComportementLocal::Classe()) {
    SetListeProxiesDefaut(std::make_unique<TListeProxiesServicesInvocables>());
  }
};

class Interlocuteurs : public ::testing::Test {
 protected:
  void SetUp() override { EnregistrerOrdresEssai(); }
};

TEST_F(Interlocuteurs, LesListesParIdentifiantReseau) {
  IPtr<IInterlocuteur> i(Creer<TInterlocuteurAvecDefaut>());
  EXPECT_EQ(i->GetListeProxies(TGUID{}), i->GetListeProxiesDefaut());
  EXPECT_NE(i->GetListeProxiesDefaut(), nullptr);
  // This list lives on the stack and is passed as a plain pointer, so the interlocutor cannot own
  // it, unlike the default list handed over in a unique_ptr. It is taken out again before it is
  // destroyed.
  TListeProxiesServicesInvocables liste(ServiceA);
  i->AjouterListeProxies(&liste);
  EXPECT_EQ(i->GetListeProxies(ServiceA), &liste);
  TListeProxiesServicesInvocables doublon(ServiceA);
  EXPECT_THROW(i->AjouterListeProxies(&doublon), EListError);
  // Adding null and removing a list twice are both accepted without effect. Looking up a list that
  // is gone raises, however.
  i->AjouterListeProxies(nullptr);
  i->RetirerListeProxies(&liste);
  i->RetirerListeProxies(&liste);
  try {
    i->GetListeProxies(ServiceA);
    // Marks the missing exception; EXPECT_THROW would not let the message be compared.
    ADD_FAILURE();
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), QStringLiteral("Liste proxies non recensée {11111111-0000-0000-0000-000000000001}"));
  }
}

TEST_F(Interlocuteurs, LeRegistreParIdentifiants) {
  IPtr<IGestionnaireInterlocuteurs> registre(Creer<TGestionnaireInterlocuteurs>());
  // GetListeProxiesInterlocuteur receives only an identifier, so it has to find the registry
  // through this dictionary.
  TSingletonDictionnaireExtensions::AjouterExtension(IGestionnaireInterlocuteurs::IID, registre.get());
  IPtr<IInterlocuteur> i(Creer<TInterlocuteurAvecDefaut>());
  registre->Ajouter({1, 5, 9}, i.get());
  for (int id : {1, 5, 9}) EXPECT_EQ(registre->GetInterlocuteur(id), i);
  EXPECT_FALSE(registre->GetInterlocuteur(2));
  IPtr<IInterlocuteur> autre(Creer<TInterlocuteurAvecDefaut>());
  // Identifiers are taken in order and a failure undoes nothing: 2 is added, 5 already belongs to
  // i and raises, 3 is not reached. Hence 2 answers autre and 3 nothing.
  EXPECT_THROW(registre->Ajouter({2, 5, 3}, autre.get()), EListError);
  EXPECT_EQ(registre->GetInterlocuteur(2), autre);
  EXPECT_FALSE(registre->GetInterlocuteur(3));
  EXPECT_EQ(GetListeProxiesInterlocuteur(9), i->GetListeProxiesDefaut());
  EXPECT_EQ(GetListeProxiesInterlocuteur(4), nullptr);
  // The modification commands take the interlocutor of identifier 1.
  registre->Vider();
  EXPECT_FALSE(registre->GetInterlocuteur(1));
  // The dictionary outlives the test, so the entry must be removed. With no registry at all, the
  // function still answers null instead of raising.
  TSingletonDictionnaireExtensions::SupprimerExtension(IGestionnaireInterlocuteurs::IID);
  EXPECT_EQ(GetListeProxiesInterlocuteur(9), nullptr);
}

TEST_F(Interlocuteurs, LesProxiesChoisisParMasqueDeClient) {
  TListeProxiesServicesInvocables liste;
  // The IPtr is a temporary that ends with the statement, so the list must hold its own reference
  // to the proxy.
  liste.SetProxy(ServiceA, TProxyEssai::Nouveau(ServiceA, 0x10).get());
  liste.SetProxy(ServiceB, TProxyEssai::Nouveau(ServiceB, 0xFFFFFFFFu).get());
  liste.SetProxy(ServiceC, TProxyEssai::Nouveau(ServiceC, 0x80000000u).get());
  const struct {
    uint32_t Masque;
    QList<TGUID> Attendus;
  } cas[] = {
      {0, {}},
      {0xFFFFFFFFu, {ServiceA, ServiceB, ServiceC}},
      {0x80000000u, {ServiceB, ServiceC}},
      {0x10, {ServiceA, ServiceB}},
      {0x01, {ServiceB}},
  };
  // A proxy is chosen when its mask shares a bit with the one asked for. 0x10 meets A and B, which
  // has every bit, but not C, whose only bit is 0x80000000; 0 meets none, not even B.
  for (const auto& c : cas) {
    QList<TGUID> obtenus;
    for (const auto& p : liste.TableauProxies(c.Masque)) obtenus.append(p->GetGUIDService());
    // The order in which the list gives its proxies is not checked, so the expected GUIDs must be
    // written in sorted order.
    std::sort(obtenus.begin(), obtenus.end());
    EXPECT_EQ(obtenus, c.Attendus) << c.Masque;
  }
  // Setting null removes the entry, and the count falls from three to two.
  liste.SetProxy(ServiceC, nullptr);
  EXPECT_FALSE(liste.ProxyRecense(ServiceC));
  EXPECT_EQ(liste.Nombre(), 2);
}

TEST_F(Interlocuteurs, LeServiceEstLImplementationOuLeProxyLuiMeme) {
  TListeProxiesServicesInvocables liste;
  IPtr<IProxyServiceInvocable> sans = TProxyEssai::Nouveau(ServiceA, 1);
  liste.SetProxy(ServiceA, sans.get());
  // Both sides are brought to IInterface because one object can have a different address through
  // each of its interfaces.
  EXPECT_EQ(liste.GetService(ServiceA).get(), VersIInterface(sans.get()));
  IPtr<IInterlocuteur> implementation(Creer<TInterlocuteurAvecDefaut>());
  // Set on a proxy already in the list: the next GetService must see it.
  sans->SetImplementation(implementation.get());
  EXPECT_EQ(liste.GetService(ServiceA).get(), VersIInterface(implementation.get()));
  try {
    liste.GetService(ServiceB);
    ADD_FAILURE();
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), QStringLiteral("Service non recensé {11111111-0000-0000-0000-000000000002}"));
  }
  // The complete form of a proxy: its GUID alone.
  TFormatterMemoire<> f;
  TFSComplet::Classe()->Serialiser(sans.get(), f.Interface());
  // Sixteen bytes are the size of one GUID, so neither the mask nor the implementation is written.
  EXPECT_EQ(f.Ecrit().size(), 16);
}

TEST_F(Interlocuteurs, UneInvocationFermeToujoursLeContexteAnnexe) {
  TListeProxiesServicesInvocables liste;
  IPtr<TAnnexesEssai> annexes(Creer<TAnnexesEssai>());
  liste.SetGestionDonneesAnnexes(annexes.get());
  liste.SetProxy(ServiceA, TProxyEssai::Nouveau(ServiceA, 1).get());
  // The last argument goes to DebuterInvocation, not to the proxy, which only reverses "abc".
  EXPECT_EQ(liste.InvoquerViaProxy(ServiceA, 1, nullptr, "abc", "SIMULATION"), QByteArray("cba"));
  // The exception of method 9 reaches the caller, but the context is closed on the way, with false
  // for success.
  EXPECT_THROW(liste.InvoquerViaProxy(ServiceA, 9, nullptr, "abc", {}), Exception);
  EXPECT_EQ(annexes->Fermetures, (QList<bool>{true, false}));
  EXPECT_EQ(annexes->Ouvertes.first(), QByteArray("SIMULATION"));
  EXPECT_TRUE(annexes->ContexteRendu);
  // An unknown service raises before anything is opened.
  EXPECT_THROW(liste.InvoquerViaProxy(ServiceB, 1, nullptr, {}, {}), Exception);
  // Still the two openings of the calls on ServiceA.
  EXPECT_EQ(annexes->Ouvertes.size(), 2);
}

// A communicating object that writes down what it is handed.
class TCommuniquantEnregistreur : public TImplemente<TObjetInterfacable, ICommuniquantReseau> {
 public:
  TCommuniquantEnregistreur() : TImplemente(true) {}
  bool EstConnecte() override { return true; }
  void EnvoyerOrdreSynchrone(uint8_t genre, int32_t destinataires, IPtr<IResultat>& r, uint32_t,
                             TOrdreReseau*) override {
    Genre = genre;
    Destinataires = destinataires;
    r = nullptr;
  }
  // Records the same as the synchronous form, so the test does not tell which of the two was used.
  void EnvoyerOrdreAsynchrone(uint8_t genre, int32_t destinataires, IPtr<IResultat>& r, uint32_t c,
                              TOrdreReseau* o) override {
    EnvoyerOrdreSynchrone(genre, destinataires, r, c, o);
  }
  uint8_t Genre = 0;
  // -1 is not an expected value, so the first case fails if nothing was sent.
  int32_t Destinataires = -1;
};

TEST_F(Interlocuteurs, LaDiffusionChoisitSesDestinatairesParLeCanal) {
  IPtr<TCommuniquantEnregistreur> communiquant(Creer<TCommuniquantEnregistreur>());
  // The 6 comes back as the recipient for channel 0x80, and the 5 as the kind in every case.
  IPtr<TInterlocuteurDiffusionTCP> diffusion(Creer<TInterlocuteurDiffusionTCP>(
      6, static_cast<uint8_t>(5), communiquant.get(), std::make_unique<TListeProxiesServicesInvocables>()));
  EXPECT_EQ(diffusion->GetDonnees(), TComportementAsynchrone::Classe());
  EXPECT_NE(diffusion->GetListeProxiesDefaut(), nullptr);
  const struct {
    uint32_t Canal;
    int32_t Destinataires;
  } cas[] = {{0, 0}, {0x20, 0}, {0x60, 0}, {0xA0, 0}, {0x40, 1}, {0xC0, 1}, {0x80, 6}, {0x01, 0}};
  // The bits have a priority: 0x20 gives 0 even with others (0x60, 0xA0), then 0x40 gives 1 even
  // with 0x80 (0xC0), then 0x80 alone gives the 6 of the constructor. With none of the three, as
  // in 0x01, the result is 0.
  for (const auto& c : cas) {
    TObjetPossede<TOrdreEssaiResultatTraiter> ordre = CreerOrdre<TOrdreEssaiResultatTraiter>(diffusion.get());
    IPtr<IResultat> r;
    ordre->Executer(nullptr, c.Canal, r);
    EXPECT_EQ(communiquant->Destinataires, c.Destinataires) << c.Canal;
    EXPECT_EQ(communiquant->Genre, 5);
  }
}

}  // namespace
