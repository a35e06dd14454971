/*
 * Checks the three client tables: connected clients, present clients and clients to contact.
 * Inserting returns a record number, or 0 when a unique key is already taken, and searches also
 * give 0 or false when nothing matches. Records are read as copies and put back with Modifier, but
 * their communication buffers are shared by reference count. The tables differ in what must be
 * unique, which the last tests compare.
 */
#include <gtest/gtest.h>

#include <arpa/inet.h>

#include "foundation/conteneurs/BufferDynamique.h"
#include "network/connexions/TablesClients.h"

namespace {

// The port is given in host order and converted here, since sockaddr_in holds it in network order.
sockaddr_in Adresse(const char* ip, uint16_t port) {
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(port);
  inet_pton(AF_INET, ip, &a.sin_addr);
  return a;
}

class TablesClients : public testing::Test {
 protected:
  uint32_t Connecter(int32_t ident, const char* ip, int socket, int32_t parent = 0) {
    TypeClientIP c = NouveauClientIP(Adresse(ip, 5000), ident, TypeDefinitionProtocole::TCP);
    c.SocketClient = socket;
    // With parent left at 0, the record keeps the parent that NouveauClientIP gave it.
    if (parent) c.IdentConnexionParent = parent;
    return Table.Inserer(c);
  }
  TXiClientConnecte Table;
};

TEST_F(TablesClients, UnNouvelEnregistrementEstPretNonAutoriseEtEnClair) {
  const TypeClientIP c = NouveauClientIP(Adresse("127.0.0.1", 1), 4, TypeDefinitionProtocole::UDP);
  EXPECT_TRUE(c.ConnexionPrete);
  EXPECT_EQ(c.Statut, TypeStatutConnection::NonAutorise);
  EXPECT_FALSE(c.EstLogue());
  // A new record is its own parent, so a different parent is what marks a connection opened
  // through an intermediary.
  EXPECT_EQ(c.IdentConnexionParent, 4);
  EXPECT_EQ(c.Login.GetValeur(), "");
  EXPECT_EQ(c.InfosFluxDonnees[FluxEmission].Mode, TypeModeFlux::Clair);
  EXPECT_EQ(c.InfosFluxDonnees[FluxReception].Mode, TypeModeFlux::Clair);
  ASSERT_TRUE(c.BuffersCommunication[0] && c.BuffersCommunication[1]);
  // Emission and reception must not share a buffer, or the bytes of the two directions would mix.
  EXPECT_NE(c.BuffersCommunication[0].get(), c.BuffersCommunication[1].get());
  for (TypeStatutConnection s : {TypeStatutConnection::AutoriseModif, TypeStatutConnection::AutoriseConsult})
    EXPECT_TRUE(EstLogue(s));
  EXPECT_FALSE(EstLogue(TypeStatutConnection::DemandeModif));
}

TEST_F(TablesClients, LesCopiesPartagentLesBuffersJusquAuDernier) {
  const uint32_t n = Connecter(1, "10.0.0.1", 11);
  // A raw pointer adds no reference, so the counts below are those of the records alone.
  TBufferDynamique* reception = Table.Ref(n).BuffersCommunication[1].get();
  const int32_t avant = reception->CompteurReferences();
  {
    const TypeClientIP copie = Table.Lire(n);
    EXPECT_EQ(reception->CompteurReferences(), avant + 1);
    reception->Put("abc", 3);
    // The three bytes went in after the copy was made, yet writing the older copy back does not
    // lose them, because both records point to the same buffer.
    Table.Modifier(n, copie);
    EXPECT_EQ(Table.Ref(n).BuffersCommunication[1]->Taille(), 3);
  }
  // The copy is destroyed with the block; a higher count here would mean that Modifier had kept an
  // extra reference.
  EXPECT_EQ(reception->CompteurReferences(), avant);
}

TEST_F(TablesClients, RecherchesParLesIndex) {
  Connecter(10, "10.0.0.1", 21);
  const uint32_t n2 = Connecter(20, "10.0.0.2", 22);
  TypeClientIP c;
  uint32_t numero = 0;
  EXPECT_EQ(Table.ChercherParIdentConnexion(20), n2);
  EXPECT_EQ(Table.ChercherParIdentConnexion(30), 0u);
  ASSERT_TRUE(Table.LireParIdentConnexion(10, c));
  EXPECT_EQ(c.SocketClient, 21);
  ASSERT_TRUE(Table.ChercherParSocket(22, numero, c));
  EXPECT_EQ(numero, n2);
  EXPECT_FALSE(Table.ChercherParSocket(99, numero, c));

  // Modifier takes a whole record, so the current one is read first and only the wanted fields are
  // changed. The searches below prove that the indexes follow the new values.
  c = Table.Lire(n2);
  c.GenreClient = TypeGenreProcess::GP_Serveur;
  c.IdentProfilServeur = 7;
  c.GenreUtilisateur = 2;
  c.IdentUtilisateur = 40;
  ASSERT_TRUE(Table.Modifier(n2, c));
  TypeClientIP trouve;
  ASSERT_TRUE(Table.RechercherParGenreEtProfilServeur(TypeGenreProcess::GP_Serveur, 7, trouve, numero));
  EXPECT_EQ(trouve.IdentConnexion, 20);
  EXPECT_FALSE(Table.RechercherParGenreEtProfilServeur(TypeGenreProcess::GP_Serveur, 8, trouve, numero));
  EXPECT_EQ(Table.ListerConnexionsUtilisateur(2, 40), std::vector<uint32_t>{n2});
}

TEST_F(TablesClients, UnIdentifiantDeConnexionEstUnique) {
  ASSERT_NE(Connecter(5, "10.0.0.1", 1), 0u);
  // The address and the socket both differ, so the identifier alone causes the refusal.
  EXPECT_EQ(Connecter(5, "10.0.0.2", 2), 0u);
}

TEST_F(TablesClients, DeuxConnexionsDeLaMemeAdresseLaPremiereDansLOrdreDeLIndex) {
  const uint32_t n1 = Connecter(1, "10.0.0.9", 1);
  Connecter(2, "10.0.0.9", 2);
  EXPECT_EQ(Table.NombreArticles(), 2u);
  uint32_t numero = 0;
  TypeClientIP c;
  // Connected clients may share both address and port, since the helper uses port 5000 throughout;
  // the search then gives the first one inserted.
  ASSERT_TRUE(Table.ChercherParAdresse(Adresse("10.0.0.9", 5000), numero, c));
  EXPECT_EQ(numero, n1);
  EXPECT_FALSE(Table.ChercherParAdresse(Adresse("10.0.0.9", 5001), numero, c));
}

TEST_F(TablesClients, LesConnexionsFillesDUnIntermediaire) {
  const uint32_t relais = Connecter(1, "10.0.0.1", 5);
  const uint32_t f1 = Connecter(2, "10.0.0.1", -1, 1);
  const uint32_t f2 = Connecter(3, "10.0.0.1", -1, 1);
  Connecter(4, "10.0.0.4", 6);
  // An intermediary is not listed among its own daughters: 1 gives f1 and f2 only, and 4 gives
  // nothing.
  EXPECT_EQ(Table.ListerConnexionsFilles(1), (std::vector<uint32_t>{f1, f2}));
  EXPECT_TRUE(Table.ListerConnexionsFilles(4).empty());
  const TypeClientIP fille = Table.Lire(f1);
  EXPECT_EQ(fille.SocketClient, -1);
  EXPECT_NE(fille.IdentConnexionParent, fille.IdentConnexion);
  (void)relais;
}

TEST(TablesClientsPresents, UneAdresseEtUnIdentifiantUniques) {
  TXiClientPresent table;
  const uint32_t n = table.Inserer(NouveauClientIP(Adresse("127.0.0.1", 49300), 1, TypeDefinitionProtocole::UDP));
  ASSERT_NE(n, 0u);
  // Here only the address is repeated, and in the next line only the identifier, so each key is
  // shown to be unique by itself.
  EXPECT_EQ(table.Inserer(NouveauClientIP(Adresse("127.0.0.1", 49300), 2, TypeDefinitionProtocole::UDP)), 0u);
  EXPECT_EQ(table.Inserer(NouveauClientIP(Adresse("127.0.0.2", 49300), 1, TypeDefinitionProtocole::UDP)), 0u);
  EXPECT_EQ(table.ChercherParAdresse(Adresse("127.0.0.1", 49300)), n);
  EXPECT_EQ(table.ChercherParIdentConnexion(1), n);
  // The insertion refused above left no trace in the identifier index.
  EXPECT_EQ(table.ChercherParIdentConnexion(2), 0u);
}

TEST(TablesClientsAContacter, UniqueSurLaConnexionQuandIlYEnAUne) {
  TXiClientAContacter table;
  TypeClientAContacter a;
  a.Adresse = QStringLiteral("serveur");
  EXPECT_NE(table.Inserer(a), 0u);
  EXPECT_NE(table.Inserer(a), 0u);  // several may wait without a connection
  a.WinSocket = 77;
  const uint32_t n = table.Inserer(a);
  EXPECT_NE(n, 0u);
  // The record is the same as the one just accepted, but with a connection, 77, it may be there
  // only once.
  EXPECT_EQ(table.Inserer(a), 0u);
  EXPECT_EQ(table.ChercherParWinSocket(77), n);
  // 0 means no connection and is not a search key, so the two waiting records are not found by it.
  EXPECT_EQ(table.ChercherParWinSocket(0), 0u);
}

}  // namespace
