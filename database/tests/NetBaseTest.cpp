// The network base: the file check and the open modes, conversion of older
// versions, replay of commands, creation, closing, publication, copies,
// streams and per-user files. A second process (aide_netbase) holds a base.

#include <gtest/gtest.h>
#include <unistd.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cerrno>

#include "database/basereseau/FournisseursFlux.h"
#include "database/session/NotificateurClients.h"
#include "database/tests/JournauxEssai.h"
#include "database/tests/NetBaseEssai.h"
#include "foundation/dates/Horloge.h"
#include "foundation/fichiers/Disques.h"
#include "foundation/journal/JournalEvenements.h"
#include "foundation/noyau/DictionnaireExtensions.h"
#include "foundation/tests/ProcessusEssai.h"

using namespace EssaiNetBase;

namespace {

// A wait screen that keeps every text it was given.
class TIndicateurNetBase : public TImplemente<TObjetInterfacable, IProgression> {
 public:
  TIndicateurNetBase() : TImplemente(true) {}
  // Loading is never interrupted from here, so a load that stops in these tests stops for another
  // reason.
  bool EstInterrompu() override { return false; }
  void SetTexte(const QString& texte) override { Textes.append(texte); }
  void SetTexteInfoProgression(const QString&) override {}
  void SetValeur(uint32_t valeur) override { Valeur = valeur; }
  void SetValeurMin(uint32_t) override {}
  void SetValeurMax(uint32_t valeur) override { Max = valeur; }
  void Avancer(uint32_t pas) override { Valeur += pas; }
  uint8_t GetOptions() override { return Options; }
  void SetOptions(uint8_t options) override { Options = options; }
  void Afficher() override { Visible = true; }
  void Masquer() override { Visible = false; }
  QStringList Textes;
  uint32_t Valeur = 0;
  uint32_t Max = 0;
  uint8_t Options = 0;
  bool Visible = false;
};

// Hears the open attempts.
class TVerrouEcoute : public TImplemente<TObjetInterfacable, IGestionResultatVerrouillageFichier> {
 public:
  TVerrouEcoute() : TImplemente(true) {}
  // The second number is the mode tried next, 0 when none is left: a failed read-write attempt
  // followed by a read-only one gives "echec 2 puis 1".
  void EchecOuverture(TNetBase*, TypeModeOuvertureFichier mode, TypeModeOuvertureFichier suivant,
                      IFichierNetBase*) override {
    Journal.append(QStringLiteral("echec %1 puis %2").arg(int(mode)).arg(int(suivant)));
  }
  void OuvertureReussie(TNetBase*, TypeModeOuvertureFichier mode) override {
    Journal.append(QStringLiteral("reussi %1").arg(int(mode)));
  }
  QStringList Journal;
};

class TCompactageEssai : public TImplemente<TObjetInterfacable, ICompactageNetBase> {
 public:
  TCompactageEssai() : TImplemente(true) {}
  bool Compacter(const QString&, uint8_t, const TypeVersion&, IProgression*) override {
    ++Appels;
    // Runs before the answer is returned, so a test can rewrite the file while the base is still
    // waiting to know whether to try again.
    if (Action) Action();
    return Reponse;
  }
  int Appels = 0;
  bool Reponse = true;
  std::function<void()> Action;
};

// The event journal as a test sees it.
class TJournauxNetBase : public TJournauxEssaiMuet {
 public:
  void Ecrire(const QString& categorie, const QString& priorite, const QString& texteCourt, const QString& detail,
              uint32_t niveau) override {
    // The fields are joined in the order of the parameters with the level last, so a whole entry
    // is compared as one text.
    Lignes.append(QStringList{categorie, priorite, texteCourt, detail, QString::number(niveau)}.join(u'|'));
  }
  QStringList Lignes;
};

// A file object whose flush fails as a full disk would.
class TFichierFlushEnEchec : public TFichierNetBase {
 public:
  using TFichierNetBase::TFichierNetBase;
  void Flush() override {
    throw EExceptionEcritureFichierPhysique(IPtr<IResultat>(NouvelleErreur(QStringLiteral("disque plein")).get()));
  }
};

class TPersonnalisationFlush : public TPersonnalisationEssai {
 public:
  // Changes the file object alone, so the closing under test runs the base's ordinary code.
  IFichierNetBase* CreerFichier(TNetBase* base) override {
    return ::Creer<TFichierFlushEnEchec>(static_cast<INetBaseFichier*>(base), nullptr, QStringLiteral(".base"));
  }
};

// A base that can fail after reading back and counts its full writes.
class TNetBaseCreation : public TNetBaseEssai {
 public:
  using TNetBaseEssai::TNetBaseEssai;
  bool EchouerApresLecture = false;
  // Off by default: a test that does not ask for user settings neither reads nor writes them.
  bool AvecParametresUtilisateur = false;
  int Ecritures = 0;
  QStringList ParametresLus;
  void Essayer(const QList<TypeModeOuvertureFichier>& modes, IGestionResultatVerrouillageFichier* verrou) {
    // Goes straight to the open attempts, without the file check that Ouvrir makes before them.
    OuvrirFichier(modes, verrou);
  }

 protected:
  bool ApresLectureFichier(const TypeVersion&, IProgression*) override {
    // By this time the file has been written and read back, so a creation that fails here has
    // values to unload and a file to let go.
    if (EchouerApresLecture) throw Exception(QStringLiteral("contrôle refusé"));
    return true;
  }
  void NotifierSessionBaseEcrite() override { ++Ecritures; }
  bool GererParametresUtilisateur(bool) override { return AvecParametresUtilisateur; }
  void LireParametresUtilisateur(IBinaryFormatter* formatter, IProgression*, IPtr<IResultat>& erreur) override {
    erreur = nullptr;
    QString texte;
    // One string, the same shape as EcrireParametresUtilisateur writes; the two have to change
    // together.
    ExigerLu(formatter->LireString(texte));
    ParametresLus.append(texte);
  }
  void EcrireParametresUtilisateur(IBinaryFormatter* formatter, IPtr<IResultat>& erreur) override {
    erreur = nullptr;
    ExigerEcrit(formatter->EcrireString(QStringLiteral("réglages")));
  }
};

// Lists compared as text (two empty lists compare through a null pointer).
QString TexteValeursNetBase(const QList<int32_t>& valeurs) {
  QStringList textes;
  for (int32_t v : valeurs) textes.append(QString::number(v));
  return textes.join(u',');
}

// The version of the program in most tests. A file is compared with it number by number, so a
// change here shifts the cases that are later or older than 2.1.0.4.
const TypeVersion VersionProgramme({2, 1, 0, 4}, QStringLiteral("Essai"));

class NetBase : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { EnregistrerEssaiNetBase(); }
  void SetUp() override { ASSERT_TRUE(Dossier.isValid()); }

  QString Chemin(const QString& nom = QStringLiteral("Ecole.base")) const { return Dossier.filePath(nom); }

  TObjetPossede<TNetBaseCreation> NouvelleBase(TStockEssai& stock, int32_t numero = 1, uint32_t options = 0,
                                               const TypeVersion& programme = VersionProgramme) {
    // The base keeps a pointer to the stock, so the tests declare the stock first and the base
    // after it. The customisation is the fixture's and is shared by the bases of one test.
    return CreerPossede<TNetBaseCreation>(&stock, Personnalisation.get(), numero, options, programme);
  }

  // Creates a base file written by a program of that version, holding `valeurs`.
  void EcrireBase(const QString& chemin, const QList<int32_t>& valeurs, const TypeVersion& programme = VersionProgramme,
                  const QList<int32_t>& commandes = {}) {
    TStockEssai stock;
    TObjetPossede<TNetBaseCreation> base = NouvelleBase(stock, 1, 0, programme);
    IPtr<IResultat> erreur;
    // The values are put in by the callback, during the creation, and so become part of its full
    // write.
    base->CreerNouvelleBase(
        chemin, {}, [&](TNetBase*) { stock.Valeurs = valeurs; }, nullptr, 0, 0, nullptr, erreur);
    ASSERT_TRUE(base->EstChargee());
    if (!commandes.isEmpty()) {
      QList<TCommandeModification*> liste;
      auto* donnee = dynamic_cast<INetDonneeCommandes*>(base->GetNetTableParNum(0));
      for (int32_t v : commandes) liste.append(::Creer<TCommandeAjout>(donnee, v));
      // The commands are added after the full write, so a later opening has to replay them on top
      // of the values.
      base->GetFichier()->EcrireCommandes(liste, erreur);
      // The list holds plain pointers, so the commands made above are released by hand once they
      // are written.
      for (auto* c : liste) c->Liberer();
    }
    base->FermerAvecParametres(false, 0, 0, nullptr);
  }

  // The message of the exception raised by opening `chemin`, or empty.
  QString MessageOuverture(TNetBase& base, const QString& chemin, IProgression* indicateur = nullptr) {
    try {
      IPtr<IResultat> erreur;
      // The result object is dropped on return: a failure that is reported there without being
      // thrown reads as success here, which is why the tests check EstChargee too.
      base.Ouvrir(chemin, {}, indicateur, 0, 0, nullptr, erreur);
    } catch (const Exception& e) {
      return e.Message();
    }
    return QString();
  }

  QTemporaryDir Dossier;
  IPtr<TPersonnalisationEssai> Personnalisation{::Creer<TPersonnalisationEssai>()};
};

// --- The file check ----------------------------------------------------------------

TEST_F(NetBase, LeControleDuFichierPrecedeToutMode) {
  struct Cas {
    const char* Nom;
    QList<uint8_t> VersionFichier;  // empty: no file
    bool AccepteFichiers;
    const char* Message;  // empty: opens
  };
  const Cas cas[] = {
      {"absent", {}, true, "Le fichier n'existe pas !"},
      {"ultérieure", {2, 2, 0, 0}, true, "Lecture de base ultérieure impossible"},
      {"quatrième numéro plus haut", {2, 1, 0, 9}, true, ""},
      {"même version", {2, 1, 0, 4}, true, ""},
      {"classe sans contrôle", {2, 1, 0, 4}, false, "Fichier invalide"},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.Nom);
    const QString chemin = Chemin(QString::fromUtf8(c.Nom).replace(u' ', u'_') + QStringLiteral(".base"));
    // The absent case has no version and so gets no file.
    if (!c.VersionFichier.isEmpty()) EcrireBase(chemin, {7, 8}, TypeVersion(c.VersionFichier, QStringLiteral("Essai")));
    TStockEssai stock;
    TObjetPossede<TNetBaseCreation> base = NouvelleBase(stock);
    base->AccepteFichiers = c.AccepteFichiers;
    IPtr<TVerrouEcoute> verrou(::Creer<TVerrouEcoute>());
    base->SetGestionnaireVerrou(verrou.get());
    EXPECT_EQ(MessageOuverture(*base, chemin), QString::fromUtf8(c.Message));
    EXPECT_EQ(base->EstChargee(), QByteArray(c.Message).isEmpty());
    if (QByteArray(c.Message).isEmpty()) {
      EXPECT_EQ(stock.Valeurs, (QList<int32_t>{7, 8}));
      // No mode was asked for, and the first one tried, 2 for reading and writing, succeeds.
      EXPECT_EQ(verrou->Journal, QStringList{QStringLiteral("reussi 2")});
    } else {
      // An empty journal shows that the check refused the file before a mode was tried.
      EXPECT_TRUE(verrou->Journal.isEmpty()) << verrou->Journal.join(u';').toStdString();
    }
  }
}

TEST_F(NetBase, UnFichierAbsentSansOptionDeCreationEstUnEssaiEnEchec) {
  TStockEssai stock;
  TObjetPossede<TNetBaseCreation> base = NouvelleBase(stock);
  ASSERT_TRUE(base->SetNomFichier(Chemin(QStringLiteral("absent.base")), false));
  IPtr<TVerrouEcoute> verrou(::Creer<TVerrouEcoute>());
  // Ouvrir would stop at its check with a message; called this way, the missing file makes each
  // mode fail in turn.
  base->Essayer({TypeModeOuvertureFichier::GOF_LectureEcriture, TypeModeOuvertureFichier::GOF_LectureSeule},
                verrou.get());
  // The 0 at the end says that no mode is left to try.
  EXPECT_EQ(verrou->Journal, (QStringList{QStringLiteral("echec 2 puis 1"), QStringLiteral("echec 1 puis 0")}));
  EXPECT_FALSE(base->GetFichier()->GetFichierReseau());
  // The attempt in read-write mode must not have created the file.
  EXPECT_FALSE(QFile::exists(Chemin(QStringLiteral("absent.base"))));
}

TEST_F(NetBase, UneLectureSansFichierOuvertEstAbandonnee) {
  EcrireBase(Chemin(), {1});
  TStockEssai stock;
  TObjetPossede<TNetBaseCreation> base = NouvelleBase(stock);
  ASSERT_TRUE(base->SetNomFichier(Chemin(), false));
  // The name and the version are set by hand and no file is opened, so Lire starts with its net
  // data ready but nothing locked to read from.
  base->AffecterVersion(VersionProgramme, true);
  IPtr<IFournisseurFluxLecture> fournisseur(::Creer<TFournisseurFluxLectureFichiersVerrouilles>());
  QStringList messages;
  try {
    IPtr<IResultat> erreur;
    base->Lire(fournisseur.get(), nullptr, erreur);
    // Reached only if Lire did not throw, which is a failure too.
    ADD_FAILURE();
  } catch (EExceptionAbandonLecture& e) {
    EXPECT_EQ(e.Cause(), TypeCauseAbandonLecture::ErreurInconnue);
    // The exception gathers several results, and the expected message may be any of them, so the
    // texts are collected first and searched after.
    for (const IPtr<IResultat>& r : e.GetResultat()->GetTousLesResultats()) messages.append(r->GetMessage());
  }
  EXPECT_TRUE(messages.contains(QStringLiteral("Fichier ") + Chemin() + QStringLiteral(" non verrouillé")))
      << messages.join(u';').toStdString();
  EXPECT_FALSE(base->EstChargee());
  // The reading state must be cleared on the way out of a failed load as well, or the base would
  // seem to be loading still.
  EXPECT_FALSE(base->AEtat(EtatNetBase::LectureEnCours));
}

// A file of several megabytes is read through a mapping whose pages behind
// the reading go back to the system: the values, the commands and the bytes
// read again from the start are the file's, and a write into the stream
// leaves the file as it was.
TEST_F(NetBase, UnGrandFichierLuSansEnGarderToutLesOctets) {
  QList<int32_t> valeurs;
  // Four bytes for each value make 6,400,000 bytes, just over the 6,291,456 asked for below. The
  // values differ from one another, so a page given back wrongly cannot pass for its neighbour.
  for (int32_t i = 0; i < 1'600'000; ++i) valeurs.append(i * 7 - 5);
  EcrireBase(Chemin(), valeurs, VersionProgramme, {5, 6});
  QFile disque(Chemin());
  ASSERT_TRUE(disque.open(QIODevice::ReadOnly));
  const QByteArray octets = disque.readAll();
  ASSERT_GT(octets.size(), 6 << 20);
  TStockEssai stock;
  TObjetPossede<TNetBaseCreation> base = NouvelleBase(stock);
  ASSERT_EQ(MessageOuverture(*base, Chemin()), QString());
  ASSERT_TRUE(base->EstChargee());
  // The two commands are replayed after the values and so come last.
  EXPECT_TRUE(stock.Valeurs == valeurs + QList<int32_t>({5, 6}));

  IPtr<IFournisseurFluxLecture> fournisseur(::Creer<TFournisseurFluxLectureFichiersVerrouilles>());
  // Preparing the provider again after the load makes the file's bytes available as a stream,
  // which is read here without going through the base.
  fournisseur->Preparer(base->GetFichier());
  QIODevice* memoire = base->GetFichier()->GetFichierReseau()->Flux();
  ASSERT_TRUE(qobject_cast<QBuffer*>(memoire));
  // Reads forward in pieces of 64 KiB, so that the end of the file is reached long after its first
  // pages were left behind.
  QByteArray lus;
  while (!memoire->atEnd()) lus.append(memoire->read(1 << 16));
  EXPECT_TRUE(lus == octets);
  // Goes back to pages already passed: they have to come back with the file's bytes, this time in
  // one read.
  ASSERT_TRUE(memoire->seek(0));
  EXPECT_TRUE(memoire->read(octets.size()) == octets);
  // Writes three bytes after the end. They show in the stream just below, while the file on disk
  // must not change.
  ASSERT_TRUE(memoire->seek(octets.size()));
  EXPECT_EQ(memoire->write("fin", 3), 3);
  ASSERT_TRUE(memoire->seek(0));
  EXPECT_TRUE(memoire->readAll() == octets + "fin");
  fournisseur->Restituer(base->GetFichier());
  // The first readAll left this handle at the end, so it goes back to the start before the
  // comparison.
  disque.seek(0);
  EXPECT_TRUE(disque.readAll() == octets);
}

// --- Older versions ----------------------------------------------------------------

TEST_F(NetBase, UnFichierAncienSansCommandesEstLuDansSaVersionPuisPrendCelleDuProgramme) {
  struct Cas {
    const char* Nom;
    QList<uint8_t> VersionFichier;
    QList<uint8_t> Programme;
    const char* Conversion;
    bool NouvelIdentifiant;
  };
  // A change in the second number, from 2.0 to 2.1, gives the base a new identifier and another
  // layout. A change in the third number converts it too but keeps the identifier.
  const Cas cas[] = {
      {"deuxième numéro", {2, 0, 3, 1}, {2, 1, 0, 4}, "Conversion de la base de 2.0.3.1 en 2.1.0.4", true},
      {"troisième numéro", {2, 1, 0, 4}, {2, 1, 1, 0}, "Conversion de la base de 2.1.0.4 en 2.1.1.0", false},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.Nom);
    const QString chemin = Chemin(QString::fromUtf8(c.Nom).replace(u' ', u'_') + QStringLiteral(".base"));
    const TypeVersion versionFichier(c.VersionFichier, QStringLiteral("Essai"));
    const TypeVersion programme(c.Programme, QStringLiteral("Essai"));
    EcrireBase(chemin, {1, 2, 3}, versionFichier);
    TStockEssai stock;
    TObjetPossede<TNetBaseCreation> base = NouvelleBase(stock, 1, 0, programme);
    bool ancienneDurantLecture = false;
    struct TEcoute {
      TNetBaseCreation* Base;
      bool* Vu;
      void Sur(TNetBase*, TypeEvenementNetBase evenement) {
        // Looks at the state at the very moment the data has been read, when the base should still
        // be in the file's version; after Ouvrir returns the state is gone.
        if (evenement == TypeEvenementNetBase::evt_FinLectureDonnees) *Vu = Base->AEtat(EtatNetBase::VersionAncienne);
      }
    } ecoute{base.get(), &ancienneDurantLecture};
    base->EvenementBase().Add(&ecoute, &TEcoute::Sur);
    IPtr<TIndicateurNetBase> indicateur(::Creer<TIndicateurNetBase>());
    QString identifiantFichier;
    {
      TStockEssai lu;
      // This reader's program has the file's own version, so it opens without conversion and gives
      // the identifier from before it.
      TObjetPossede<TNetBaseCreation> lecteur = NouvelleBase(lu, 1, 0, versionFichier);
      ASSERT_EQ(MessageOuverture(*lecteur, chemin), QString());
      identifiantFichier = lecteur->GetIdentifiant();
      lecteur->FermerAvecParametres(false, 0, 0, nullptr);
    }
    ASSERT_EQ(MessageOuverture(*base, chemin, indicateur.get()), QString());
    EXPECT_EQ(stock.Valeurs, (QList<int32_t>{1, 2, 3}));
    // The conversion is announced with both versions in full, the file's first.
    EXPECT_TRUE(indicateur->Textes.contains(QString::fromUtf8(c.Conversion)))
        << indicateur->Textes.join(u';').toStdString();
    EXPECT_FALSE(indicateur->Visible);
    EXPECT_TRUE(ancienneDurantLecture);
    // Two versions are kept apart: the current one becomes the program's, while the initial one
    // still says what the file held.
    EXPECT_EQ(base->GetVersion(), programme);
    EXPECT_EQ(base->GetVersionInitiale(), versionFichier);
    EXPECT_FALSE(base->AEtat(EtatNetBase::VersionAncienne));
    // The net data was made again for the new version: the newer name is there and the older one
    // no longer is. In the second case it was the newer one from the start.
    EXPECT_TRUE(base->GetNetTableParNom(QStringLiteral("ENTIERS")));
    EXPECT_FALSE(base->GetNetTableParNom(QStringLiteral("ENTIERS_V1")));
    EXPECT_EQ(base->GetIdentifiant() != identifiantFichier, c.NouvelIdentifiant);
    // The next full write takes the program's layout.
    IPtr<IResultat> erreur;
    // Until this write the file on disk still has its old version; the reading below finds the
    // program's version as the initial one, so nothing is left to convert.
    base->Enregistrer(0, 0, nullptr, 0, nullptr, erreur);
    base->FermerAvecParametres(false, 0, 0, nullptr);
    TStockEssai relu;
    TObjetPossede<TNetBaseCreation> relecture = NouvelleBase(relu, 1, 0, programme);
    ASSERT_EQ(MessageOuverture(*relecture, chemin), QString());
    EXPECT_EQ(relecture->GetVersionInitiale(), programme);
    EXPECT_EQ(relu.Valeurs, (QList<int32_t>{1, 2, 3}));
    // The listener lives in this turn of the loop and is destroyed before the base, which holds
    // its address, so it is taken off first.
    base->EvenementBase().Remove(&ecoute, &TEcoute::Sur);
  }
}

TEST_F(NetBase, LesCommandesRejoueesTrouventLeurDonneeParSonNom) {
  // The file holds 1 as data and then two commands for the datum ENTIERS. Opening must load the 1
  // and append 5 and 6 in the order written.
  EcrireBase(Chemin(), {1}, VersionProgramme, {5, 6});
  TStockEssai stock;
  TObjetPossede<TNetBaseCreation> base = NouvelleBase(stock);
  ASSERT_EQ(MessageOuverture(*base, Chemin()), QString());
  EXPECT_EQ(stock.Valeurs, (QList<int32_t>{1, 5, 6}));
}

TEST_F(NetBase, UnFichierAncienAvecCommandesEstAbandonneSansCompactageEtReessayeUneSeuleFois) {
  const TypeVersion ancienne({2, 0, 3, 1}, QStringLiteral("Essai"));
  struct Cas {
    const char* Nom;
    bool AvecCompactage;
    bool Reponse;
    bool Reecrire;  // the handler makes the file readable
    int AppelsAttendus;
    bool Ouvre;
  };
  // Commands in an older version cannot be replayed, so the base needs a handler that gets rid of
  // them. In the third case the handler says yes but leaves the file alone: the second try fails,
  // and one call shows that it is not asked a third time.
  const Cas cas[] = {
      {"sans gestionnaire", false, false, false, 0, false},
      {"gestionnaire refusant", true, false, false, 1, false},
      {"gestionnaire qui ne répare pas", true, true, false, 1, false},
      {"gestionnaire qui réécrit le fichier", true, true, true, 1, true},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.Nom);
    EcrireBase(Chemin(), {1}, ancienne, {2});
    TStockEssai stock;
    TObjetPossede<TNetBaseCreation> base = NouvelleBase(stock);
    IPtr<TCompactageEssai> compactage(::Creer<TCompactageEssai>());
    compactage->Reponse = c.Reponse;
    // The new file has the program's version and holds the command's 2 among its data, so there is
    // nothing left to replay.
    if (c.Reecrire) compactage->Action = [&] { EcrireBase(Chemin(), {1, 2}, VersionProgramme); };
    if (c.AvecCompactage) base->SetCompactage(compactage.get());
    bool abandon = false;
    try {
      IPtr<IResultat> erreur;
      base->Ouvrir(Chemin(), {}, nullptr, 0, 0, nullptr, erreur);
    } catch (EExceptionAbandonLecture& e) {
      abandon = true;
      EXPECT_EQ(e.Cause(), TypeCauseAbandonLecture::ErreurInconnue);
    }
    EXPECT_EQ(compactage->Appels, c.AppelsAttendus);
    EXPECT_EQ(abandon, !c.Ouvre);
    EXPECT_EQ(base->EstChargee(), c.Ouvre);
    // After an abandoned reading no file may stay open, or the lock would outlast the failure.
    EXPECT_EQ(bool(base->GetFichier()->GetFichierReseau()), c.Ouvre);
    EXPECT_EQ(TexteValeursNetBase(stock.Valeurs), c.Ouvre ? QStringLiteral("1,2") : QString());
  }
}

// --- Creation ----------------------------------------------------------------------

TEST_F(NetBase, UneCreationEcritRelitEtReecrit) {
  TStockEssai stock;
  TObjetPossede<TNetBaseCreation> base = NouvelleBase(stock);
  IPtr<TIndicateurNetBase> indicateur(::Creer<TIndicateurNetBase>());
  IPtr<IResultat> erreur;
  base->CreerNouvelleBase(
      Chemin(), {},
      [&](TNetBase*) {
        stock.Valeurs = {4, 5};
      },
      indicateur.get(), 0, 0, nullptr, erreur);
  // The text is built only when the check fails, that is when the result is set, so a null result
  // is not followed.
  EXPECT_FALSE(erreur) << erreur->GetMessage().toStdString();
  EXPECT_TRUE(base->EstChargee());
  // One write before the reading back and one after it.
  EXPECT_EQ(base->Ecritures, 2);
  EXPECT_FALSE(base->AEtat(EtatNetBase::Creation));
  // The identifier is a GUID with its braces: 32 digits, 4 dashes and 2 braces make 38.
  EXPECT_EQ(base->GetIdentifiant().size(), 38);
  EXPECT_TRUE(indicateur->Textes.contains(QStringLiteral("Création de la base ") + Chemin()));
  EXPECT_EQ(stock.Valeurs, (QList<int32_t>{4, 5}));
  // Kept before closing, to compare with what a second base reads from the file.
  const QString identifiant = base->GetIdentifiant();
  base->FermerAvecParametres(false, 0, 0, nullptr);
  TStockEssai relu;
  TObjetPossede<TNetBaseCreation> relecture = NouvelleBase(relu);
  ASSERT_EQ(MessageOuverture(*relecture, Chemin()), QString());
  EXPECT_EQ(relu.Valeurs, (QList<int32_t>{4, 5}));
  EXPECT_EQ(relecture->GetIdentifiant(), identifiant);
}

TEST_F(NetBase, UneCreationEnEchecNeLaissePasDeBaseChargee) {
  struct Cas {
    const char* Nom;
    QString Chemin;
    bool EchouerApresLecture;
  };
  // The first case fails as soon as it writes, since the folder is missing. The second has written
  // and read back the file before the control throws, so it has more to undo; both must end in the
  // same state.
  const Cas cas[] = {
      {"dossier absent", Chemin(QStringLiteral("absent/Ecole.base")), false},
      {"relecture refusée", Chemin(), true},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.Nom);
    TStockEssai stock;
    TObjetPossede<TNetBaseCreation> base = NouvelleBase(stock);
    base->EchouerApresLecture = c.EchouerApresLecture;
    IPtr<IResultat> erreur;
    EXPECT_THROW(base->CreerNouvelleBase(
                     c.Chemin, {}, [&](TNetBase*) { stock.Valeurs = {4}; }, nullptr, 0, 0, nullptr, erreur),
                 Exception);
    EXPECT_FALSE(base->EstChargee());
    EXPECT_FALSE(base->AEtat(EtatNetBase::Creation));
    EXPECT_FALSE(base->GetFichier()->GetFichierReseau());
    EXPECT_TRUE(base->GetNomFichier().isEmpty());
    // The filling function may already have put in its 4, and the failure has to unload it.
    EXPECT_TRUE(stock.Valeurs.isEmpty());
  }
}

// --- Another process ---------------------------------------------------------------

class TAideNetBase : public TProcessusEssai {
 public:
  void Demarrer(const QStringList& arguments) {
    // Checks that the helper started; without that, waiting for its line would fail with no clear
    // reason.
    EXPECT_TRUE(TProcessusEssai::Demarrer(QStringLiteral("aide_netbase"), arguments));
  }
};

TEST_F(NetBase, UneBaseEcriteIciSOuvreDansUnAutreProcessusQuiPeutLaTenirSeul) {
  EcrireBase(Chemin(), {3, 1, 4}, VersionProgramme, {1});
  {
    TAideNetBase aide;
    aide.Demarrer(
        {QStringLiteral("tenir"), Chemin(), QString::number(int(TypeModeOuvertureFichier::GOF_LectureEcriture))});
    // Waiting for this line makes sure that the helper has opened the file before the test tries
    // to. It also shows the command's 1 applied after 3, 1 and 4.
    ASSERT_EQ(aide.LireLigne(), QStringLiteral("pret 3,1,4,1"));
    // Writing is its; reading is shared: the second mode opens.
    TStockEssai stock;
    TObjetPossede<TNetBaseCreation> base = NouvelleBase(stock);
    IPtr<TVerrouEcoute> verrou(::Creer<TVerrouEcoute>());
    IPtr<IResultat> erreur;
    base->Ouvrir(Chemin(), {TypeModeOuvertureFichier::GOF_LectureEcriture, TypeModeOuvertureFichier::GOF_LectureSeule},
                 nullptr, 0, 0, verrou.get(), erreur);
    // Writing is refused while the helper holds it, and the next mode in the list is tried at
    // once.
    EXPECT_EQ(verrou->Journal, (QStringList{QStringLiteral("echec 2 puis 1"), QStringLiteral("reussi 1")}));
    EXPECT_EQ(base->GetModeOuverture(), TypeModeOuvertureFichier::GOF_LectureSeule);
    EXPECT_EQ(stock.Valeurs, (QList<int32_t>{3, 1, 4, 1}));
  }
  // The block above has ended, and with it the base that was reading the file, which would stand
  // in the way of an exclusive opening.
  TAideNetBase exclusif;
  exclusif.Demarrer({QStringLiteral("tenir"), Chemin(),
                     QString::number(int(TypeModeOuvertureFichier::GOF_LectureEcritureExclusive))});
  ASSERT_EQ(exclusif.LireLigne(), QStringLiteral("pret 3,1,4,1"));
  TStockEssai stock;
  TObjetPossede<TNetBaseCreation> base = NouvelleBase(stock);
  // No mode was given, and an exclusive holder shuts out reading as well, so the failure comes
  // back as an exception with its message.
  EXPECT_EQ(MessageOuverture(*base, Chemin()), QStringLiteral("Le fichier est utilisé par un autre processus"));
  EXPECT_FALSE(base->EstChargee());
  exclusif.Arreter();
  // The same object opens after its earlier failure: a refused opening must leave it fit for
  // another try.
  EXPECT_EQ(MessageOuverture(*base, Chemin()), QString());
}

// --- Publication and closing -------------------------------------------------------

TEST_F(NetBase, LaBaseNumeroZeroEstPublieeApresSaLecture) {
  EcrireBase(Chemin(), {1});
  for (int32_t numero : {0, 1}) {
    SCOPED_TRACE(numero);
    TStockEssai stock;
    TObjetPossede<TNetBaseCreation> base = NouvelleBase(stock, numero, OptionNetBase::LectureIndirecte);
    // Taken as the interface, so that the comparison with the published pointer is between
    // pointers of one type.
    IBasePubliable* publiable = base.get();
    ASSERT_EQ(MessageOuverture(*base, Chemin()), QString());
    // Both bases load the same file; number 0 alone is published.
    EXPECT_EQ(Personnalisation->Publiee() == publiable, numero == 0);
    // A command read while it is published finds its datum through the context.
    IPtr<IContexteSerialisationObjets> contexte =
        QueryInterfacePtr<IContexteSerialisationObjets>(IPtr<IInterface>(base->CreerContexteSerialisation()));
    ASSERT_TRUE(contexte);
    EXPECT_EQ(contexte->GetObjet(QStringLiteral("ENTIERS")), base->GetNetTableParNum(0));
    // The context also knows the base itself, under the name NetBase. The cast brings the pointer
    // to the type in which the context hands it out, as the class has several bases.
    EXPECT_EQ(contexte->GetObjet(QStringLiteral("NetBase")), static_cast<TObjetInterfacable*>(base.get()));
    base->FermerAvecParametres(false, 0, 0, nullptr);
    // Closing takes back the publication; for number 1 there was none, and null is right in both
    // cases.
    EXPECT_EQ(Personnalisation->Publiee(), nullptr);
  }
}

TEST_F(NetBase, UnFlushEnEchecALaFermetureJournaliseEtDemandeLArretDuServeur) {
  EcrireBase(Chemin(), {1});
  IPtr<TJournauxNetBase> journaux(::Creer<TJournauxNetBase>());
  // The journal is registered as a service for the whole process, so it is there when the closing
  // looks for it.
  AjouterService<IJournauxEvenements>(journaux.get());
  IPtr<TPersonnalisationFlush> personnalisation(::Creer<TPersonnalisationFlush>());
  TStockEssai stock;
  TObjetPossede<TNetBaseCreation> base = CreerPossede<TNetBaseCreation>(&stock, personnalisation.get());
  ASSERT_EQ(MessageOuverture(*base, Chemin()), QString());
  QList<TCommandeModification*> commandes{
      ::Creer<TCommandeAjout>(dynamic_cast<INetDonneeCommandes*>(base->GetNetTableParNum(0)), 9)};
  IPtr<IResultat> erreur;
  base->GetFichier()->EcrireCommandes(commandes, erreur);
  commandes[0]->Liberer();
  // Writing a command leaves a flush pending. Without it the closing would have nothing to flush
  // and the failure would not occur.
  ASSERT_TRUE(base->GetFichier()->GetAFlusher());
  QString message;
  try {
    // Fermer has to finish its work before it throws: the checks below want the base unloaded and
    // its values gone, although the flush failed.
    base->Fermer();
  } catch (EExceptionArretServeurNecessaire& e) {
    message = e.Message();
  }
  // Taken out before the checks, so that the later tests do not write into this journal.
  TSingletonDictionnaireExtensions::SupprimerExtension(IJournauxEvenements::IID);
  EXPECT_EQ(message, QStringLiteral("Erreur écriture fichier : Flush"));
  EXPECT_FALSE(base->EstChargee());
  EXPECT_TRUE(stock.Valeurs.isEmpty());
  EXPECT_EQ(journaux->Lignes,
            QStringList{QStringLiteral("Base|") + PrioriteJournal::Anomalie() +
                        QStringLiteral("|Erreur écriture fichier : fermeture base|Flush en erreur|1")});
}

TEST_F(NetBase, UneSessionGroupeLesNotificationsJusquALaFermeture) {
  EcrireBase(Chemin(), {1});
  TStockEssai stock;
  TObjetPossede<TNetBaseCreation> base = NouvelleBase(stock);
  ASSERT_EQ(MessageOuverture(*base, Chemin()), QString());
  TNotificateurClients notificateur(nullptr, 100, 10);
  // The base keeps the address of an object declared after it, which is destroyed first; the last
  // line of the test detaches it in time.
  base->SetNotificateurClients(&notificateur);
  EXPECT_TRUE(base->ActiverSession());
  EXPECT_TRUE(notificateur.EnGroupement());
  // The session is already active, so this call starts nothing and answers false.
  EXPECT_FALSE(base->ActiverSession());
  base->Fermer();
  EXPECT_FALSE(base->SessionActive());
  EXPECT_FALSE(notificateur.EnGroupement());
  // True again: the closing really ended the session, so a new one can start.
  EXPECT_TRUE(base->ActiverSession());
  base->SetNotificateurClients(nullptr);
}

// --- Net data ----------------------------------------------------------------------

TEST_F(NetBase, LesTablesSeCherchentParNomEtParPositionBornee) {
  EcrireBase(Chemin(), {1});
  TStockEssai stock;
  TObjetPossede<TNetBaseCreation> base = NouvelleBase(stock);
  ASSERT_EQ(MessageOuverture(*base, Chemin()), QString());
  EXPECT_TRUE(base->GetNetTableParNom(QStringLiteral("ENTIERS")));
  // The search by name respects case, and a name that is not found gives null, not an exception.
  EXPECT_FALSE(base->GetNetTableParNom(QStringLiteral("entiers")));
  EXPECT_FALSE(base->GetNetTableParNom(QStringLiteral("ABSENTE")));
  EXPECT_TRUE(base->GetNetTableParNum(0));
  // The base has a single datum at position 0, so 1 is the first position beyond it; unlike an
  // unknown name, a bad position throws.
  for (int32_t position : {-1, 1, 1000}) EXPECT_THROW(base->GetNetTableParNum(position), ERangeError) << position;
}

// --- Copies ------------------------------------------------------------------------

class TSondeDisqueNetBase : public ISondeDisque {
 public:
  int Lister(const QString&, bool& aDesEntrees) override {
    aDesEntrees = false;
    // Answers each question about access as an empty removable drive would, so the copy can be
    // refused without such a drive in the machine.
    return ENOMEDIUM;
  }
  int VerifierEcriture(const QString&) override { return ENOMEDIUM; }
  QString PointDeMontage(const QString&) override { return QStringLiteral("/media/cle"); }
  int Type(const QString&) override { return TypeDisque::Amovible; }
  uint32_t NumeroDeSerie(const QString&) override { return 0; }
};

void EcrireFichierNetBaseTest(const QString& chemin, const QByteArray& octets) {
  // Makes the missing folders first, since opening a file for writing does not create them.
  QDir().mkpath(QFileInfo(chemin).absolutePath());
  QFile f(chemin);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(octets);
}

TEST_F(NetBase, LesCopiesRefusentLeMemeFichierEtEmportentLesCompagnonsChoisis) {
  EcrireBase(Chemin(), {2, 7});
  EcrireFichierNetBaseTest(Chemin(QStringLiteral("Ecole.cfg")), "cfg");
  EcrireFichierNetBaseTest(Chemin(QStringLiteral("Ecole.txt")), "txt");
  EcrireFichierNetBaseTest(Chemin(QStringLiteral("Ecole/UTILISATEURS/03_0000001a.util")), "util");
  // Another name for the same file: comparing the names would miss it, and the copy would then
  // write over its own source.
  ASSERT_EQ(::symlink(QFile::encodeName(Chemin()).constData(),
                      QFile::encodeName(Chemin(QStringLiteral("lien.base"))).constData()),
            0);
  QDir().mkpath(Chemin(QStringLiteral("autre")));
  struct Cas {
    const char* Nom;
    QString Cible;
    bool DisqueAbsent;
    QString Erreur;  // empty: the copy is made
    QStringList Presents;
    QStringList Absents;
  };
  // The refused cases come first and must not leave a target behind. A plain copy takes the chosen
  // cfg and the user files but leaves the txt, and the companions take the copy's name: Copie.cfg,
  // not Ecole.cfg. Names that differ in case count as two files.
  const Cas cas[] = {
      {"même nom",
       Chemin(),
       false,
       QStringLiteral("Appel EnregistrerUneCopieSous avec même fichier que la base source"),
       {},
       {}},
      {"un lien vers la base",
       Chemin(QStringLiteral("lien.base")),
       false,
       QStringLiteral("Appel EnregistrerUneCopieSous avec même fichier que la base source"),
       {},
       {}},
      {"disque absent",
       Chemin(QStringLiteral("autre/Cle.base")),
       true,
       QStringLiteral("Aucun disque"),
       {},
       {Chemin(QStringLiteral("autre/Cle.base"))}},
      {"un autre dossier",
       Chemin(QStringLiteral("autre/Copie.base")),
       false,
       QString(),
       {Chemin(QStringLiteral("autre/Copie.base")), Chemin(QStringLiteral("autre/Copie.cfg")),
        Chemin(QStringLiteral("autre/Copie/UTILISATEURS/03_0000001a.util"))},
       {Chemin(QStringLiteral("autre/Copie.txt"))}},
      {"le nom dans une autre casse est un autre fichier",
       Chemin(QStringLiteral("ECOLE.base")),
       false,
       QString(),
       {Chemin(QStringLiteral("ECOLE.base")), Chemin(QStringLiteral("ECOLE.cfg"))},
       {}},
  };
  TStockEssai stock;
  TObjetPossede<TNetBaseCreation> base = NouvelleBase(stock);
  ASSERT_EQ(MessageOuverture(*base, Chemin()), QString());
  QFile source(Chemin());
  ASSERT_TRUE(source.open(QIODevice::ReadOnly));
  // Taken with the base already open, so that each turn can show that copying changed nothing in
  // it.
  const QByteArray octetsBase = source.readAll();
  TSondeDisqueNetBase sonde;
  SetMessageStatutDisque(DS_NoDiskInDrive, QStringLiteral("Aucun disque"));
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.Nom);
    // The probe is set for the whole process, so it is in place for this one copy and removed
    // before the checks.
    if (c.DisqueAbsent) DefinirSondeDisque(&sonde);
    IPtr<IResultat> erreur;
    // Only the extension cfg is asked for. A refusal comes back in the result and is not thrown,
    // so the loop goes on to the next case.
    base->EnregistrerUneCopieSous(c.Cible, {QStringLiteral("cfg")}, false, true, true, erreur);
    DefinirSondeDisque(nullptr);
    if (c.Erreur.isEmpty()) {
      EXPECT_FALSE(erreur) << erreur->GetMessage().toStdString();
    } else {
      ASSERT_TRUE(erreur);
      // Compares the beginning alone, so more text may follow the expected message.
      EXPECT_TRUE(erreur->GetMessage().startsWith(c.Erreur)) << erreur->GetMessage().toStdString();
    }
    for (const QString& present : c.Presents) EXPECT_TRUE(QFile::exists(present)) << present.toStdString();
    for (const QString& absent : c.Absents) EXPECT_FALSE(QFile::exists(absent)) << absent.toStdString();
    // The base is untouched and still loaded.
    QFile relue(Chemin());
    ASSERT_TRUE(relue.open(QIODevice::ReadOnly));
    EXPECT_EQ(relue.readAll(), octetsBase);
    EXPECT_TRUE(base->EstChargee());
  }
  SetMessageStatutDisque(DS_NoDiskInDrive, QString());
  TStockEssai copie;
  TObjetPossede<TNetBaseCreation> lecture = NouvelleBase(copie);
  // The copy opens while its source is still open, so the two do not share a lock.
  ASSERT_EQ(MessageOuverture(*lecture, Chemin(QStringLiteral("autre/Copie.base"))), QString());
  EXPECT_EQ(copie.Valeurs, (QList<int32_t>{2, 7}));
  // A copy remains the same base: it keeps the identifier, where a newly created one would get its
  // own.
  EXPECT_EQ(lecture->GetIdentifiant(), base->GetIdentifiant());
}

// --- Streams -----------------------------------------------------------------------

TEST_F(NetBase, UneLectureDepuisUnFluxLaisseLEtatOnzeEffaceMemeEnEchec) {
  EcrireBase(Chemin(), {6, 5}, VersionProgramme, {4});
  QBuffer tampon;
  tampon.open(QIODevice::ReadWrite);
  {
    TStockEssai stock;
    TObjetPossede<TNetBaseCreation> base = NouvelleBase(stock);
    ASSERT_EQ(MessageOuverture(*base, Chemin()), QString());
    TObjetPossede<TBinaryFormatterWithSize> ecriture =
        CreerPossede<TBinaryFormatterWithSize>(TEncodage::UTF8().get(), true, &tampon, false);
    // Written through the formatter that puts the size in front, which the altered cases below
    // rely on.
    base->EcrireFichierDansFlux(ecriture.get(), true);
  }
  const QByteArray complet = tampon.data();
  struct Cas {
    const char* Nom;
    QByteArray Octets;
    bool Reussit;
  };
  // The first four bytes hold the size. The third case replaces them with 2147483647 and keeps the
  // rest; the fourth keeps the right size and makes every byte after it the same.
  const Cas cas[] = {
      {"flux complet", complet, true},
      {"flux coupé", complet.left(complet.size() / 2), false},
      {"taille annoncée trop grande", QByteArray("\xff\xff\xff\x7f", 4) + complet.mid(4), false},
      {"contenu altéré", complet.left(4) + QByteArray(complet.size() - 4, '\x5a'), false},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.Nom);
    QBuffer lecture;
    lecture.setData(c.Octets);
    lecture.open(QIODevice::ReadOnly);
    TObjetPossede<TBinaryFormatterWithSize> formatter =
        CreerPossede<TBinaryFormatterWithSize>(TEncodage::UTF8().get(), true, &lecture, false);
    TStockEssai stock;
    // A value from before the reading. It must be gone in both outcomes: replaced by 6, 5, 4 on
    // success, unloaded on failure.
    stock.Valeurs = {99};
    TObjetPossede<TNetBaseCreation> base = NouvelleBase(stock);
    // Nothing is opened by name here, so the version is set first to have the net data that the
    // stream is read into.
    base->AffecterVersion(VersionProgramme, true);
    int finsLecture = 0;
    struct TEcoute {
      int* Fins;
      void Sur(TNetBase*, TypeEvenementNetBase evenement) {
        // The end of the load is announced once when it succeeds and not at all when it is
        // abandoned.
        if (evenement == TypeEvenementNetBase::evt_FinLectureBase) ++*Fins;
      }
    } ecoute{&finsLecture};
    base->EvenementBase().Add(&ecoute, &TEcoute::Sur);
    bool reussi = true;
    try {
      IPtr<IResultat> erreur;
      base->LireDepuisFlux(formatter.get(), nullptr, erreur);
    } catch (const Exception&) {
      reussi = false;
    }
    EXPECT_EQ(reussi, c.Reussit);
    // The state is set for the time of the call alone, and the three failing streams must not
    // leave it behind.
    EXPECT_FALSE(base->AEtat(EtatNetBase::LectureIndirecte));
    EXPECT_EQ(base->EstChargee(), c.Reussit);
    EXPECT_EQ(finsLecture, c.Reussit ? 1 : 0);
    EXPECT_EQ(TexteValeursNetBase(stock.Valeurs), c.Reussit ? QStringLiteral("6,5,4") : QString());
    base->EvenementBase().Remove(&ecoute, &TEcoute::Sur);
  }
}

// --- Per-user files ----------------------------------------------------------------

TEST_F(NetBase, LesFichiersParUtilisateurSontDansLeDossierNommeDapresLaBase) {
  TStockEssai stock;
  TObjetPossede<TNetBaseCreation> base = NouvelleBase(stock);
  ASSERT_TRUE(base->SetNomFichier(Chemin(QStringLiteral("Ecole.base")), false));
  // Both numbers are in lower-case hexadecimal on fixed widths of 2 and 8: 3 gives 03 and 26 gives
  // 0000001a. The import file below follows the same pattern and fills both widths.
  EXPECT_EQ(base->GetNomFichierParametresUtilisateur(3, 26),
            Chemin(QStringLiteral("Ecole/UTILISATEURS/03_0000001a.util")));
  EXPECT_EQ(base->GetNomFichierImport(0xAB, 0xFFFFFFFFu), Chemin(QStringLiteral("Ecole/UTILISATEURS/ab_ffffffff.imp")));
  EcrireBase(Chemin(), {1});
  EcrireFichierNetBaseTest(Chemin(QStringLiteral("Ecole/UTILISATEURS/03_0000001a.util")), "u");
  // This base has been given a name but was never opened: the files to delete are found from the
  // name alone, the user's file included.
  EXPECT_TRUE(base->SupprimerFichiers());
  EXPECT_FALSE(QFile::exists(Chemin()));
  EXPECT_FALSE(QFile::exists(Chemin(QStringLiteral("Ecole/UTILISATEURS/03_0000001a.util"))));
}

TEST_F(NetBase, LesParametresUtilisateurSontRelusEtLeurAttenteEstBornee) {
  EcrireBase(Chemin(), {1});
  const QString util = Chemin(QStringLiteral("Ecole/UTILISATEURS/03_0000001a.util"));
  {
    TStockEssai stock;
    TObjetPossede<TNetBaseCreation> base = NouvelleBase(stock);
    base->AvecParametresUtilisateur = true;
    ASSERT_EQ(MessageOuverture(*base, Chemin()), QString());
    IPtr<IResultat> erreur;
    // Saving for user 3, 26 also writes that user's settings, in the file that both cases below
    // read.
    base->Enregistrer(3, 26, nullptr, 1, nullptr, erreur);
    ASSERT_TRUE(QFile::exists(util));
  }
  THorlogeManuelle horloge;
  DefinirHorloge(&horloge);
  // A copy of the settings, which are shared by the whole process. The pause set below refers to
  // variables of this test, so the copy has to be put back before they go.
  const TReglagesAttenteFichier sauves = ReglagesAttenteFichier();
  ReglagesAttenteFichier().DelaiMaxMs = 1000;
  int pauses = 0;
  ReglagesAttenteFichier().Pause = [&](int64_t ms) {
    // Moves the manual clock on instead of sleeping, so the wait reaches its limit of 1000 ms
    // without taking that time.
    horloge.Avancer(ms);
    ++pauses;
  };
  struct Cas {
    const char* Nom;
    bool TenuAilleurs;
    QStringList Lus;
    int Pauses;
  };
  const Cas cas[] = {
      {"libre", false, {QStringLiteral("réglages")}, 0},
      {"tenu seul par un autre processus", true, {}, 10},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.Nom);
    // Declared outside the condition, so that the helper still holds the file while the base
    // opens.
    TProcessusEssai autre;
    if (c.TenuAilleurs) {
      ASSERT_TRUE(
          autre.Demarrer(QStringLiteral("aide_fichier_reseau"), {QStringLiteral("LectureEcritureExclusive"), util}));
      // The helper says this once it has the file; opening sooner might find the settings free.
      ASSERT_EQ(autre.LireLigne(), QStringLiteral("ouvert"));
    }
    pauses = 0;
    TStockEssai stock;
    TObjetPossede<TNetBaseCreation> base = NouvelleBase(stock);
    base->AvecParametresUtilisateur = true;
    int finsParametres = 0;
    struct TEcoute {
      int* Fins;
      void Sur(TNetBase*, TypeEvenementNetBase evenement) {
        if (evenement == TypeEvenementNetBase::evt_FinLectureParametresUtilisateurs) ++*Fins;
      }
    } ecoute{&finsParametres};
    base->EvenementBase().Add(&ecoute, &TEcoute::Sur);
    IPtr<IResultat> erreur;
    // Settings that another process holds do not stop the base from opening: the wait ends after
    // ten pauses and the base loads without them.
    base->Ouvrir(Chemin(), {}, nullptr, 3, 26, nullptr, erreur);
    EXPECT_TRUE(base->EstChargee());
    EXPECT_EQ(base->ParametresLus, c.Lus);
    EXPECT_EQ(pauses, c.Pauses);
    // The event comes once in both cases, so a listener waiting for it is not left waiting when
    // the settings could not be read.
    EXPECT_EQ(finsParametres, 1);
    base->EvenementBase().Remove(&ecoute, &TEcoute::Sur);
    autre.Arreter();
  }
  ReglagesAttenteFichier() = sauves;
  // The clock is a local of this test, so the shared pointer to it is taken back before it is
  // destroyed.
  DefinirHorloge(nullptr);
}

}  // namespace
