// What the user-base services share: the article-number serialiser (numbers
// as identities, its table found again through the serialisation context),
// the serialisable stream and the proxy of in-process services.

#include <gtest/gtest.h>

#include "serialisation/invocation/InfosParametres.h"
#include "userbase/services/FluxSerialisable.h"
#include "userbase/services/ProxyServiceLocal.h"
#include "userbase/tests/ServicesBaseUtilisateursEssai.h"

namespace {

// Checks what the services put on the wire by writing to a memory buffer and reading the bytes
// back with a second formatter. Several tests run once with the base's serialisation context and
// once with a null one, to show what is found through the context and what is lost without it.
// TFormatterCadreUTI provides the buffer and formatter pair, and TValeurNumeroUTI drives a number
// serialiser as if for one call parameter. The last test leaves formatters aside and goes through
// a proxies list.
class ServicesCadre : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { TServicesUTIEssai::Enregistrer(); }
  IPtr<IContexteSerialisation> Contexte() { return E.Gestion->GetNetBase()->GetContexteSerialisation(); }
  TServicesUTIEssai E;
};

// A binary formatter over its own bytes, with a serialisation context or none.
struct TFormatterCadreUTI {
  // The bytes decide the direction: none opens the buffer for writing, some opens it for reading.
  // An empty input therefore cannot be read back with this helper.
  TFormatterCadreUTI(IContexteSerialisation* contexte, const QByteArray& octets = {}) {
    // Must precede open, since QBuffer ignores setData on an open buffer.
    Flux.setData(octets);
    Flux.open(octets.isEmpty() ? QIODevice::WriteOnly : QIODevice::ReadOnly);
    F = CreerPossede<TBinaryFormatter>(TEncodage::UTF8().get(), true, &Flux, false);
    F->SetContexteSerialisation(contexte);
  }
  QBuffer Flux;
  TObjetPossede<TBinaryFormatter> F;
};

// One 4-byte value of a number serialiser, written and read with a context.
class TValeurNumeroUTI {
 public:
  explicit TValeurNumeroUTI(TSerialisateurNumeroArticle* s) : Info(CreerPossede<TInfoParametreServiceInvocable>()) {
    Info->Nom = Info->NomComplet = QStringLiteral("aNumero");
    // The serialiser has to be in place before the container is requested for this parameter.
    Info->SetSerialisateur(s);
    Conteneur = Conteneurs.GetOrCreate(Info.get());
  }
  // Empties the container through the serialiser while Info, which gives access to it, is still
  // alive.
  ~TValeurNumeroUTI() { Info->Serialisateur->ViderConteneur(Conteneur, true); }
  // Puts the number in the container, serialises it into a fresh buffer and returns the four bytes
  // as they travelled, so the caller sees the identity and not the number.
  uint32_t Ecrire(uint32_t numero, IContexteSerialisation* contexte) {
    *static_cast<uint32_t*>(Conteneur->FAdresseValeur) = numero;
    TFormatterCadreUTI f(contexte);
    Info->Serialisateur->SerialiserValeur(Conteneur, f.F.get(), false);
    uint32_t ecrit = 0;
    EXPECT_EQ(f.Flux.data().size(), 4);
    std::memcpy(&ecrit, f.Flux.data().constData(), 4);
    EXPECT_EQ(*static_cast<uint32_t*>(Conteneur->FAdresseValeur), numero);  // the caller's value is kept
    return ecrit;
  }
  // The reverse path: the identity is supplied as raw bytes, and the number it translates to is
  // read from the container.
  uint32_t Lire(uint32_t ident, IContexteSerialisation* contexte) {
    TFormatterCadreUTI f(contexte, QByteArray(reinterpret_cast<const char*>(&ident), 4));
    Info->Serialisateur->DeserialiserValeur(Conteneur, f.F.get(), false);
    return *static_cast<uint32_t*>(Conteneur->FAdresseValeur);
  }

 private:
  TObjetPossede<TInfoParametreServiceInvocable> Info;
  TGestionnaireConteneurs Conteneurs;
  // Obtained from Conteneurs and not owned here.
  TConteneurParametre* Conteneur;
};

TEST_F(ServicesCadre, UnNumeroVoyageCommeLIdentiteDeSonArticle) {
  const uint32_t premier = E.Utilisateur("premier", "Premier");
  const uint32_t dupont = E.Utilisateur("jdupont", "Dupont");
  // Deleting the first user is meant to set the numbers apart from the identities, so that a value
  // passed through untranslated would be noticed.
  E.Service->Supprimer(premier);
  const uint32_t ident = E.Ident(dupont);
  // Chosen well beyond the last identity given; the assertion below confirms that no user has it.
  const uint32_t absent = ident + 50;
  ASSERT_FALSE(E.Base->Utilisateurs().NumeroParIdent(absent));
  const QString nom = QString::fromLatin1(NetTablesBaseUtilisateurs::Utilisateur);
  IPtr<TSerialisateurNumeroArticle> lie(Creer<TSerialisateurNumeroArticle>(nom, &E.Base->Utilisateurs()));
  IPtr<TSerialisateurNumeroArticle> parNom(Creer<TSerialisateurNumeroArticle>(nom, nullptr));
  IPtr<TSerialisateurNumeroArticle> autreNom(Creer<TSerialisateurNumeroArticle>(QStringLiteral("Absente"), nullptr));
  IPtr<IContexteSerialisation> contexte = Contexte();
  // Bound, or found by name in the context of the call: the same translation.
  for (TSerialisateurNumeroArticle* s : {lie.get(), parNom.get()}) {
    TValeurNumeroUTI v(s);
    // The bound serialiser gets no context, which proves that it uses its own table; the one known
    // by name can only find its table through the context.
    IContexteSerialisation* c = s == lie.get() ? nullptr : contexte.get();
    EXPECT_EQ(v.Ecrire(dupont, c), ident);
    EXPECT_EQ(v.Lire(ident, c), dupont);
    // Zero stands for no article and crosses unchanged in both directions instead of being looked
    // up.
    EXPECT_EQ(v.Ecrire(0, c), 0u);
    EXPECT_EQ(v.Lire(0, c), 0u);
    EXPECT_THROW(v.Ecrire(dupont + 50, c), EExceptionArticleInexistant);
    EXPECT_THROW(v.Lire(absent, c), EExceptionArticleInexistant);
  }
  // With no table to translate with, nothing travels raw.
  for (TSerialisateurNumeroArticle* s : {parNom.get(), autreNom.get()}) {
    TValeurNumeroUTI v(s);
    // Two ways to have no table: a valid name without a context, and a context that has no table
    // of that name.
    IContexteSerialisation* c = s == parNom.get() ? nullptr : contexte.get();
    EXPECT_THROW(v.Ecrire(dupont, c), Exception);
    EXPECT_THROW(v.Lire(ident, c), Exception);
  }
}

TEST_F(ServicesCadre, LeSerialisateurReluRetrouveSaTableParLeContexte) {
  IPtr<TSerialisateurNumeroArticle> s(Creer<TSerialisateurNumeroArticle>(
      QString::fromLatin1(NetTablesBaseUtilisateurs::GroupeUtilisateurs), &E.Base->Groupes()));
  // Written without a context, so whatever is found on reading comes from the reader's context.
  TFormatterCadreUTI ecrit(nullptr);
  ecrit.F->EcrireObjet(s->AsInterface(), TFSComplet::Classe());
  IPtr<IContexteSerialisation> contexte = Contexte();
  for (IContexteSerialisation* c : {contexte.get(), static_cast<IContexteSerialisation*>(nullptr)}) {
    TFormatterCadreUTI lu(c, ecrit.Flux.data());
    IPtr<IInterface> objet = lu.F->LireObjet(TFSComplet::Classe(), TSerialisateurNumeroArticle::ClasseStatique());
    auto* relu = dynamic_cast<TSerialisateurNumeroArticle*>(objet.get());
    ASSERT_NE(relu, nullptr);
    EXPECT_EQ(relu->NomTable(), QStringLiteral("GroupeUtilisateurs"));
    // The name survives in both cases, but the table is bound only when a context is there to look
    // it up.
    EXPECT_EQ(relu->Table(), c ? &E.Base->Groupes() : nullptr);
    EXPECT_EQ(relu->GetTaille(), 4);
    // relu points into this object and must not be used after this call.
    LibererObjetLu(objet);
  }
}

TEST_F(ServicesCadre, LeGestionnaireDAnnexesReluRetrouveSaBase) {
  IPtr<IGestionDonneesAnnexes> annexes = E.Liste->GestionDonneesAnnexes();
  TFormatterCadreUTI ecrit(nullptr);
  ecrit.F->EcrireObjet(annexes.get(), TFSComplet::Classe());
  IPtr<IContexteSerialisation> contexte = Contexte();
  for (IContexteSerialisation* c : {contexte.get(), static_cast<IContexteSerialisation*>(nullptr)}) {
    TFormatterCadreUTI lu(c, ecrit.Flux.data());
    IPtr<IInterface> objet = lu.F->LireObjet(TFSComplet::Classe(), TGestionDonneesAnnexesBaseXi::ClasseStatique());
    IPtr<IGestionDonneesAnnexes> relu = QueryInterfacePtr<IGestionDonneesAnnexes>(objet.get());
    ASSERT_TRUE(relu);
    EXPECT_EQ(dynamic_cast<TGestionDonneesAnnexesBaseXi*>(relu.get())->Base(), c ? E.Base : nullptr);
    // The annex data depends on the transaction in progress: opened with true, it reads
    // "SIMULATION" through the bound manager, while the one without a base returns nothing.
    IPtr<ITransactionBase> t = E.Base->DebuterTransaction(true);
    ASSERT_TRUE(t);
    EXPECT_EQ(relu->LireDonneesAnnexes(), c ? QByteArrayLiteral("SIMULATION") : QByteArray());
    // Ends the transaction so that the next pass can start its own.
    t->Rollback();
  }
}

TEST_F(ServicesCadre, LeFluxSerialisableGardeSonContenuEtSaPosition) {
  struct Cas {
    QByteArray Contenu;
    // The cases cover an empty stream, a position in the middle, and a position at the very end of
    // a content longer than a 16-bit length could express (70000 against 65535).
    int64_t Position;
  } cas[] = {{QByteArray(), 0}, {QByteArrayLiteral("abcdef"), 2}, {QByteArray(70000, 'x'), 70000}};
  for (const Cas& c : cas) {
    TObjetPossede<TFluxSerialisable> flux = CreerPossede<TFluxSerialisable>();
    flux->Flux().write(c.Contenu);
    // Writing leaves the position at the end of the content, so it is moved to the wanted place
    // afterwards.
    flux->Flux().seek(c.Position);
    TFormatterCadreUTI ecrit(nullptr);
    ecrit.F->EcrireObjet(flux->AsInterface(), TFSComplet::Classe());
    EXPECT_EQ(flux->Flux().pos(), c.Position);  // writing leaves it where it was
    TFormatterCadreUTI lu(nullptr, ecrit.Flux.data());
    IPtr<IInterface> objet = lu.F->LireObjet(TFSComplet::Classe(), TFluxSerialisable::ClasseStatique());
    auto* relu = dynamic_cast<TFluxSerialisable*>(objet.get());
    ASSERT_NE(relu, nullptr);
    EXPECT_EQ(relu->Flux().data(), c.Contenu);
    EXPECT_EQ(relu->Flux().pos(), c.Position);
    LibererObjetLu(objet);
  }
  // A position past the content is refused.
  TObjetPossede<TFluxSerialisable> flux = CreerPossede<TFluxSerialisable>();
  flux->Flux().write("abc", 3);
  TFormatterCadreUTI ecrit(nullptr);
  ecrit.F->EcrireObjet(flux->AsInterface(), TFSComplet::Classe());
  QByteArray octets = ecrit.Flux.data();
  const int64_t loin = 4;
  // The position is the last eight bytes of the serialised object. Writing "abc" left it at 3, the
  // end, which is still valid; 4 is the first value beyond it.
  octets.replace(octets.size() - 8, 8, QByteArray(reinterpret_cast<const char*>(&loin), 8));
  TFormatterCadreUTI lu(nullptr, octets);
  EXPECT_THROW(lu.F->LireObjet(TFSComplet::Classe(), TFluxSerialisable::ClasseStatique()), Exception);
}

TEST_F(ServicesCadre, UnServiceLocalNeSeLaissePasInvoquerADistance) {
  const TGUID guid = "{6D1C2B7A-0E4F-4A3B-9C8D-7E6F5A4B3C2D}"_guid;
  TListeProxiesServicesInvocables liste;
  IPtr<TProxyServiceLocal> proxy(Creer<TProxyServiceLocal>());
  proxy->SetGUIDService(guid);
  proxy->SetImplementation(E.Service.get());
  liste.SetProxy(guid, proxy.get());
  // Within the process the list hands out the implementation itself. Both sides are compared as
  // IInterface, because pointers to different interfaces of one object may differ.
  EXPECT_EQ(liste.GetService(guid).get(), IPtr<IInterface>(E.Service.get()).get());
  QString message;
  try {
    // The same service, requested through the invocation path, must be refused. If nothing were
    // thrown, message would stay empty and the comparison would fail.
    liste.InvoquerViaProxy(guid, 3, nullptr, QByteArray(), QByteArray());
  } catch (const Exception& e) {
    message = e.Message();
  }
  EXPECT_EQ(message, QStringLiteral("L'invocation à distance n'est pas autorisée pour ce type de service"));
}

}  // namespace
