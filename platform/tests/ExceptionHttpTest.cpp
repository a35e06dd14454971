/*
 * Checks that an HTTP exception turns its numeric code into the full message and survives being
 * rethrown through its base class.
 */
#include "platform/http/ExceptionHttp.h"

#include <gtest/gtest.h>

#include "foundation/tests/ImpressionQt.h"

namespace {

TEST(ExceptionWinhttp, LeMessageExpliqueLeCode) {
  // The code appears as eight hex digits, so 12153 gives 0x00002F79. Code 0 leaves out both number
  // and explanation, and a code without a known text, such as 12345, keeps its number with a
  // general phrase.
  const struct {
    uint32_t Code;
    const char* Message;
  } cas[] = {
      {0, "Échec de la requête http"},
      {12153, "Échec de la requête http (0x00002F79) : Entête HTTP invalide."},
      {12178, "Échec de la requête http (0x00002F92) : Auncun proxy n'a pu être localisé pour l'URL spécifiée."},
      {12185,
       "Échec de la requête http (0x00002F99) : Le contexte pour le certificat SSL client ne dispose pas d'une clé "
       "privée associée."},
      {12186,
       "Échec de la requête http (0x00002F9A) : L'application n'a pas les privilèges requis pour accéder à la clé "
       "privée associée au certificat client."},
      {12029, "Échec de la requête http (0x00002EFD) : Impossible d'établir une connexion avec le serveur."},
      {12345, "Échec de la requête http (0x00003039) : Erreur non précisée."},
  };
  for (const auto& c : cas) {
    const EExceptionWinhttp e(c.Code, QStringLiteral("détail"));
    EXPECT_EQ(e.Message(), QString::fromUtf8(c.Message));
    EXPECT_EQ(e.Code(), c.Code);
    EXPECT_EQ(e.Detail(), QStringLiteral("détail"));
    EXPECT_STREQ(e.ClassName(), "EExceptionWinhttp");
  }
}

TEST(ExceptionWinhttp, GardeSaClasseQuandElleEstRelancee) {
  try {
    try {
      throw EExceptionWinhttp(12002);
    } catch (const Exception& e) {
      // A plain throw e would copy only the Exception part, and the outer handler would not catch
      // it.
      e.Relancer();
    }
  } catch (const EExceptionWinhttp& e) {
    EXPECT_EQ(e.Code(), 12002u);
  }
}

}  // namespace
