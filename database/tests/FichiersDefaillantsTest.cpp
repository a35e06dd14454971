// The base files under a file layer that fails: the append of a commit's
// commands, the whole-file replacements and the group commit. Whatever
// fails, no answer leaves for a change that is not on disk, the error says
// the system's reason, and a reopened base holds every change answered.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstring>
#include <functional>
#include <vector>

#include "database/fichiers/FichierReseau.h"
#include "database/fichiers/SynchronisationGroupee.h"
#include "database/tests/AppelsFichierDefaillants.h"
#include "database/tests/BaseTransEssai.h"
#include "foundation/fichiers/FichierAtomique.h"
#include "serialisation/objets/Resultat.h"

namespace {

using Appel = TAppelsFichierDefaillants::TypeAppel;
using EssaiBaseTrans::TBaseTransEssai;

// The expected text comes from the same errno table as the system's own messages, so the tests do
// not depend on the wording or language of one machine.
QString Raison(int erreur) { return QString::fromLocal8Bit(std::strerror(erreur)); }

// The message of an exception and of every result it carries.
QString TexteComplet(const Exception& e) {
  // The system's reason may stand in the exception or deeper, in a result it carries. All the
  // texts are joined so that one search finds it wherever it was placed.
  QStringList textes{e.Message()};
  if (const auto* resultat = dynamic_cast<const EResultat*>(&e)) {
    // The cast is there because GetResultat is not callable on the const reference a catch clause
    // gives; nothing is modified here.
    IPtr<IResultat> r = const_cast<EResultat*>(resultat)->GetResultat();
    if (r) {
      textes << r->GetMessage();
      for (const IPtr<IResultat>& detail : r->GetTousLesResultats()) textes << detail->GetMessage();
    }
  }
  return textes.join(QStringLiteral(" | "));
}

// A fault and what comes of it: the error's reason, or none when the
// layer's loops get past it.
struct TCasFaute {
  const char* Cas;
  // Runs after the first, healthy changes of a test, so the calls it counts start with the
  // operation being tried.
  std::function<void(TAppelsFichierDefaillants&)> Preparer;
  int Erreur;  // 0: the change goes through
};

// Each test works in its own folder. The usual order is a change that succeeds, then a fault, then
// a look at the disk once the base object is gone.
class FichiersDefaillants : public testing::Test {
 protected:
  void SetUp() override {
    // Runs before each test of the process, so the registration is repeated.
    EssaiBaseTrans::EnregistrerEssaiBaseTrans();
    ASSERT_TRUE(Dossier.isValid());
  }
  QString Chemin() const { return Dossier.filePath(QStringLiteral("base.trans")); }
  // Beside the lock files of the shared files.
  QStringList FichiersDuDossier() const {
    // Hidden files are listed too, so that a temporary file with a leading dot would not go
    // unnoticed.
    QStringList fichiers = QDir(Dossier.path()).entryList(QDir::Files | QDir::Hidden);
    fichiers.removeIf([](const QString& nom) { return nom.endsWith(QLatin1String(".verrou")); });
    return fichiers;
  }
  QByteArray Octets() const {
    QFile f(Chemin());
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }
  // Opens the base again from disk, so it reports what was stored and not what a living object
  // remembers. Entries read as number and name: "1:b" is the first record after its renaming from
  // a to b. The tests call it once the first base has been closed.
  QStringList Relire() const {
    TBaseTransEssai relue(Chemin(), {}, false);
    return relue.Noms();
  }

  QTemporaryDir Dossier;
};

TEST_F(FichiersDefaillants, UnAjoutQuiNAtteintPasLeDisqueNEstPasRepondu) {
  // The fourth argument of Echouer limits how many calls fail. With 1 the second try gets through
  // and the change is answered; without it the writes go on failing and EIO must come out.
  const TCasFaute cas[] = {
      {"every write fails", [](auto& a) { a.Echouer(Appel::Ecriture, 1, EIO); }, EIO},
      {"the disk is full", [](auto& a) { a.RemplirDisque(7); }, ENOSPC},
      {"the sync fails", [](auto& a) { a.Echouer(Appel::Synchronisation, 1, EIO); }, EIO},
      {"one write fails, the second try goes", [](auto& a) { a.Echouer(Appel::Ecriture, 1, EIO, 1); }, 0},
      {"a short write is completed", [](auto& a) { a.EcritureCourte(1, 3); }, 0},
  };
  for (const TCasFaute& c : cas) {
    SCOPED_TRACE(c.Cas);
    // Each case starts from a new base, so the content left by the previous one cannot satisfy the
    // checks.
    QFile::remove(Chemin());
    bool repondu = false;
    QString erreur;
    {
      // The names become records 1 and 2, hence the "1:b" and "2:y" expected below.
      TBaseTransEssai b(Chemin(), {QStringLiteral("a"), QStringLiteral("x")});
      ASSERT_TRUE(b.Base->EstChargee());
      b.Renommer(QStringLiteral("a"), QStringLiteral("b"));  // answered before the faults
      // Faults apply while this object lives. It is declared after the base, so it is destroyed
      // first and the base closes with ordinary file calls.
      TAppelsFichierDefaillants appels;
      c.Preparer(appels);
      try {
        b.Renommer(QStringLiteral("x"), QStringLiteral("y"));
        repondu = true;
      } catch (const Exception& e) {
        erreur = TexteComplet(e);
      }
      // Proves that the renaming went through the faulty layer. Otherwise the cases with Erreur at
      // 0 would pass without having tested anything.
      EXPECT_GT(appels.Appels(Appel::Ecriture), 0);
    }
    // An answer and an error exclude each other. With ENOSPC the renaming throws, repondu stays
    // false and the reason is searched for in erreur.
    EXPECT_EQ(repondu, c.Erreur == 0) << qPrintable(erreur);
    if (c.Erreur) {
      EXPECT_TRUE(erreur.contains(Raison(c.Erreur))) << qPrintable(erreur);
    }
    const QStringList relus = Relire();
    EXPECT_TRUE(relus.contains(QStringLiteral("1:b"))) << qPrintable(relus.join(u','));
    // Required only of an answered change. After an error the test accepts either state of the
    // second record, since nobody was told that it was saved.
    if (repondu) {
      EXPECT_TRUE(relus.contains(QStringLiteral("2:y"))) << qPrintable(relus.join(u','));
    }
  }
}

TEST_F(FichiersDefaillants, UneReecritureEntiereQuiEchoueLaisseLAncienFichier) {
  // A rewrite goes through a new file, so a failing rename joins the cases: the last step can
  // still fail after all the bytes are written and synced.
  const TCasFaute cas[] = {
      {"a write fails", [](auto& a) { a.Echouer(Appel::Ecriture, 1, EIO); }, EIO},
      {"the disk is full", [](auto& a) { a.RemplirDisque(20); }, ENOSPC},
      {"the sync fails", [](auto& a) { a.Echouer(Appel::Synchronisation, 1, EIO); }, EIO},
      {"the rename fails", [](auto& a) { a.Echouer(Appel::Renommage, 1, EACCES); }, EACCES},
      {"a short write is completed", [](auto& a) { a.EcritureCourte(1, 5); }, 0},
  };
  for (const TCasFaute& c : cas) {
    SCOPED_TRACE(c.Cas);
    QFile::remove(Chemin());
    QString erreur;
    QByteArray avant;
    QStringList fichiersAvant;
    {
      TBaseTransEssai b(Chemin(), {QStringLiteral("a")});
      ASSERT_TRUE(b.Base->EstChargee());
      b.Renommer(QStringLiteral("a"), QStringLiteral("b"));
      // Taken after the renaming, so the reference includes the command appended for it and not
      // just the base as created.
      avant = Octets();
      fichiersAvant = FichiersDuDossier();
      TAppelsFichierDefaillants appels;
      c.Preparer(appels);
      IPtr<IResultat> resultat;
      try {
        // A failure may come back in the result or as an exception. Both end up in erreur, and an
        // empty text means success.
        b.Base->Ecrire(nullptr, nullptr, false, resultat);
        if (resultat) erreur = resultat->GetMessage();
      } catch (const Exception& e) {
        erreur = TexteComplet(e);
      }
      if (c.Erreur) {
        EXPECT_TRUE(erreur.contains(Raison(c.Erreur))) << qPrintable(erreur);
        // Compared byte for byte, which rules out a truncated or partly rewritten file that might
        // still load.
        EXPECT_EQ(Octets(), avant);
        EXPECT_EQ(FichiersDuDossier(), fichiersAvant);  // no temporary file left
      } else {
        EXPECT_TRUE(erreur.isEmpty()) << qPrintable(erreur);
        EXPECT_NE(Octets(), avant);  // written in full, the commands folded in
      }
    }
    // The same content is expected whether the rewrite succeeded or not: it changes the form of
    // the file, not the records.
    EXPECT_EQ(Relire(), QStringList{QStringLiteral("1:b")});
  }
}

// The replacement of TFichierReseau (a copy, a new base): the old file stays
// until the new one is synced and renamed over it.
TEST_F(FichiersDefaillants, UnRemplacementQuiEchoueLaisseLAncienFichier) {
  const QString nom = Dossier.filePath(QStringLiteral("remplace.bin"));
  // EXDEV on the rename must be reported like the other errors, with the old file intact.
  const TCasFaute cas[] = {
      {"a write fails", [](auto& a) { a.Echouer(Appel::Ecriture, 1, EIO); }, EIO},
      {"the disk is full", [](auto& a) { a.RemplirDisque(4); }, ENOSPC},
      {"the sync fails", [](auto& a) { a.Echouer(Appel::Synchronisation, 1, EIO); }, EIO},
      {"the rename fails", [](auto& a) { a.Echouer(Appel::Renommage, 1, EXDEV); }, EXDEV},
      {"a short write is completed", [](auto& a) { a.EcritureCourte(1, 2); }, 0},
  };
  // The new content is longer than the old, 26 bytes against 14, so a mixture of the two or a cut
  // version would match neither.
  const QByteArray ancien("ancien contenu"), nouveau("nouveau contenu, plus long");
  for (const TCasFaute& c : cas) {
    SCOPED_TRACE(c.Cas);
    {
      QFile f(nom);
      ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
      // Written with a plain QFile before the faults are installed, and closed at the end of the
      // block.
      f.write(ancien);
    }
    const QStringList fichiersAvant = FichiersDuDossier();
    QString erreur;
    {
      TAppelsFichierDefaillants appels;
      c.Preparer(appels);
      try {
        // Declared inside the try block, so it is destroyed before the folder is listed and its
        // temporary file has to be gone by then. No formatter is given because the test writes raw
        // bytes to the stream.
        TObjetPossede<TFichierReseau> fichier = CreerPossede<TFichierReseau>(
            nom, TypeModeOuvertureFichier::GOF_LectureEcriture, nullptr, true, true, false);
        // The error can show at two moments: a short count from write, explained by the stream's
        // errorString, or an exception from Valider when the bytes, the sync or the rename fail
        // later.
        if (fichier->Flux()->write(nouveau) != nouveau.size()) erreur = fichier->Flux()->errorString();
        else fichier->Valider();
      } catch (const Exception& e) {
        erreur = TexteComplet(e);
      }
    }
    QFile f(nom);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    if (c.Erreur) {
      EXPECT_TRUE(erreur.contains(Raison(c.Erreur))) << qPrintable(erreur);
      EXPECT_EQ(f.readAll(), ancien);
    } else {
      EXPECT_TRUE(erreur.isEmpty()) << qPrintable(erreur);
      EXPECT_EQ(f.readAll(), nouveau);
    }
    // Checked after success as well: a completed replacement must not leave its temporary file
    // either.
    EXPECT_EQ(FichiersDuDossier(), fichiersAvant);
  }
}

TEST_F(FichiersDefaillants, EcrireFichierAtomiqueDitLaRaison) {
  const QString nom = Dossier.filePath(QStringLiteral("reglages.xml"));
  // Done before the faults are installed, so there is an old content to keep.
  EcrireFichierAtomique(nom, QByteArrayLiteral("ancien"));
  TAppelsFichierDefaillants appels;
  // Only the rename fails. The new content has been written in full by then, and must still be
  // discarded.
  appels.Echouer(Appel::Renommage, 1, EROFS);
  try {
    EcrireFichierAtomique(nom, QByteArrayLiteral("nouveau"));
    ADD_FAILURE() << "no exception";
  } catch (const EInOutError& e) {
    EXPECT_TRUE(e.Message().contains(Raison(EROFS))) << qPrintable(e.Message());
  }
  QFile f(nom);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.readAll(), QByteArrayLiteral("ancien"));
  // The temporary file of the failed write must be gone, even though the faults are still in force
  // at this point.
  EXPECT_EQ(FichiersDuDossier(), QStringList{QStringLiteral("reglages.xml")});
}

// Two commits of one turn share a sync; when it fails neither is answered,
// synced on the loop's thread or on the sync thread.
TEST_F(FichiersDefaillants, UnGroupeDontLaSynchronisationEchoueNEstPasRepondu) {
  // Both ways of syncing run the same scenario and must end in the same state.
  for (const bool enFond : {false, true}) {
    SCOPED_TRACE(enFond ? "on the sync thread" : "on the loop's thread");
    QFile::remove(Chemin());
    // Declared outside the block because the actions hold a reference to it and it is read after
    // the base is destroyed.
    std::vector<int> reponses;
    QString erreur;
    {
      TBaseTransEssai b(Chemin(), {QStringLiteral("a"), QStringLiteral("x"), QStringLiteral("p")});
      ASSERT_TRUE(b.Base->EstChargee());
      SynchronisationGroupee::Ouvrir();
      b.Renommer(QStringLiteral("a"), QStringLiteral("b"));
      // Kept back until the group is synced. This first round, without faults, shows that an
      // action does run on success, so its absence later means something.
      SynchronisationGroupee::ApresDurable([&] { reponses.push_back(1); });
      SynchronisationGroupee::Synchroniser();
      ASSERT_EQ(reponses, std::vector<int>{1});

      TAppelsFichierDefaillants appels;
      appels.Echouer(Appel::Synchronisation, 1, EIO);
      SynchronisationGroupee::Ouvrir();
      b.Renommer(QStringLiteral("x"), QStringLiteral("y"));
      SynchronisationGroupee::ApresDurable([&] { reponses.push_back(2); });
      b.Renommer(QStringLiteral("p"), QStringLiteral("q"));
      // The second action is queued with the rank EnDernier, so that both kinds are seen to be
      // dropped when the sync fails.
      SynchronisationGroupee::ApresDurable([&] { reponses.push_back(3); },
                                           SynchronisationGroupee::TypeRangAction::EnDernier);
      EXPECT_EQ(appels.Appels(Appel::Synchronisation), 0);  // the appends wait for the group's sync
      try {
        if (enFond) {
          SynchronisationGroupee::SynchroniserEnFond([] {});
          // The failure happens on the other thread; waiting here lets its exception reach the
          // catch below on the calling thread.
          SynchronisationGroupee::Synchroniser();  // waits for the thread
        } else {
          SynchronisationGroupee::Synchroniser();
        }
      } catch (const EExceptionEcritureFichier& e) {
        erreur = TexteComplet(e);
      }
      // One attempt for two renamings: they share the sync, and a failed one is not tried again.
      EXPECT_EQ(appels.Appels(Appel::Synchronisation), 1);
      // A failed group must still be closed and leave no sync running, or the next round could not
      // open its own.
      EXPECT_FALSE(SynchronisationGroupee::EstOuverte());
      EXPECT_FALSE(SynchronisationGroupee::SynchronisationsEnCours());
    }
    // Answers 2 and 3 were not sent, neither at the failure nor while the base was being
    // destroyed.
    EXPECT_EQ(reponses, std::vector<int>{1});
    EXPECT_TRUE(erreur.contains(Raison(EIO))) << qPrintable(erreur);
    // The renaming synced by the first group survives the failure of the second.
    EXPECT_TRUE(Relire().contains(QStringLiteral("1:b")));
  }
}

}  // namespace
