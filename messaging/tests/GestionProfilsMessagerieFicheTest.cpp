// The messaging-profiles form offscreen, over the real service, manager and
// settings file: nothing sent before validation, names refused in the form,
// the frame's values kept across rows, and the summary of failures.

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "controls/boutons/BRbsSkinButton.h"
#include "controls/enveloppes/EditsSkin.h"
#include "foundation/tests/OutilsEssais.h"
#include "lists/skinliste/SkinListe.h"
#include "messaging/ecrans/FicheParametresInternet.h"
#include "messaging/gestionprofils/FicheGestionProfilsMessagerie.h"
#include "messaging/tests/MessagesEssai.h"
#include "platform/reglages/PersistanceParametresApplicatif.h"
#include "serialisation/invocation/GestionProxies.h"
#include "userbase/tests/ServicesBaseUtilisateursEssai.h"

namespace {

// No identifier is set here; the tests read it from the list once the manager holds the profile.
// The password is a string found nowhere else, so it can be searched for in the settings file and
// in the messages. Port 465 also differs from the 25 of a new profile.
TypeProfilMessagerie ProfilFiche(const QString& nom, const QString& serveur) {
  TypeProfilMessagerie p;
  p.Nom = nom;
  p.Parametres = TypeParametresSmtp::Vide();
  p.Parametres.NomServeur = serveur;
  p.Parametres.PortIpServeur = 465;
  p.Parametres.AvecAuthentification = true;
  p.Parametres.Identifiant = QStringLiteral("compte");
  p.Parametres.MotDePasse = QStringLiteral("Secret-fiche-77");
  p.Parametres.TLSImplicite = true;
  p.Parametres.TimeOut = 20000;
  return p;
}

// The real service, with each call written down; a deletion of an
// identifier listed in Refuses fails as a refused peer call would.
class TServiceObserve : public TImplemente<TObjetInterfacable, IServiceProfilsMessagerie> {
 public:
  // The pointer is kept without ownership, so the real service must outlive this object; the
  // fixture holds it in Reel.
  explicit TServiceObserve(IServiceProfilsMessagerie* reel) : TImplemente(true), FReel(reel) {}
  TArrayProfilMessagerie RecupererListe() override { return FReel->RecupererListe(); }
  void AjouterProfil(const TypeProfilMessagerie& p) override {
    // Written down before the call is passed on, so a call that then fails is in the list too.
    Appels << QStringLiteral("Ajouter ") + p.Nom;
    FReel->AjouterProfil(p);
  }
  void ModifierProfil(const QString& id, const TypeProfilMessagerie& p) override {
    Appels << QStringLiteral("Modifier ") + p.Nom;
    FReel->ModifierProfil(id, p);
  }
  void SupprimerProfil(const QString& id) override {
    Appels << QStringLiteral("Supprimer ") + id;
    // Thrown before the real service is reached, so a refused profile stays in the settings file.
    if (Refuses.contains(id)) throw Exception(QStringLiteral("Suppression refusée"));
    FReel->SupprimerProfil(id);
  }
  // The writing calls in the order received, each with the profile's name, or its identifier for a
  // deletion. Reading the list is not recorded.
  QStringList Appels;
  QStringList Refuses;

 private:
  IServiceProfilsMessagerie* FReel;
};

// The chain under test goes from the settings file to the manager, then the service, then the
// observer. The form is filled with the observer's list and its changes are sent back through the
// observer, so a test can look at both the calls made and the file.
class FicheGestionProfils : public testing::Test {
 protected:
  void SetUp() override {
    Parametres = IPtr<IPersistanceParametresApplicatif>(
        Creer<TPersistanceParametresApplicatif>(Dossier.filePath(QStringLiteral("essai.xcfg"))));
    Gestion = IPtr<IGestionProfilsMessagerie>(Creer<TGestionProfilsMessagerie>(Parametres.get()));
    // Added in reverse alphabetical order, so that the sorted rows of the form cannot be mistaken
    // for the order of insertion.
    Gestion->AjouterProfil(ProfilFiche(QStringLiteral("Lycée"), QStringLiteral("smtp.lycee.fr")));
    Gestion->AjouterProfil(ProfilFiche(QStringLiteral("Académie"), QStringLiteral("smtp.academie.fr")));
    CreerService<TServiceProfilsMessagerie>(&Liste, Gestion.get(), TDroitsProfilsMessagerie{});
    // The service is fetched from the list by its interface identifier, not built directly, as a
    // client of the list would get it.
    Reel = QueryInterfacePtr<IServiceProfilsMessagerie>(Liste.GetService(IServiceProfilsMessagerie::IID));
    ASSERT_TRUE(Reel);
    Service = IPtr<TServiceObserve>(Creer<TServiceObserve>(Reel.get()));
    Fiche.Remplir(Service->RecupererListe());
  }
  // The hook is global and would otherwise act on the forms of later tests, also when a test stops
  // at a failed assertion.
  void TearDown() override { CrochetGestionProfilsMessagerie() = nullptr; }
  QString Fichier() const { return Dossier.filePath(QStringLiteral("essai.xcfg")); }
  // The rank is that of the sorted display, so it changes when a profile is created, renamed or
  // deleted.
  QString Nom(int rang) const { return Fiche.Saisie().Affichage().Ligne(rang).Profil.Nom; }
  TypeStatutModificationProfil Statut(int rang) const { return Fiche.Saisie().Affichage().Ligne(rang).Statut; }
  // The profiles the file gives to a new manager, by name.
  QMap<QString, TypeProfilMessagerie> Relus() const {
    // A new settings object and a new manager on the same path: what they return was written to
    // the disk, not kept in the fixture's objects.
    IPtr<IPersistanceParametresApplicatif> p(Creer<TPersistanceParametresApplicatif>(Fichier()));
    IPtr<IGestionProfilsMessagerie> g(Creer<TGestionProfilsMessagerie>(p.get()));
    QMap<QString, TypeProfilMessagerie> profils;
    for (const TypeProfilMessagerie& profil : g->RecupererListe()) profils.insert(profil.Nom, profil);
    return profils;
  }

  // The order of the members counts, as they are destroyed in reverse: the form goes first, the
  // observer before the service it points to, and the folder after the objects that use its file.
  test_messages::TMessagesVus Messages;
  QTemporaryDir Dossier;
  IPtr<IPersistanceParametresApplicatif> Parametres;
  IPtr<IGestionProfilsMessagerie> Gestion;
  TListeProxiesServicesApplicatifServeur Liste;
  IPtr<IServiceProfilsMessagerie> Reel;
  IPtr<TServiceObserve> Service;
  TFicheGestionProfilsMessagerie Fiche;
};

TEST_F(FicheGestionProfils, RangsParNomEtCadreCacheSansSelection) {
  ASSERT_EQ(Fiche.Saisie().Affichage().Nombre(), 2);
  EXPECT_EQ(Nom(0), QStringLiteral("Académie"));
  EXPECT_EQ(Nom(1), QStringLiteral("Lycée"));
  EXPECT_TRUE(Fiche.Frame->isHidden());
  EXPECT_FALSE(Fiche.LabelSelection->isHidden());
  // Two profiles make four rows, so a row of the list is not the rank of a profile: rank 1 is row
  // 2 below.
  EXPECT_EQ(Fiche.ListeProfils->Modele().RowCount(), 4);
  ASSERT_TRUE(Fiche.SelectionnerRang(1));
  EXPECT_FALSE(Fiche.Frame->isHidden());
  EXPECT_EQ(Fiche.Frame->EditSmtp->text(), QStringLiteral("smtp.lycee.fr"));
  EXPECT_EQ(Fiche.ListeProfils->Liste()->GetLigneSelectionnee(1), 2);
  // A click on the first row, through the list's own events: the frame's change stays with the second.
  Fiche.Frame->EditSmtp->setText(QStringLiteral("smtp.change.fr"));
  // The first row under the fixed ones is rank 0. The values of the frame must go to the row being
  // left before the frame takes those of the new row, otherwise the change would be lost or land
  // on the wrong profile.
  Fiche.ListeProfils->Liste()->SelectionnerLigne({0, Fiche.ListeProfils->Modele().FixedRows()});
  EXPECT_EQ(Fiche.Saisie().Selection(), 0);
  EXPECT_EQ(Fiche.Frame->EditSmtp->text(), QStringLiteral("smtp.academie.fr"));
  EXPECT_EQ(Nom(1), QStringLiteral("Lycée"));
  EXPECT_EQ(Fiche.Saisie().Affichage().Ligne(1).Profil.Parametres.NomServeur, QStringLiteral("smtp.change.fr"));
  EXPECT_EQ(Statut(1), TypeStatutModificationProfil::SMP_Modifie);
}

TEST_F(FicheGestionProfils, UnProfilCreePuisSupprimeNEnvoieRien) {
  // The bytes of the file are kept to show at the end that nothing was written, not even an equal
  // value in another form.
  const QByteArray avant = LireFichierEssai(Fichier());
  // Rank -1 creates a row, and the new row becomes the selected one.
  Fiche.AppliquerNom(-1, QStringLiteral("Provisoire"));
  ASSERT_EQ(Fiche.Saisie().Affichage().Nombre(), 3);
  ASSERT_NE(Fiche.Saisie().LigneSelectionnee(), nullptr);
  EXPECT_EQ(Fiche.Saisie().LigneSelectionnee()->Profil.Nom, QStringLiteral("Provisoire"));
  EXPECT_EQ(Fiche.Saisie().LigneSelectionnee()->Statut, TypeStatutModificationProfil::SMP_Cree);
  // The new profile starts from the default settings.
  EXPECT_EQ(Fiche.Saisie().LigneSelectionnee()->Profil.Parametres, TypeParametresSmtp());
  EXPECT_EQ(Fiche.Frame->EditPortSmtp->text(), QStringLiteral("25"));
  Fiche.SupprimerSelection();
  // The service never knew this profile, so its deletion removes the row and leaves no identifier
  // to send.
  EXPECT_TRUE(Fiche.Saisie().IdentifiantsSupprimes().isEmpty());
  EXPECT_TRUE(Fiche.Frame->isHidden());
  EnvoyerChangementsProfils(Fiche.Saisie(), *Service);
  EXPECT_TRUE(Service->Appels.isEmpty());
  EXPECT_TRUE(Messages.Vus.isEmpty());
  EXPECT_EQ(LireFichierEssai(Fichier()), avant);
}

TEST_F(FicheGestionProfils, UnNomDejaPrisEstRefuseDansLaFiche) {
  const QString message = QStringLiteral("Un profil de messagerie existe déjà avec ce nom");
  struct Cas {
    int Rang;  // -1: the creation row
    QString Nom;
  };
  // Taken names in the same case and in another, on a rename and on a creation. "ACADÉMIE" against
  // "Académie" shows that accented letters are folded as well.
  for (const Cas& c : {Cas{1, QStringLiteral("Académie")}, Cas{1, QStringLiteral("ACADÉMIE")},
                       Cas{-1, QStringLiteral("lycée")}, Cas{0, QStringLiteral("Lycée")}}) {
    SCOPED_TRACE(c.Nom.toStdString());
    Messages.Vus.clear();
    Fiche.AppliquerNom(c.Rang, c.Nom);
    ASSERT_EQ(Messages.Vus.size(), 1);
    EXPECT_EQ(Messages.Vus[0].Texte, message);
    // A refused creation adds no row, and a refused rename leaves both name and status as they
    // were.
    ASSERT_EQ(Fiche.Saisie().Affichage().Nombre(), 2);
    EXPECT_EQ(Nom(0), QStringLiteral("Académie"));
    EXPECT_EQ(Nom(1), QStringLiteral("Lycée"));
    EXPECT_EQ(Statut(0), TypeStatutModificationProfil::SMP_NonModifie);
    EXPECT_EQ(Statut(1), TypeStatutModificationProfil::SMP_NonModifie);
  }
  // An empty name does nothing; a free one renames and moves the row, the selection with it.
  ASSERT_TRUE(Fiche.SelectionnerRang(0));
  Fiche.AppliquerNom(0, QString());
  EXPECT_EQ(Nom(0), QStringLiteral("Académie"));
  // "Rectorat" sorts after "Lycée", so the renamed row goes from rank 0 to rank 1. The selection
  // must follow the profile and not the rank, or the frame's values would later be stored in the
  // other row.
  Fiche.AppliquerNom(0, QStringLiteral("Rectorat"));
  EXPECT_EQ(Nom(0), QStringLiteral("Lycée"));
  EXPECT_EQ(Nom(1), QStringLiteral("Rectorat"));
  EXPECT_EQ(Statut(1), TypeStatutModificationProfil::SMP_Modifie);
  EXPECT_EQ(Fiche.Saisie().Selection(), 1);
  EXPECT_EQ(Fiche.Frame->EditSmtp->text(), QStringLiteral("smtp.academie.fr"));
  // The one message is that of the last refused case above: neither the empty name nor the free
  // one added any.
  EXPECT_EQ(Messages.Vus.size(), 1);
}

TEST_F(FicheGestionProfils, LesValeursDuCadreRestentALaLigneQuandOnChange) {
  ASSERT_TRUE(Fiche.SelectionnerRang(0));
  // Moving without a change marks nothing.
  ASSERT_TRUE(Fiche.SelectionnerRang(1));
  // Leaving a row reads the frame back, so the status depends on a comparison with the stored
  // values, not on the visit alone.
  EXPECT_EQ(Statut(0), TypeStatutModificationProfil::SMP_NonModifie);
  ASSERT_TRUE(Fiche.SelectionnerRang(0));
  Fiche.Frame->EditSmtp->setText(QStringLiteral("smtp.nouveau.fr"));
  Fiche.Frame->EditMotDePasseSMTP->setText(QStringLiteral("Autre-secret"));
  ASSERT_TRUE(Fiche.SelectionnerRang(1));
  EXPECT_EQ(Fiche.Frame->EditSmtp->text(), QStringLiteral("smtp.lycee.fr"));
  const TypeAffProfilMessagerie& gardee = Fiche.Saisie().Affichage().Ligne(0);
  // The two edited fields reach the row and the port keeps its 465.
  EXPECT_EQ(gardee.Statut, TypeStatutModificationProfil::SMP_Modifie);
  EXPECT_EQ(gardee.Profil.Parametres.NomServeur, QStringLiteral("smtp.nouveau.fr"));
  EXPECT_EQ(gardee.Profil.Parametres.MotDePasse, QStringLiteral("Autre-secret"));
  EXPECT_EQ(gardee.Profil.Parametres.PortIpServeur, 465);
  ASSERT_TRUE(Fiche.SelectionnerRang(0));
  EXPECT_EQ(Fiche.Frame->EditSmtp->text(), QStringLiteral("smtp.nouveau.fr"));

  // A port the frame refuses keeps the row selected and its values, with the frame's message.
  Fiche.Frame->EditPortSmtp->setText(QStringLiteral("99999"));
  // A refused frame blocks the change of row: the call returns false, the selection stays and the
  // row keeps its last good port, 465. The text "99999" remains in the frame for the user to
  // correct.
  EXPECT_FALSE(Fiche.SelectionnerRang(1));
  EXPECT_EQ(Fiche.Saisie().Selection(), 0);
  EXPECT_EQ(Fiche.Saisie().Affichage().Ligne(0).Profil.Parametres.PortIpServeur, 465);
  ASSERT_EQ(Messages.Vus.size(), 1);
  EXPECT_TRUE(Messages.Vus[0].Texte.contains(QStringLiteral("99999")));
  // Validation goes through the same check of the frame, so the form cannot be accepted while the
  // port is wrong.
  Fiche.Valider();
  EXPECT_FALSE(Fiche.Valide());
}

TEST_F(FicheGestionProfils, UneSuppressionEnEchecArreteLesSuppressionsPasLeReste) {
  // The identifiers are taken now, while the two rows are at known ranks; the deletions below
  // shift them.
  const QString idAcademie = Fiche.Saisie().Affichage().Ligne(0).Profil.Identifiant;
  const QString idLycee = Fiche.Saisie().Affichage().Ligne(1).Profil.Identifiant;
  Gestion->AjouterProfil(ProfilFiche(QStringLiteral("Mairie"), QStringLiteral("smtp.mairie.fr")));
  // Filled again because the profile was added behind the form. The rows are now Académie, Lycée,
  // Mairie.
  Fiche.Remplir(Service->RecupererListe());
  Service->Refuses = {idAcademie};
  // Académie, then Lycée deleted; Mairie renamed; two created, one of them
  // under a name another administrator takes meanwhile.
  ASSERT_TRUE(Fiche.SelectionnerRang(0));
  Fiche.SupprimerSelection();
  // With Académie gone, Lycée is at rank 0; once Lycée is deleted too, Mairie takes that rank and
  // is the one renamed below.
  ASSERT_TRUE(Fiche.SelectionnerRang(0));
  ASSERT_EQ(Nom(0), QStringLiteral("Lycée"));
  Fiche.SupprimerSelection();
  Fiche.AppliquerNom(0, QStringLiteral("Mairie annexe"));
  Fiche.AppliquerNom(-1, QStringLiteral("Collège"));
  Fiche.AppliquerNom(-1, QStringLiteral("Rectorat"));
  EXPECT_EQ(Fiche.Saisie().IdentifiantsSupprimes(), (QStringList{idAcademie, idLycee}));
  // Goes straight to the manager, so neither the form nor the list of calls knows of it, and the
  // name is free in the form but taken in the file.
  Gestion->AjouterProfil(ProfilFiche(QStringLiteral("Collège"), QStringLiteral("smtp.autre.fr")));

  EnvoyerChangementsProfils(Fiche.Saisie(), *Service);
  // Deletions go first and stop at the first failure, so Lycée's is not tried. The changes and the
  // creations still follow, and the failure on Collège does not hold back Rectorat.
  EXPECT_EQ(Service->Appels, (QStringList{QStringLiteral("Supprimer ") + idAcademie, QStringLiteral("Modifier Mairie annexe"),
                                          QStringLiteral("Ajouter Collège"), QStringLiteral("Ajouter Rectorat")}));
  ASSERT_EQ(Messages.Vus.size(), 1);
  // Two failures for four calls: the deletion that was not tried is not counted. The refused
  // creation is followed by its profile's name.
  EXPECT_EQ(Messages.Vus[0].Texte, QStringLiteral("2 échec(s)\r\nSuppression refusée\r\n"
                                                  "Un profil de messagerie existe déjà avec ce nom (Collège)"));
  // What went through is in the file; the password never in clear.
  const QMap<QString, TypeProfilMessagerie> relus = Relus();
  // A QMap gives its keys sorted. Five names: the two profiles not deleted, the renamed one, the
  // other administrator's Collège and the new Rectorat.
  EXPECT_EQ(relus.keys(), (QStringList{QStringLiteral("Académie"), QStringLiteral("Collège"), QStringLiteral("Lycée"),
                                       QStringLiteral("Mairie annexe"), QStringLiteral("Rectorat")}));
  // The manager gives the password back in clear while the file does not contain it, so it is
  // transformed on the way to the disk.
  EXPECT_EQ(relus.value(QStringLiteral("Mairie annexe")).Parametres.MotDePasse, QStringLiteral("Secret-fiche-77"));
  EXPECT_FALSE(LireFichierEssai(Fichier()).contains("Secret-fiche-77"));
  EXPECT_FALSE(Messages.Vus[0].Texte.contains(QStringLiteral("Secret")));
}

TEST_F(FicheGestionProfils, AnnulerNEnvoieRienEtValiderEnvoieLeCadre) {
  const QByteArray avant = LireFichierEssai(Fichier());
  CrochetGestionProfilsMessagerie() = [](TFicheGestionProfilsMessagerie* fiche) {
    fiche->AppliquerNom(-1, QStringLiteral("Collège"));
    // After the creation the ranks are Académie, Collège, Lycée. Rank 0 is thus a profile the
    // service knows, whose deletion would be sent if cancelling did not drop it.
    fiche->SelectionnerRang(0);
    fiche->SupprimerSelection();
    fiche->BtnAnnuler->OnClick(fiche->BtnAnnuler);
  };
  EXPECT_FALSE(GererProfilsMessagerie(*Service));
  EXPECT_TRUE(Service->Appels.isEmpty());
  EXPECT_EQ(LireFichierEssai(Fichier()), avant);

  // Validation keeps the frame's values of the row still selected.
  CrochetGestionProfilsMessagerie() = [](TFicheGestionProfilsMessagerie* fiche) {
    // No other row is selected after the edit, so only the validation itself can move the frame's
    // value into the row.
    fiche->SelectionnerRang(1);
    fiche->Frame->EditSmtp->setText(QStringLiteral("smtp2.lycee.fr"));
    fiche->BtnValider->OnClick(fiche->BtnValider);
  };
  EXPECT_TRUE(GererProfilsMessagerie(*Service));
  // One call: Académie was not changed and is not sent, and nothing of the cancelled form comes
  // back.
  EXPECT_EQ(Service->Appels, (QStringList{QStringLiteral("Modifier Lycée")}));
  EXPECT_EQ(Relus().value(QStringLiteral("Lycée")).Parametres.NomServeur, QStringLiteral("smtp2.lycee.fr"));
  EXPECT_TRUE(Messages.Vus.isEmpty());
}

TEST_F(FicheGestionProfils, SansServiceDeLInterlocuteurHuitRienNeSOuvre) {
  bool ouverte = false;
  CrochetGestionProfilsMessagerie() = [&](TFicheGestionProfilsMessagerie* fiche) {
    ouverte = true;
    // Closes the form if it opened after all, so the test would end on the failed flag below.
    fiche->Annuler();
  };
  EXPECT_FALSE(AfficherGestionProfilsMessagerie());
  EXPECT_FALSE(ouverte);
}

}  // namespace
