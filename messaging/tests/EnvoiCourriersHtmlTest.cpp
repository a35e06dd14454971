// Mail batches: the summary of a result, and whole batches against the
// loopback aiosmtpd server (suite EnvoiCourriersHtmlServeur, with the mail tests).

#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QTimer>

#include "messaging/lots/EnvoiCourriersHtml.h"
#include "messaging/tests/CourrierEssai.h"
#include "messaging/tests/ServeurSmtpEssai.h"
#include "platform/tls/SessionTLS.h"

namespace {

struct TCasResume {
  int Envoyes;
  QStringList Rejetes;  // one refused mail per entry: its recipients joined by ","
  const char* Message;
};

// Each row of the table below runs as a test of its own.
class EnvoiCourriersHtmlResume : public testing::TestWithParam<TCasResume> {};

TEST_P(EnvoiCourriersHtmlResume, LeMessageCompteEtNommeLesDestinataires) {
  const TCasResume& cas = GetParam();
  TResultatEnvoiCourriersHtml* resultat = Creer<TResultatEnvoiCourriersHtml>();
  // The object is filled through resultat and read through garde, the interface pointer to the
  // same object.
  const IPtr<IResultat> garde(resultat->CommeResultat());
  for (int i = 0; i < cas.Envoyes; ++i) resultat->AjouterEnvoye();
  // One entry is one refused mail, even with several recipients: "c@x,a@x" adds two names but one
  // to the count, which is what NombreResultats returns.
  for (const QString& d : cas.Rejetes) resultat->AjouterRejete(QStringLiteral("refus"), d.split(QLatin1Char(',')));
  EXPECT_EQ(garde->GetMessage(), QString::fromUtf8(cas.Message));
  EXPECT_EQ(garde->EstErreur(), !cas.Rejetes.isEmpty());
  EXPECT_EQ(garde->NombreResultats(), cas.Rejetes.size());
}

// The total is sent plus refused, so 3 sent and 2 refused speak of 5. Recipients are sorted and
// named once: two refusals for a@x still give the singular sentence. Nothing sent and nothing
// refused is not an error at this level.
INSTANTIATE_TEST_SUITE_P(
    Table, EnvoiCourriersHtmlResume,
    testing::Values(
        TCasResume{0, {}, "Aucun courrier électronique n'a été envoyé"},
        TCasResume{1, {}, "Le courrier électronique a été envoyé avec succès."},
        TCasResume{4, {}, "Les 4 courriers électroniques ont été envoyés avec succès."},
        TCasResume{0, {"a@x"}, "Le courrier électronique n'a pas pu être envoyé.\r\nLe destinataire concerné est a@x."},
        TCasResume{0, {"c@x,a@x", "b@x"},
                   "Aucun courrier électronique sur 2 n'a pu être envoyé.\r\nLes destinataires concernés sont :"
                   "\r\n\ta@x\r\n\tb@x\r\n\tc@x"},
        TCasResume{1, {"a@x"},
                   "Un courrier électronique sur 2 a été envoyé avec succès.\r\nUn courrier électronique sur 2 n'a "
                   "pas pu être envoyé.\r\nLe destinataire concerné est a@x."},
        TCasResume{3, {"a@x", "a@x"},
                   "3 courriers électroniques sur 5 ont été envoyés avec succès.\r\n2 courriers électroniques sur 5 "
                   "n'ont pas pu être envoyés.\r\nLe destinataire concerné est a@x."}));

TEST(EnvoiCourriersHtml, UnLotVideNeSeConnectePas) {
  TEnvoiCourriersHtml lot(QStringLiteral("KORVANE"), QStringLiteral("KORVANE 2012"));
  IPtr<IResultat> resultat;
  TypeParametresSmtp p = test_courrier::ParametresEssai();
  // The port and the null wait object are not meant to be used: an empty batch must answer with
  // its own message before any connection. Unlike an empty result, it counts as an error.
  p.PortIpServeur = 1;
  lot.EnvoyerTout(p, nullptr, resultat, nullptr);
  ASSERT_TRUE(resultat);
  EXPECT_TRUE(resultat->EstErreur());
  EXPECT_EQ(resultat->GetMessage(), QStringLiteral("Il n'y a aucun courrier électronique à envoyer."));
}

// Gives each test its own server, so recorded mails are numbered from 1 in every test, and offers
// settings that log in to it.
class EnvoiCourriersHtmlServeur : public test_smtp::TEssaiServeurSmtp {
 protected:
  TypeParametresSmtp Parametres() const {
    TypeParametresSmtp p = test_courrier::ParametresEssai();
    p.PortIpServeur = FServeur.Port();
    p.AvecAuthentification = true;
    p.Identifiant = test_smtp::CompteEssai;
    p.MotDePasse = test_smtp::MotDePasseEssai;
    p.TimeOut = 30000;
    return p;
  }
  static void Ajouter(TEnvoiCourriersHtml& lot, const QStringList& destinataires) {
    // The batch creates the mail and returns a pointer to it, which is filled in place.
    TCourrierHtml* c = lot.AjouterCourrierHtml();
    for (const QString& d : destinataires) c->AjouterDestinataire(d, TCourrierHtml::TypeDestinataire::Direct);
    c->Titre = QStringLiteral("Essai");
    c->SetContenuHtml(TCourrierHtml::DebutHTML(QStringLiteral("Essai")) + QStringLiteral("Bonjour\r\n") +
                      TCourrierHtml::FinHTML());
  }
  static QString Entete(const QByteArray& courrier, const char* nom) {
    // In multi-line mode ^ and $ match at each line, and the carriage return is matched outside
    // the group so that it does not end up in the value. A header that is missing gives an empty
    // string.
    const QRegularExpression motif(QStringLiteral("(?m)^") + QString::fromLatin1(nom) + QStringLiteral(": (.*)\r$"));
    return motif.match(QString::fromLatin1(courrier)).captured(1);
  }

  // This member is built with the fixture, before SetUp runs, so Certificats() must already be
  // usable at that point.
  test_smtp::TServeurSmtpEssai FServeur{*Certificats(), false};
};

TEST_F(EnvoiCourriersHtmlServeur, UnRefusSurTroisEstCompteEtNomme) {
  TEnvoiCourriersHtml lot(QStringLiteral("KORVANE"), QStringLiteral("KORVANE 2012"));
  Ajouter(lot, {QStringLiteral("a@x.fr")});
  // The server turns down this recipient; the mails before and after it must still go out.
  Ajouter(lot, {QStringLiteral("refuse@y.fr")});
  Ajouter(lot, {QStringLiteral("c@x.fr")});
  IPtr<IResultat> resultat;
  lot.EnvoyerTout(Parametres(), CreerAttenteRetourAsynchrone(), resultat, nullptr);
  ASSERT_TRUE(resultat);
  EXPECT_EQ(resultat->GetMessage(),
            QStringLiteral("2 courriers électroniques sur 3 ont été envoyés avec succès.\r\nUn courrier électronique "
                           "sur 3 n'a pas pu être envoyé.\r\nLe destinataire concerné est refuse@y.fr."));
  EXPECT_TRUE(resultat->EstErreur());
  ASSERT_EQ(resultat->NombreResultats(), 1);
  EXPECT_TRUE(resultat->GetResultats()[0]->GetMessage().contains(QStringLiteral("refuse@y.fr")))
      << resultat->GetResultats()[0]->GetMessage().toStdString();
  // The batch is emptied by sending, refused mail included, so nothing is sent twice when it is
  // used again.
  EXPECT_EQ(lot.NombreCourriersHtml(), 0);
  // One Date for all; identifiers numbered after the same time part.
  const QByteArray premier = FServeur.Courrier(1), second = FServeur.Courrier(2);
  ASSERT_FALSE(second.isEmpty());
  EXPECT_FALSE(Entete(premier, "Date").isEmpty());
  EXPECT_EQ(Entete(premier, "Date"), Entete(second, "Date"));
  const QString id1 = Entete(premier, "Message-ID"), id3 = Entete(second, "Message-ID");
  // An identifier is 14 digits of time part followed by the mail's position in the batch. The
  // refused mail uses up position 1, which is why the two accepted ones carry 0 and 2. The pattern
  // allows one digit for the position, enough for this batch.
  const QRegularExpression motif(QStringLiteral("^<(\\d{14})([0-9])\\.KORVANE@[^>]+>$"));
  const QRegularExpressionMatch m1 = motif.match(id1), m3 = motif.match(id3);
  ASSERT_TRUE(m1.hasMatch()) << id1.toStdString();
  ASSERT_TRUE(m3.hasMatch()) << id3.toStdString();
  EXPECT_EQ(m1.captured(1), m3.captured(1));
  EXPECT_EQ(m1.captured(2), QStringLiteral("0"));
  EXPECT_EQ(m3.captured(2), QStringLiteral("2"));
  // Sent again, the batch takes a new time part.
  const QString partie = lot.PartieVariable();
  // The new time part is already there once the first sending is over, so identifiers of a second
  // sending cannot repeat the first ones.
  EXPECT_NE(partie, m1.captured(1));
  Ajouter(lot, {QStringLiteral("a@x.fr")});
  lot.EnvoyerTout(Parametres(), CreerAttenteRetourAsynchrone(), resultat, nullptr);
  EXPECT_FALSE(resultat->EstErreur());
  EXPECT_NE(Entete(FServeur.Courrier(3), "Message-ID"), id1);
}

TEST_F(EnvoiCourriersHtmlServeur, DeuxRefusTroisDestinatairesTries) {
  TEnvoiCourriersHtml lot(QStringLiteral("KORVANE"), QStringLiteral("KORVANE 2012"));
  Ajouter(lot, {QStringLiteral("refuse-z@y.fr"), QStringLiteral("b@x.fr")});
  Ajouter(lot, {QStringLiteral("refuse-a@y.fr"), QStringLiteral("refuse-z@y.fr")});
  IPtr<IResultat> resultat;
  lot.EnvoyerTout(Parametres(), CreerAttenteRetourAsynchrone(), resultat, nullptr);
  EXPECT_EQ(resultat->GetMessage(),
            QStringLiteral("Aucun courrier électronique sur 2 n'a pu être envoyé.\r\nLes destinataires concernés sont "
                           ":\r\n\tb@x.fr\r\n\trefuse-a@y.fr\r\n\trefuse-z@y.fr"));
}

TEST_F(EnvoiCourriersHtmlServeur, UnMauvaisMotDePasseNeCompteRien) {
  TEnvoiCourriersHtml lot(QStringLiteral("KORVANE"), QStringLiteral("KORVANE 2012"));
  Ajouter(lot, {QStringLiteral("a@x.fr")});
  TypeParametresSmtp p = Parametres();
  p.MotDePasse = QStringLiteral("faux");
  IPtr<IResultat> resultat;
  lot.EnvoyerTout(p, CreerAttenteRetourAsynchrone(), resultat, nullptr);
  ASSERT_TRUE(resultat);
  EXPECT_TRUE(resultat->EstErreur());
  // 535 is the SMTP reply for failed authentication. Only the start is compared, as the rest is
  // the server's wording.
  EXPECT_TRUE(resultat->GetMessage().startsWith(QStringLiteral("Echec de l'échange SMTP. Message du serveur : 535")))
      << resultat->GetMessage().toStdString();
  ASSERT_EQ(resultat->NombreResultats(), 1);
  EXPECT_EQ(resultat->GetResultats()[0]->GetMessage(), QStringLiteral("Aucun courrier électronique n'a été envoyé"));
  EXPECT_TRUE(FServeur.Courrier(1).isEmpty());
}

TEST_F(EnvoiCourriersHtmlServeur, UneCopieImpossibleEstUnDetailSansCompter) {
  TEnvoiCourriersHtml lot(QStringLiteral("KORVANE"), QStringLiteral("KORVANE 2012"));
  Ajouter(lot, {QStringLiteral("a@x.fr")});
  Ajouter(lot, {QStringLiteral("b@x.fr")});
  TypeParametresSmtp p = Parametres();
  p.ConserverUneCopie = true;
  // The server refuses the address of the copies while both real recipients are accepted.
  p.AdresseDesCopies = QStringLiteral("refuse-copies@ecole.fr");
  IPtr<IResultat> resultat;
  lot.EnvoyerTout(p, CreerAttenteRetourAsynchrone(), resultat, nullptr);
  EXPECT_FALSE(resultat->EstErreur());
  EXPECT_EQ(resultat->GetMessage(), QStringLiteral("Les 2 courriers électroniques ont été envoyés avec succès."));
  // Each failed copy leaves a detail, two in all, but the result is no error and the message
  // counts just the two mails.
  EXPECT_EQ(resultat->NombreResultats(), 2);
}

TEST_F(EnvoiCourriersHtmlServeur, UnEnvoiRelanceDepuisLaBoucleEstRefuse) {
  TEnvoiCourriersHtml lot(QStringLiteral("KORVANE"), QStringLiteral("KORVANE 2012"));
  Ajouter(lot, {QStringLiteral("a@x.fr")});
  const TypeParametresSmtp p = Parametres();
  QString refus;
  // The timer can fire only when the event loop runs, which happens inside the outer EnvoyerTout
  // while it waits. The inner call therefore reaches a batch that is still sending.
  QTimer::singleShot(0, [&] {
    IPtr<IResultat> autre;
    try {
      lot.EnvoyerTout(p, CreerAttenteRetourAsynchrone(), autre, nullptr);
    } catch (const Exception& e) {
      refus = QString::fromUtf8(e.what());
    }
  });
  IPtr<IResultat> resultat;
  lot.EnvoyerTout(p, CreerAttenteRetourAsynchrone(), resultat, nullptr);
  EXPECT_EQ(refus, QStringLiteral("Erreur interne (réentrance)"));
  // The refused inner call must leave the running one undisturbed, which still sends its mail and
  // reports success.
  EXPECT_FALSE(resultat->EstErreur());
  EXPECT_EQ(resultat->GetMessage(), QStringLiteral("Le courrier électronique a été envoyé avec succès."));
}

TEST_F(EnvoiCourriersHtmlServeur, UnEMailIsoleEchappeSonTexte) {
  EXPECT_TRUE(TEnvoiCourriersHtml::EnvoyerUnEMailIsole(QStringLiteral("KORVANE"), QStringLiteral("KORVANE 2012"),
                                                       nullptr, CreerAttenteRetourAsynchrone(), Parametres(),
                                                       QStringLiteral("a < b\r\n\"c\""), QStringLiteral("Objet"),
                                                       QStringLiteral("a@x.fr")));
  const QByteArray courrier = FServeur.Courrier(1);
  // The plain text becomes HTML: the bracket is escaped and the line break turns into <br>, while
  // quotes stay as typed.
  EXPECT_TRUE(courrier.contains("a &lt; b<br>")) << courrier.constData();
  EXPECT_TRUE(courrier.contains("\"c\""));
  // There is no result object here, so a refused recipient shows as false.
  EXPECT_FALSE(TEnvoiCourriersHtml::EnvoyerUnEMailIsole(QStringLiteral("KORVANE"), QStringLiteral("KORVANE 2012"),
                                                        nullptr, CreerAttenteRetourAsynchrone(), Parametres(),
                                                        QStringLiteral("x"), QStringLiteral("Objet"),
                                                        QStringLiteral("refuse@x.fr")));
}

}  // namespace
