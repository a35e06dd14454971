// Generic proxies: the method table computed from an interface's type
// information (argument places, modes, sizes), the server path for every
// kind of parameter, the checks before a call, and the calling side through
// the per-interface caller class over a proxy read back from its bytes.

#include <gtest/gtest.h>

#include "ServiceEssai.h"

namespace {

// Hands the calling side's bytes straight to a serving list.
class TInvocateurDirect : public TImplemente<TObjetInterfacable, IInvocateurService> {
 public:
  // The list is kept as a plain pointer and must outlive the invocator; in these tests it is a
  // member of the fixture.
  explicit TInvocateurDirect(TListeProxiesServicesInvocables* liste) : TImplemente(true), FListe(liste) {}
  QByteArray Invoquer(const TGUID& service, int32_t methode, const QByteArray& donneesEntree, uint32_t) override {
    // Recorded before the call, so the in-bytes can be examined even when the service raises.
    Envoye = donneesEntree;
    return FListe->InvoquerViaProxy(service, methode, nullptr, donneesEntree, QByteArray());
  }
  QByteArray Envoye;

 private:
  TListeProxiesServicesInvocables* FListe;
};

class ProxiesInvocation : public ::testing::Test {
 protected:
  // The service is registered before its proxy is looked up. Proxy is only borrowed from the list,
  // and a failed assertion here keeps the test body from running on a null pointer.
  void SetUp() override {
    EnregistrerServiceEssai();
    CreerService<TServiceEssai>(&Liste, MasqueTousClients);
    Proxy = dynamic_cast<TProxyGeneriqueServiceInvocable*>(Liste.GetProxy(IServiceEssai::IID).get());
    ASSERT_NE(Proxy, nullptr);
  }
  // Finds the index by comparing pointers, since the description is looked up by name. An unknown
  // name gives -1, which the list refuses as an invalid index.
  int32_t Indice(const char* nom) {
    TInfoMethodeServiceInvocable* m = Proxy->GetInfoMethode(QString::fromLatin1(nom));
    for (int32_t i = 0; i < Proxy->NombreMethodes(); ++i)
      if (Proxy->GetIemeMethode(i) == m) return i;
    return -1;
  }
  // Runs the server path alone: in-bytes go in, out-bytes come back, and no caller class is
  // involved.
  QByteArray Invoquer(const char* methode, const QByteArray& entree) {
    return Liste.InvoquerViaProxy(IServiceEssai::IID, Indice(methode), nullptr, entree, QByteArray());
  }

  TListeProxiesServicesInvocables Liste;
  TProxyGeneriqueServiceInvocable* Proxy = nullptr;
};

// Low half first, then high half: 0x123456789 becomes 0x23456789 followed by 1. The shift is done
// on the unsigned value, so a negative number brings in no sign bits.
QByteArray OctetsEntier64(int64_t v) {
  return OctetsEntier(int32_t(uint32_t(uint64_t(v)))) + OctetsEntier(int32_t(uint32_t(uint64_t(v) >> 32)));
}
// Copies the eight bytes as they lie in memory, so the expected bytes follow the byte order of the
// machine.
QByteArray OctetsDouble(double v) {
  QByteArray b(8, '\0');
  std::memcpy(b.data(), &v, 8);
  return b;
}

TEST_F(ProxiesInvocation, TableDesMethodes) {
  // Eleven methods declared by IServiceEssai after the three inherited from IInterface, which is
  // why its first own method has index 3.
  ASSERT_EQ(Proxy->NombreMethodes(), 11 + 3);
  EXPECT_EQ(Proxy->NomService(), QStringLiteral("IServiceEssai"));
  const char* const premieres[] = {"QueryInterface", "_AddRef", "_Release"};
  const uint16_t taillesPremieres[] = {12, 4, 4};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(Proxy->GetIemeMethode(i)->Nom, QString::fromLatin1(premieres[i]));
    EXPECT_EQ(Proxy->GetIemeMethode(i)->TaillePile, taillesPremieres[i]);
  }
  EXPECT_EQ(Proxy->GetIemeMethode(3)->Nom, QStringLiteral("Additionner"));
  // The name is given in lower case and still finds Saluer: the lookup ignores case.
  EXPECT_EQ(Proxy->GetInfoMethode(QStringLiteral("saluer")), Proxy->GetIemeMethode(4));
  EXPECT_EQ(Proxy->GetInfoMethode(QStringLiteral("Inconnue")), nullptr);

  struct Methode {
    const char* Nom;
    uint16_t TaillePile;
    int32_t PositionInterface;
    bool ResultatRegistre;
  };
  // The size adds up the places taken on the stack. Additionner: 4 for the interface and 4 for
  // each number, 12 in all. Moitie: 4, then 8 for its 64-bit argument, then 4 for the address of
  // its result, 16 in all. The interface is at 8, the first place, except in Saluer and
  // Incrementer, where the address of the result comes first and pushes it to 12.
  const Methode methodes[] = {
      {"Additionner", 12, 8, true}, {"Saluer", 12, 12, false},      {"EstPair", 8, 8, true},
      {"Echanger", 12, 8, false},   {"Moitie", 16, 8, true},        {"Doubler", 12, 8, true},
      {"Remplir", 16, 8, false},    {"Incrementer", 12, 12, false},
  };
  for (const Methode& m : methodes) {
    TInfoMethodeServiceInvocable* d = Proxy->GetInfoMethode(QString::fromLatin1(m.Nom));
    ASSERT_NE(d, nullptr) << m.Nom;
    EXPECT_EQ(d->TaillePile, m.TaillePile) << m.Nom;
    EXPECT_EQ(d->PositionInterface, m.PositionInterface) << m.Nom;
    EXPECT_EQ(d->ResultatRegistre, m.ResultatRegistre) << m.Nom;
  }
  struct Description {
    const char* Methode;
    int32_t Indice;
    const char* Nom;
    uint8_t Mode;
    int32_t Place;
    int32_t Taille;
  };
  // Places start at 8, and a result returned in a register has place 0. In Moitie the interface is
  // at 8, so AValeur is at 12, and being 8 bytes wide it puts Result at 20. The size is that of
  // the value and not of its place: Result of Moitie counts 8 although only an address is passed.
  // AValeurs takes 8 as an open array.
  const Description descriptions[] = {
      {"Additionner", 0, "Result", 2, 0, 4}, {"Additionner", 1, "a", 1, 12, 4},    {"Additionner", 2, "b", 1, 16, 4},
      {"Saluer", 0, "Result", 6, 8, 4},      {"Saluer", 1, "ANom", 1, 16, 4},      {"EstPair", 0, "Result", 2, 0, 1},
      {"EstPair", 1, "ANombre", 1, 12, 4},   {"Echanger", 0, "AVar", 7, 12, 4},    {"Echanger", 1, "AOut", 6, 16, 4},
      {"Moitie", 0, "HResult", 2, 0, 4},     {"Moitie", 1, "AValeur", 1, 12, 8},   {"Moitie", 2, "Result", 6, 20, 8},
      {"Doubler", 0, "Result", 2, 0, 8},     {"Remplir", 0, "ATableau", 7, 12, 4}, {"Remplir", 1, "AValeurs", 1, 16, 8},
      {"Tripler", 0, "ANombre", 3, 12, 4},   {"Renommer", 1, "ACopie", 6, 16, 4},
  };
  for (const Description& c : descriptions) {
    TInfoParametreServiceInvocable* p =
        Proxy->GetInfoMethode(QString::fromLatin1(c.Methode))->Parametres->GetIemeParametre(c.Indice);
    const QString ou = QStringLiteral("%1 #%2").arg(QString::fromLatin1(c.Methode)).arg(c.Indice);
    EXPECT_EQ(p->Nom, QString::fromLatin1(c.Nom)) << ou.toStdString();
    EXPECT_EQ(p->Mode, c.Mode) << ou.toStdString();
    EXPECT_EQ(p->Offset, c.Place) << ou.toStdString();
    EXPECT_EQ(p->TailleValeur(), c.Taille) << ou.toStdString();
  }
  // HResult counts as a parameter of its own, next to AValeur and Result.
  EXPECT_EQ(Proxy->GetInfoMethode(QStringLiteral("Moitie"))->Parametres->NombreParametres(), 3);
}

TEST_F(ProxiesInvocation, ModesDesDrapeaux) {
  // Two Integer fields make a record too large for one four-byte place, which the constant case
  // below needs.
  static const TTypeInfo grand = TDeclarationEnregistrement<TypeAdresseEssai>(QStringLiteral("G"))
                                     .Champ("A", &TypeAdresseEssai::Numero)
                                     .Champ("B", &TypeAdresseEssai::Numero)
                                     .Terminer();
  struct Cas {
    uint8_t Drapeaux;
    const TTypeInfo* Type;
    uint8_t Mode;
  };
  // Constant alone does not change the mode: a String and a Double keep 1, and only the record
  // moves to 5. The Double shows that size is not the sole criterion. For an open array, pfArray
  // with or without pfConst gives 1, while pfVar gives 7 as for a plain Integer.
  const Cas cas[] = {
      {0, TypesBase::Integer(), 1},
      {pfAddress, INombreEssai::InfoType(), 3},
      {pfVar, TypesBase::Integer(), 7},
      {pfOut, TypesBase::String(), 6},
      {pfConst, TypesBase::String(), 1},
      {pfConst, &grand, 5},
      {pfConst, TypesBase::Double(), 1},
      {pfConst | pfArray, TTableauOuvert<int32_t>::InfoType(), 1},
      {pfArray, TTableauOuvert<int32_t>::InfoType(), 1},
      {pfVar | pfArray, TTableauOuvert<int32_t>::InfoType(), 7},
  };
  for (const Cas& c : cas) {
    IPtr<ISerialisateurParametre> s = CreerSerialisateurParametre(QStringLiteral("a"), c.Type, nullptr);
    ASSERT_TRUE(s);
    // The size comes from the serialiser, so the mode depends on the flags, the type and the
    // serialised size together.
    EXPECT_EQ(ModeParametre(c.Drapeaux, c.Type, s->GetTaille()), c.Mode)
        << int(c.Drapeaux) << " " << c.Type->Nom.toStdString();
  }
}

TEST_F(ProxiesInvocation, CheminServeurDeChaqueGenre) {
  // The expected record for the value 4: its number, its text, then one code of two bytes holding
  // the position of that value in AValeurs, here 0. The record for 5 holds 1.
  const QByteArray rue4 = OctetsEntier(4) + OctetsChaine("rue 4") + OctetsEntier(1) + Octets({0, 0});
  const QByteArray rue5 = OctetsEntier(5) + OctetsChaine("rue 5") + OctetsEntier(1) + Octets({1, 0});
  struct Cas {
    const char* Methode;
    QByteArray Entree;
    QByteArray Sortie;
  };
  // Out values are written from the last parameter to the first: Echanger answers AOut ("7")
  // before AVar (-7), and Moitie answers Result before HResult. An open array starts with its last
  // index and a dynamic array with its count, so the values 4 and 5 are announced by 1 in the
  // request while the two records are announced by 2 in the answer. Tripler sends back only the
  // content of its object, without the class name, and nothing at all for NIL.
  const Cas cas[] = {
      {"Additionner", OctetsEntier(2) + OctetsEntier(3), OctetsEntier(5)},
      {"Saluer", OctetsChaine("Ana"), OctetsChaine("Bonjour Ana")},
      {"EstPair", OctetsEntier(4), Octets({1})},
      {"Echanger", OctetsEntier(7), OctetsChaine("7") + OctetsEntier(-7)},
      {"Moitie", OctetsEntier64(7), OctetsDouble(3.5) + OctetsEntier(0)},
      {"Doubler", OctetsEntier64(0x123456789LL), OctetsEntier64(0x2468ACF12LL)},
      {"Remplir", OctetsEntier(0) + OctetsEntier(1) + OctetsEntier(4) + OctetsEntier(5), OctetsEntier(2) + rue4 + rue5},
      {"Incrementer", OctetsChaine("TNOMBREESSAI") + OctetsEntier(1), OctetsChaine("TNOMBREESSAI") + OctetsEntier(2)},
      {"Incrementer", OctetsChaine("NIL"), OctetsChaine("NIL")},
      {"Tripler", OctetsChaine("TNOMBREESSAI") + OctetsEntier(2), OctetsEntier(6)},
      {"Tripler", OctetsChaine("NIL"), QByteArray()},
      {"Renommer", OctetsChaine("TOBJETESSAI") + OctetsEntier(5) + OctetsChaine("x"),
       OctetsChaine("TOBJETESSAI") + OctetsEntier(5) + OctetsChaine("x bis")},
  };
  for (const Cas& c : cas) EXPECT_EQ(Invoquer(c.Methode, c.Entree).toHex(), c.Sortie.toHex()) << c.Methode;
}

TEST_F(ProxiesInvocation, AppelsRefusesAvantLAppel) {
  // 0 to 2 exist in the table but belong to IInterface and must not be reachable from a request;
  // the others lie outside the table.
  for (int32_t indice : {0, 1, 2, -1, 14, 1000}) {
    try {
      Liste.InvoquerViaProxy(IServiceEssai::IID, indice, nullptr, QByteArray(), QByteArray());
      ADD_FAILURE() << indice;
    } catch (const Exception& e) {
      EXPECT_EQ(e.Message(), QStringLiteral("L'indice de méthode %1 est invalide").arg(indice));
    }
  }
  // A proxy whose implementation does not provide the service.
  IPtr<TProxyAutoServiceInvocable> autre = TProxyAutoServiceInvocable::CreerDepuisInterface(IServiceEssai::InfoType());
  autre->SetImplementation(TNombreEssai::Nouveau(1).get());
  // The index is valid and the bytes are complete, so the only cause left for the refusal is the
  // implementation.
  EXPECT_THROW(autre->Invoquer(3, nullptr, OctetsEntier(1) + OctetsEntier(2)), Exception);
  // The method's exception comes out after the values were emptied.
  EXPECT_THROW(Invoquer("Echouer", OctetsChaine("non")), EEssaiSerialisable);
  EXPECT_THROW(Invoquer("Renommer", OctetsChaine("TOBJETESSAI") + OctetsEntier(5)),
               Exception);  // short: the object read is freed
  // One number where two are expected: the method must not run with b left unread.
  EXPECT_THROW(Invoquer("Additionner", OctetsEntier(2)), Exception);
}

TEST_F(ProxiesInvocation, ClasseAppelanteSurUnProxyRelu) {
  // The peer's view: the proxy rebuilt from its bytes, given an invocator.
  TFormatterMemoire<> f;
  f->EcrireObjet(Proxy->AsInterface(), TFSComplet::Classe());
  f.Relire();
  // The proxy is rebuilt from bytes alone, so it has no implementation; its calls can only leave
  // through the invocator set below.
  IPtr<IProxyServiceInvocable> relu = QueryInterfacePtr<IProxyServiceInvocable>(f->LireObjet(TFSComplet::Classe()));
  ASSERT_TRUE(relu);
  IPtr<TInvocateurDirect> invocateur(Creer<TInvocateurDirect>(&Liste));
  relu->SetInvocateur(invocateur.get());
  IPtr<IServiceEssai> service = InterfaceDuProxy<IServiceEssai>(relu.get());

  EXPECT_EQ(service->Additionner(40, 2), 42);
  // In-bytes keep the order of the declaration, a then b, unlike the out values.
  EXPECT_EQ(invocateur->Envoye, OctetsEntier(40) + OctetsEntier(2));
  EXPECT_EQ(service->Saluer(QStringLiteral("Zoé")), QStringLiteral("Bonjour Zoé"));
  EXPECT_TRUE(service->EstPair(10));
  EXPECT_FALSE(service->EstPair(3));
  // Both variables start with a value, so the checks prove that the call overwrites them.
  int32_t var = 9;
  QString sortie = QStringLiteral("avant");
  service->Echanger(var, sortie);
  EXPECT_EQ(var, -9);
  EXPECT_EQ(sortie, QStringLiteral("9"));
  EXPECT_EQ(service->Moitie(5), 2.5);
  // 2^40 does not fit in 32 bits, so losing the high half would give 0 instead of 2^41.
  EXPECT_EQ(service->Doubler(int64_t(1) << 40), int64_t(1) << 41);
  // Starts with one element to show that the array travels both ways: the serving side appends to
  // what it received.
  std::vector<TypeAdresseEssai> tableau{{1, QStringLiteral("a"), {}}};
  const int32_t valeurs[] = {7};
  service->Remplir(tableau, TTableauOuvert<int32_t>(valeurs, 1));
  ASSERT_EQ(tableau.size(), 2u);
  // The code is 0, the position of 7 among the values passed, and not 1, its position in the
  // array.
  EXPECT_EQ(tableau[1], (TypeAdresseEssai{7, QStringLiteral("rue 7"), {0}}));
  IPtr<INombreEssai> deux = service->Incrementer(TNombreEssai::Nouveau(1));
  ASSERT_TRUE(deux);
  EXPECT_EQ(deux->Nombre(), 2);
  // The object itself is updated from the answer: deux keeps its identity and goes from 2 to 6.
  service->Tripler(deux);
  EXPECT_EQ(deux->Nombre(), 6);
  TObjetPossede<TObjetEssai> objet = CreerPossede<TObjetEssai>(3, QStringLiteral("o"));
  TObjetEssai* copie = nullptr;
  service->Renommer(objet.get(), copie);
  // Ownership is taken as soon as the call returns, so the copy is freed however the test ends.
  TObjetPossede<TObjetEssai> copiePossedee(copie);
  ASSERT_NE(copie, nullptr);
  EXPECT_EQ(copie->Texte, QStringLiteral("o bis"));
  try {
    service->Echouer(QStringLiteral("refusé"));
    ADD_FAILURE();
  } catch (const EEssaiSerialisable& e) {
    // Class and message both survive the way back through the proxy.
    EXPECT_EQ(e.Message(), QStringLiteral("refusé"));
  }
  // The caller is aggregated: its counting is the proxy's.
  EXPECT_EQ(QueryInterfacePtr<IProxyServiceInvocable>(service.get()).get(), relu.get());
}

TEST_F(ProxiesInvocation, ProxyDifferentDeLaDeclarationRefuse) {
  TFormatterMemoire<> f;
  f->EcrireObjet(Proxy->AsInterface(), TFSComplet::Classe());
  QByteArray octets = f.Ecrit();
  const qsizetype ou = octets.indexOf("Additionner");
  // indexOf gives -1 when the name is absent; stopping here prevents a write outside the array.
  ASSERT_GT(ou, 0);
  // The replacement has the same length, so the length before the name stays right and the proxy
  // can still be read.
  octets[ou] = 'a';  // another method name
  TFormatterMemoire<> g(true, octets);
  IPtr<IProxyServiceInvocable> relu = QueryInterfacePtr<IProxyServiceInvocable>(g->LireObjet(TFSComplet::Classe()));
  ASSERT_TRUE(relu);
  // Reading succeeded above; the refusal comes when the proxy is compared with the declaration of
  // the interface. A change of case is enough, although the lookup by name ignores it.
  EXPECT_THROW(InterfaceDuProxy<IServiceEssai>(relu.get()), Exception);
}

TEST_F(ProxiesInvocation, FormeDeTrace) {
  TFormatterMemoire<> f;
  TFSTraceInfoInvocation::Classe()->Serialiser(Proxy->AsInterface(), f.Interface());
  TFormatterMemoire<> guid;
  guid->EcrireGUID(IServiceEssai::IID);
  // A null mode writes nothing at all, not an empty text: a plain input parameter has its
  // serialiser directly after its name.
  auto parametre = [](const char* nom, const char* mode, const char* serialisateur) {
    return OctetsChaine("TInfoParametreServiceInvocable") + OctetsChaine(nom) +
           (mode ? OctetsChaine(mode) : QByteArray()) + OctetsChaine(serialisateur);
  };
  // The raw serialiser adds the size of its value, here 4, while the String serialiser adds
  // nothing. A method is followed directly by its parameters, with no count between them.
  const QByteArray debut = OctetsChaine("TProxyAutoServiceInvocable") + guid.Ecrit() + OctetsChaine("IServiceEssai") +
                           OctetsChaine("TInfoMethodeServiceInvocable") + OctetsChaine("Additionner") +
                           parametre("Result", "OUT", "TSerialisateurParametreRaw") + OctetsEntier(4) +
                           parametre("a", nullptr, "TSerialisateurParametreRaw") + OctetsEntier(4) +
                           parametre("b", nullptr, "TSerialisateurParametreRaw") + OctetsEntier(4) +
                           OctetsChaine("TInfoMethodeServiceInvocable") + OctetsChaine("Saluer") +
                           parametre("Result", "OUT", "TSerialisateurParametreString") +
                           parametre("ANom", nullptr, "TSerialisateurParametreString");
  // Only the beginning is compared, up to the end of Saluer; the searches below cover chosen parts
  // of the rest.
  EXPECT_EQ(f.Ecrit().left(debut.size()).toHex(), debut.toHex());
  const QByteArray echanger = OctetsChaine("Echanger") + parametre("AVar", "VAR", "TSerialisateurParametreRaw");
  EXPECT_TRUE(f.Ecrit().contains(echanger));
  // The description of the array is followed by that of its elements, written in the same form as
  // a parameter.
  EXPECT_TRUE(f.Ecrit().contains(parametre("ATableau", "VAR", "TSerialisateurParametreTableauDynamique") +
                                 OctetsChaine("TInfoParametreServiceInvocable") + OctetsChaine("Elements")));
}

}  // namespace
