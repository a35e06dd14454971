#include <gtest/gtest.h>

#include "foundation/noyau/Exceptions.h"
#include "platform/systemd/UniteSystemd.h"

namespace {

TEST(UniteSystemd, TheUnitOfAService) {
  const TypeUniteService unite{"CTRLKV100Service",
                               "Brenmoor - Ctrl KV100",
                               "Contrôleur à 100 %",
                               "KORVANE",
                               {"/opt/kv/kvcontroleur", "-port", "49300", "-svc"}};
  EXPECT_EQ(EcrireUniteService(unite),
            "[Unit]\n"
            "Description=Brenmoor - Ctrl KV100\n"
            "X-Brenmoor-Descriptif=Contrôleur à 100 %%\n"
            "X-Brenmoor-Groupe=KORVANE\n"
            "StartLimitIntervalSec=0\n"
            "\n"
            "[Service]\n"
            "Type=notify\n"
            "NotifyAccess=main\n"
            "ExecStart=\"/opt/kv/kvcontroleur\" \"-port\" \"49300\" \"-svc\"\n"
            "Restart=on-failure\n"
            "RestartSec=60\n"
            "\n"
            "[Install]\n"
            "WantedBy=multi-user.target\n");
  TypeUniteService relue;
  ASSERT_TRUE(LireUniteService(EcrireUniteService(unite), relue));
  EXPECT_EQ(relue.NomAffiche, unite.NomAffiche);
  EXPECT_EQ(relue.Description, unite.Description);
  EXPECT_EQ(relue.Groupe, unite.Groupe);
  EXPECT_EQ(relue.Commande, unite.Commande);
}

TEST(UniteSystemd, ExecWordsAreEscapedTheWaySystemdReadsThem) {
  struct Cas {
    QString mot, ecrit;
  };
  const Cas cas[] = {
      {"simple", "\"simple\""},
      {"deux mots", "\"deux mots\""},
      {"a\"b", "\"a\\\"b\""},
      {"c:\\d", "\"c:\\\\d\""},
      {"100%", "\"100%%\""},
      {"$HOME", "\"$$HOME\""},
      {"; rm -rf /", "\"; rm -rf /\""},
      {"", "\"\""},
  };
  QStringList mots;
  QStringList ecrits;
  for (const Cas& c : cas) {
    EXPECT_EQ(EchapperMotExec(c.mot), c.ecrit) << c.mot.toStdString();
    mots.append(c.mot);
    ecrits.append(c.ecrit);
  }
  QStringList relus;
  ASSERT_TRUE(DecouperLigneExec(ecrits.join(' '), relus));
  EXPECT_EQ(relus, mots);
  EXPECT_FALSE(DecouperLigneExec("\"non fermé", relus));
}

TEST(UniteSystemd, TextsThatCannotBeWrittenAreRefused) {
  const TypeUniteService base{"KV", "Brenmoor - T", "", "", {"/opt/kv/p"}};
  const auto avec = [&](auto modifier) {
    TypeUniteService unite = base;
    modifier(unite);
    return unite;
  };
  const TypeUniteService refusees[] = {
      avec([](TypeUniteService& u) { u.NomAffiche += "\nExecStartPre=/bin/evil"; }),
      avec([](TypeUniteService& u) { u.Description = "fin\\"; }),
      avec([](TypeUniteService& u) { u.Commande.append("a\nb"); }),
      avec([](TypeUniteService& u) { u.Nom = "../../etc/evil"; }),
      avec([](TypeUniteService& u) { u.Commande.clear(); }),
  };
  for (const TypeUniteService& unite : refusees) EXPECT_THROW(EcrireUniteService(unite), EArgumentException);
}

TEST(UniteSystemd, UnitNames) {
  for (const char* nom : {"CTRLKV100Service", "kv-controleur_2.0", "a:b"}) EXPECT_TRUE(EstNomUniteValide(nom)) << nom;
  for (const char* nom : {"", ".cache", "-x", "a/b", "a b", "é", "a@b", "../x"})
    EXPECT_FALSE(EstNomUniteValide(nom)) << nom;
  EXPECT_FALSE(EstNomUniteValide(QString(201, u'a')));
}

}  // namespace
