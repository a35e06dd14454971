// Port entry: the check of a number or a service name, its messages, and
// the edit in place as a number or as a name.

#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include "lists/saisies/SaisiePort.h"
#include "lists/tests/OutilsListes.h"

namespace {

using test_listes::EditeurCourant;
using test_listes::TMessagesEnregistres;
using test_listes::TScenarioSaisie;

// Only result 2, a number out of range, makes VerifierPortAvecMessage answer false. A reserved
// port (3) and an unknown service (1) show their message and are still accepted, and 0 shows none.
TEST(VerifierPort, NumbersNamesAndTheirMessages) {
  struct Cas {
    QString texte;
    int protocole;
    int resultat;
    // A refused number still comes back as typed, such as 70000 or -5, and digits too long for 64
    // bits come back as the largest int64_t. An unknown name gives 0.
    int64_t port;
    QString message;  // empty: none
    bool accepte;
  };
  const QString reserve = QStringLiteral(
      " est un numéro de port TCP réservé. Il est possible que cela pose des problèmes de compatibilité avec "
      "d'autres applications.");
  // The rows sit on both sides of the limits: 49151 is reserved and 49152 is free, 65535 is the
  // last valid port. 4294967318 is 2^32 + 22, so a value cut to 32 bits would pass for port 22.
  const Cas cas[] = {
      {"49152", ProtocolePort::Tcp, 0, 49152, "", true},
      {"65535", ProtocolePort::Udp, 0, 65535, "", true},
      {"1", ProtocolePort::Tcp, 3, 1, "1" + reserve, true},
      {"49151", ProtocolePort::Tcp, 3, 49151, "49151" + reserve, true},
      {"0", ProtocolePort::Tcp, 2, 0, "0 n'est pas un numéro de port valide.", false},
      {"70000", ProtocolePort::Tcp, 2, 70000, "70000 n'est pas un numéro de port valide.", false},
      {"-5", ProtocolePort::Tcp, 2, -5, "-5 n'est pas un numéro de port valide.", false},
      // Digits beyond 32 bits are a number too, not a service's name.
      {"4294967318", ProtocolePort::Tcp, 2, 4294967318, "4294967318 n'est pas un numéro de port valide.", false},
      {"123456789012345678901234", ProtocolePort::Tcp, 2, std::numeric_limits<int64_t>::max(),
       "123456789012345678901234 n'est pas un numéro de port valide.", false},
      {"ssh", ProtocolePort::Tcp, 3, 22, "22" + reserve, true},
      {"ssh", 5, 3, 22, "22" + reserve, true},
      {"service-inconnu-kv", ProtocolePort::Tcp, 1, 0,
       "Impossible de trouver le service service-inconnu-kv. Vérifier l'orthographe ou définir le service.", true},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.texte.toStdString());
    // Starts at a value that no row but a wrong one would leave, so the 0 expected for an unknown
    // name must have been written by the call.
    int64_t port = -1;
    EXPECT_EQ(VerifierPort(c.texte, c.protocole, port), c.resultat);
    EXPECT_EQ(port, c.port);
    for (const bool avecBoite : {true, false}) {
      // A new recorder for each call keeps the count below to the messages of that call alone.
      TMessagesEnregistres messages;
      EXPECT_EQ(VerifierPortAvecMessage(c.texte, c.protocole, avecBoite), c.accepte);
      if (c.message.isEmpty()) {
        EXPECT_TRUE(messages.Messages.isEmpty());
        continue;
      }
      // Stops the test here when the count is wrong, because the next line indexes the first
      // message.
      ASSERT_EQ(messages.Messages.size(), 1);
      const test_listes::TMessageEnregistre& m = messages.Messages[0];
      EXPECT_EQ(m.Texte, c.message);
      EXPECT_EQ(m.Titre, "");
      EXPECT_EQ(m.Genre, 0);
      EXPECT_EQ(m.Boutons, 8);
      EXPECT_TRUE(m.Afficher);
      EXPECT_FALSE(m.AjusterLargeur);
      // The avecBoite argument shows up in this field alone; the text, the buttons and the answer
      // stay the same for both values.
      EXPECT_EQ(m.LibererApres, avecBoite);
    }
  }
}

class SaisiePortEnPlace : public testing::Test {
 protected:
  void SetUp() override {
    // The end flags are kept outside the fixture, so the value left by an earlier edit has to be
    // cleared.
    SetEtatFinSaisie(0);
    Fenetre = std::make_unique<QWidget>();
    Fenetre->resize(300, 120);
    Fenetre->show();
    Fenetre->activateWindow();
    // The steps send keys to the editor and an edit can end when focus leaves it, so the window
    // must be active first.
    ASSERT_TRUE(QTest::qWaitForWindowActive(Fenetre.get()));
  }
  void TearDown() override {
    // The window goes before the check, which then also proves that destroying it leaves no
    // current edit behind.
    Fenetre.reset();
    EXPECT_EQ(SaisieDynamiqueCourante(), nullptr);
  }
  // Blocks until the edit ends, while the scenario runs its steps. The text is both the starting
  // value and the result.
  bool Saisir(TScenarioSaisie& scenario, QString& texte, bool commeService) {
    return scenario.Executer([&] {
      return SaisirPort(texte, ProtocolePort::Tcp, Fenetre.get(), QRect(10, 10, 120, 20), Touche, commeService);
    });
  }

  std::unique_ptr<QWidget> Fenetre;
  TypeToucheDeValidation Touche = tvAucune;
};

// The typed digits replace 8080 without a clear. The range check comes after the edit, so the
// answer is false while the text already holds 70000.
TEST_F(SaisiePortEnPlace, ANumberOfFiveDigitsCanBeTypedThenIsRefused) {
  TMessagesEnregistres messages;
  TScenarioSaisie scenario({[] {
    QTest::keyClicks(EditeurCourant(), QStringLiteral("70000"));
    QTest::keyClick(EditeurCourant(), Qt::Key_Return);
  }});
  QString texte = QStringLiteral("8080");
  EXPECT_FALSE(Saisir(scenario, texte, false));
  EXPECT_EQ(texte, "70000");
  ASSERT_EQ(messages.Messages.size(), 1);
  EXPECT_EQ(messages.Messages[0].Texte, "70000 n'est pas un numéro de port valide.");
  EXPECT_TRUE(messages.Messages[0].LibererApres);
}

// In number mode a text that is no number is dropped for 49500, which lies in the free range from
// 49152 up, so validating it shows no message.
TEST_F(SaisiePortEnPlace, NoNumberStartsAt49500) {
  TMessagesEnregistres messages;
  QString depart;
  TScenarioSaisie scenario({[&] {
    depart = EditeurCourant()->text();
    QTest::keyClick(EditeurCourant(), Qt::Key_Return);
  }});
  QString texte = QStringLiteral("http");
  EXPECT_TRUE(Saisir(scenario, texte, false));
  EXPECT_EQ(depart, "49500");
  EXPECT_EQ(texte, "49500");
  EXPECT_TRUE(messages.Messages.isEmpty());
}

TEST_F(SaisiePortEnPlace, ANameLosesItsBlanksAndIsKept) {
  TMessagesEnregistres messages;
  int longueurMax = 0;
  TScenarioSaisie scenario({[&] {
    longueurMax = EditeurCourant()->maxLength();
    // Removes the starting name first, so that the result comes from the typed characters alone.
    EditeurCourant()->clear();
    QTest::keyClicks(EditeurCourant(), QStringLiteral(" s sh "));
    QTest::keyClick(EditeurCourant(), Qt::Key_Return);
  }});
  QString texte = QStringLiteral("ancien");
  EXPECT_TRUE(Saisir(scenario, texte, true));
  EXPECT_EQ(longueurMax, 30);
  // The blanks go from the middle as well as the ends: " s sh " becomes "ssh", which resolves to
  // 22 and brings the reserved port message without a refusal.
  EXPECT_EQ(texte, "ssh");
  ASSERT_EQ(messages.Messages.size(), 1);
  EXPECT_TRUE(messages.Messages[0].Texte.startsWith("22 est un numéro de port TCP réservé."));
}

// Port 1 would bring the reserved port message if it were checked, so an empty record proves that
// Escape skips the check.
TEST_F(SaisiePortEnPlace, CancelledAsksNothing) {
  TMessagesEnregistres messages;
  TScenarioSaisie scenario({[] { QTest::keyClick(EditeurCourant(), Qt::Key_Escape); }});
  QString texte = QStringLiteral("1");
  EXPECT_FALSE(Saisir(scenario, texte, false));
  EXPECT_EQ(texte, "1");
  EXPECT_TRUE(messages.Messages.isEmpty());
}

}  // namespace
