// A network base over a base of client/server tables: its net tables are
// made for the versions that have them, write and read the table's
// articles, and a table without net table in the base's version gets its
// idents locally.

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "database/persistance/NetXi.h"
#include "database/tests/NetBaseEssai.h"
#include "database/tests/TablesClientServeurEssai.h"

namespace {

using namespace EssaiNetBase;

class TNetXiGroupesNetBase : public TNetTableDe<TypeGroupeEssai, TNetXi> {
 public:
  static constexpr const char* NomClasse = "TNetXiGroupesNetBase";
  const char* ClassName() const override { return NomClasse; }
  TNetXiGroupesNetBase(IInfosNetBase* base, TBaseXi* baseTables, TXiClientServeur_* table, ISessionDeTravail* session,
                       const QList<uint8_t>& version)
      : TNetTableDe(base, baseTables, table, QStringLiteral("Groupes"), session, version) {
    // Called in this constructor's body, where virtual calls already reach this class's
    // EcrireArticle and LireArticle; from a base class's constructor they would not.
    Declarer();
  }

 protected:
  // The stored article has the same type as the table's, so both directions are a plain
  // assignment. The casts hold only while the table given to the constructor is one of
  // TypeGroupeEssai.
  void EcrireArticle(const void* e, void* article, int32_t, IPtr<IResultat>&) override {
    *static_cast<TypeGroupeEssai*>(article) = *static_cast<const TypeGroupeEssai*>(e);
  }
  void LireArticle(const void* article, void* e, int32_t, uint32_t, IPtr<IResultat>&) override {
    *static_cast<TypeGroupeEssai*>(e) = *static_cast<const TypeGroupeEssai*>(article);
  }
};

class TBaseGroupesNetBase : public TBaseXi {
 public:
  static constexpr const char* NomClasse = "TBaseGroupesNetBase";
  const char* ClassName() const override { return NomClasse; }
  // A view of the table, whose ownership goes to the base in CreerTables.
  TXiGroupesEssai* Groupes = nullptr;

 protected:
  // The constructor is protected, so TBaseXi, as a friend, can build the object through its Creer.
  friend class TBaseXi;
  TBaseGroupesNetBase() = default;
  void CreerTables() override { Groupes = AjouterTable(std::make_unique<TXiGroupesEssai>()); }
};

// The groups have a net table from version 2.1 on.
class TNetBaseGroupes : public TNetBase {
 public:
  TNetBaseGroupes(TBaseXi* baseXi, IPersonnalisationNetBase* personnalisation, TypeVersion programme)
      : TNetBase(1, baseXi, 0, personnalisation, nullptr), Programme(std::move(programme)) {}
  TypeVersion GetVersionCourante() override { return Programme; }
  TypeVersion Programme;
  // Stays null when the base's version has no net table for the groups.
  TNetXi* Net = nullptr;

 protected:
  void CreerNetDonnees() override {
    Net = CreerNetXi(
        [](TNetBase* base, TBaseXi* baseTables, TXiClientServeur_* table, const QString&, ISessionDeTravail* session,
           const QList<uint8_t>& version) -> TNetXi* {
          return ::Creer<TNetXiGroupesNetBase>(static_cast<IInfosNetBase*>(base), baseTables, table, session, version);
        },
        typeid(TXiGroupesEssai), QStringLiteral("Groupes"), {2, 1});
  }
  int ControlerVersionFichier(IListeNetFormatterClass* liste, int32_t retourSonde, const TClasseNetFormatter* classe,
                              const TypeVersion& version, uint8_t code, QString& erreur) override {
    const int reponse = TNetBase::ControlerVersionFichier(liste, retourSonde, classe, version, code, erreur);
    // The base class's 0 becomes 1 for a file whose probe returned 1; its other answers stand.
    return reponse == 0 && retourSonde == 1 ? 1 : reponse;
  }
};

QStringList NomsGroupesNetBase(const TXiGroupesEssai& table) {
  QStringList noms;
  // Each group is shown as its ident and its name, such as 1:a, so one comparison checks the
  // idents, the names and the order.
  for (uint32_t n : table.ListeNumerosArticles())
    noms << QStringLiteral("%1:%2").arg(table.Ref(n).ident).arg(table.Ref(n).Nom);
  return noms;
}

TEST(NetBaseTables, LesTablesSontPersisteesParLeursNetXiDansLesVersionsQuiLesOnt) {
  EnregistrerEssaiNetBase();
  QTemporaryDir dossier;
  const QString chemin = dossier.filePath(QStringLiteral("Groupes.base"));
  IPtr<IPersonnalisationNetBase> personnalisation(::Creer<TPersonnalisationEssai>());
  const TypeVersion programme({2, 1, 0, 0}, QStringLiteral("Essai"));
  {
    // Declared before the network base, which points to it, so that it is destroyed after it.
    std::unique_ptr<TBaseGroupesNetBase> tables = TBaseXi::Creer<TBaseGroupesNetBase>();
    TObjetPossede<TNetBaseGroupes> base =
        CreerPossede<TNetBaseGroupes>(tables.get(), personnalisation.get(), programme);
    IPtr<IResultat> erreur;
    // No filling function is given: the groups are added afterwards, so it is the Enregistrer
    // below that has to carry them to the file.
    base->CreerNouvelleBase(chemin, {}, {}, nullptr, 0, 0, nullptr, erreur);
    ASSERT_TRUE(base->Net);
    EXPECT_EQ(base->NombreNetTables(), 1);
    for (const char* nom : {"a", "b"}) {
      TypeGroupeEssai g = GroupeEssai(QString::fromLatin1(nom));
      tables->Groupes->Creer(g);
    }
    base->Enregistrer(0, 0, nullptr, 0, nullptr, erreur);
    base->FermerAvecParametres(false, 0, 0, nullptr);
    // Closing has emptied the table, and the second half reads into new objects, so what it finds
    // comes from the file.
    EXPECT_EQ(tables->Groupes->NombreArticles(), 0u);
  }
  std::unique_ptr<TBaseGroupesNetBase> tables = TBaseXi::Creer<TBaseGroupesNetBase>();
  TObjetPossede<TNetBaseGroupes> base = CreerPossede<TNetBaseGroupes>(tables.get(), personnalisation.get(), programme);
  IPtr<IResultat> erreur;
  base->Ouvrir(chemin, {}, nullptr, 0, 0, nullptr, erreur);
  EXPECT_EQ(NomsGroupesNetBase(*tables->Groupes), (QStringList{QStringLiteral("1:a"), QStringLiteral("2:b")}));
  // Once the base is open, the table's persistence is the net table itself, not a local stand-by.
  EXPECT_EQ(tables->Groupes->GetPersistance(), static_cast<IPersistanceXi*>(base->Net));

  // Below the table's version there is no net table: idents are given locally.
  std::unique_ptr<TBaseGroupesNetBase> anciennes = TBaseXi::Creer<TBaseGroupesNetBase>();
  TObjetPossede<TNetBaseGroupes> ancienne = CreerPossede<TNetBaseGroupes>(
      anciennes.get(), personnalisation.get(), TypeVersion({2, 0, 5, 0}, QStringLiteral("Essai")));
  // No file is opened here; setting the version is enough to make the net data that this version
  // has.
  ancienne->AffecterVersion(ancienne->Programme, true);
  EXPECT_FALSE(ancienne->Net);
  EXPECT_EQ(ancienne->NombreNetTables(), 0);
  ASSERT_TRUE(anciennes->Groupes->GetPersistance());
  EXPECT_EQ(anciennes->Groupes->GetPersistance()->GetNom(), QStringLiteral("TXiGroupesEssai_tmp"));
  TypeGroupeEssai g = GroupeEssai(QStringLiteral("c"));
  anciennes->Groupes->Creer(g);
  // The first group moves the table's counter from 0 to 1 without a net table to give the ident.
  EXPECT_EQ(anciennes->Groupes->CompteurIdent(), 1u);
  // The tables outlive the network base here, so its end has to take the local persistence off the
  // table, or the table would keep a dangling pointer.
  ancienne.reset();
  EXPECT_EQ(anciennes->Groupes->GetPersistance(), nullptr);
}

}  // namespace
