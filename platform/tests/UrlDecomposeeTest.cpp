#include "platform/http/UrlDecomposee.h"

#include <gtest/gtest.h>

#include "foundation/tests/ImpressionQt.h"
#include "platform/http/ExceptionHttp.h"

namespace {

struct CasUrl {
  const char* Url;
  bool Https;
  const char* Serveur;
  uint16_t Port;
  const char* Identifiant;
  const char* MotDePasse;
  const char* Chemin;
  const char* Extra;
};

class DecompositionUrl : public testing::TestWithParam<CasUrl> {};

TEST_P(DecompositionUrl, DonneLesPartiesPuisLaMemeUrl) {
  const CasUrl& c = GetParam();
  TypeUrlDecomposee url;
  ASSERT_TRUE(url.TrySetUrlComplete(QString::fromUtf8(c.Url)));
  EXPECT_EQ(url.Https, c.Https);
  EXPECT_EQ(url.NomServeur, QString::fromUtf8(c.Serveur));
  EXPECT_EQ(url.PortIp, c.Port);
  EXPECT_EQ(url.Identifiant, QString::fromUtf8(c.Identifiant));
  EXPECT_EQ(url.MotDePasse, QString::fromUtf8(c.MotDePasse));
  EXPECT_EQ(url.ParamUrl, QString::fromUtf8(c.Chemin));
  EXPECT_EQ(url.ExtraInfo, QString::fromUtf8(c.Extra));
  QString refaite;
  ASSERT_TRUE(url.TryGetUrlComplete(refaite));
  EXPECT_EQ(refaite, QString::fromUtf8(c.Url));
}

INSTANTIATE_TEST_SUITE_P(
    Urls, DecompositionUrl,
    testing::Values(CasUrl{"http://serveur/langues/fr.lng", false, "serveur", 80, "", "", "/langues/fr.lng", ""},
                    // The query and the fragment go to ExtraInfo, not to the path.
                    CasUrl{"https://kv:s%40cret@maj.exemple:8443/l/fr.lng?v=2#haut", true, "maj.exemple", 8443, "kv",
                           "s%40cret", "/l/fr.lng", "?v=2#haut"},
                    CasUrl{"https://maj.exemple", true, "maj.exemple", 443, "", "", "", ""},
                    CasUrl{"http://maj.exemple?x=1", false, "maj.exemple", 80, "", "", "", "?x=1"},
                    CasUrl{"http://[::1]:8080/p", false, "::1", 8080, "", "", "/p", ""},
                    CasUrl{"http://seul@h/", false, "h", 80, "seul", "", "/", ""},
                    CasUrl{"http://127.0.0.1:443/é t", false, "127.0.0.1", 443, "", "", "/é t", ""}));

TEST(UrlDecomposee, LePortParDefautEstCeluiDuSchema) {
  TypeUrlDecomposee url;
  ASSERT_TRUE(url.TrySetUrlComplete(QStringLiteral("HTTPS://h:/x")));
  EXPECT_TRUE(url.Https);
  EXPECT_EQ(url.PortIp, 443);
  QString refaite;
  ASSERT_TRUE(url.TryGetUrlComplete(refaite));
  EXPECT_EQ(refaite, QStringLiteral("https://h/x"));
}

TEST(UrlDecomposee, UnAutreSchemaLaisseHttpsTelQuel) {
  TypeUrlDecomposee url;
  url.Https = true;
  ASSERT_TRUE(url.TrySetUrlComplete(QStringLiteral("ftp://h/p")));
  EXPECT_TRUE(url.Https);
  EXPECT_EQ(url.PortIp, 0);
  EXPECT_EQ(url.ParamUrl, QStringLiteral("/p"));
}

TEST(UrlDecomposee, UneUrlIncorrecteEstRefuseeAvecSonCode) {
  const struct {
    const char* Url;
    uint32_t Code;
  } cas[] = {
      {"serveur/chemin", CodesWinHttp::SchemaNonReconnu},
      {"1http://h/", CodesWinHttp::SchemaNonReconnu},
      {"http://", CodesWinHttp::UrlInvalide},
      {"http://u:p@/x", CodesWinHttp::UrlInvalide},
      {"http://h:65536/", CodesWinHttp::UrlInvalide},
      {"http://h:8a/", CodesWinHttp::UrlInvalide},
      {"http://[::1/", CodesWinHttp::UrlInvalide},
      {"http://h/a\r\nX-Injecte: 1", CodesWinHttp::UrlInvalide},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.Url);
    TypeUrlDecomposee url;
    url.NomServeur = QStringLiteral("avant");
    EXPECT_FALSE(url.TrySetUrlComplete(QString::fromUtf8(c.Url)));
    EXPECT_EQ(url.DerniereErreur(), c.Code);
    EXPECT_EQ(url.NomServeur, QStringLiteral("avant"));
    try {
      url.SetUrlComplete(QString::fromUtf8(c.Url));
      ADD_FAILURE() << "no exception";
    } catch (const EExceptionWinhttp& e) {
      EXPECT_EQ(e.Code(), c.Code);
    }
  }
}

TEST(UrlDecomposee, SansServeurPasDUrl) {
  TypeUrlDecomposee url;
  QString texte = QStringLiteral("reste");
  EXPECT_FALSE(url.TryGetUrlComplete(texte));
  EXPECT_TRUE(texte.isEmpty());
}

TEST(UrlDecomposee, LaTraceNeMontreJamaisLesIdentifiants) {
  TypeUrlDecomposee url;
  ASSERT_TRUE(url.TrySetUrlComplete(QStringLiteral("https://kv:secret@h:8443/l/fr.lng")));
  EXPECT_EQ(url.UrlPourTrace(), QStringLiteral("https://***@h:8443/l/fr.lng"));
}

}  // namespace

namespace {

TEST(UrlDecomposee, LAuthentificationBasiqueEncodeIdentifiantEtMotDePasseEnAnsi) {
  const struct {
    const char* Identifiant;
    const char* MotDePasse;
    const char* Entete;
  } cas[] = {
      {"kv", "secret", "Authorization: Basic a3Y6c2VjcmV0"},
      {"kv", "", "Authorization: Basic a3Y6"},              // the user followed by ":"
      {"élève", "€", "Authorization: Basic 6WzodmU6gA=="},  // Windows-1252 bytes
      {"", "secret", ""},                                   // no user, no header
  };
  for (const auto& c : cas) {
    TypeUrlDecomposee url;
    url.Identifiant = QString::fromUtf8(c.Identifiant);
    url.MotDePasse = QString::fromUtf8(c.MotDePasse);
    EXPECT_EQ(url.AutentificationBasique(), QString::fromUtf8(c.Entete)) << c.Identifiant;
  }
}

}  // namespace
