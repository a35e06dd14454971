/*
 * Text is fed through the debug loggers and the accumulated bytes are compared with the exact
 * expected lines. Calls chain on the returned logger, prefixes and indentation are added as lines
 * begin, and a block lasts as long as the object returned by push. The tagged logger drops output
 * for tags that are not set, while storages decide where the text ends up.
 */
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "foundation/journal/LoggersDebug.h"
#include "foundation/tests/ImpressionQt.h"

namespace {

QString Texte(const TBaseDbgLogger& l) { return QString::fromUtf8(l.Contenu()); }

// Records the lines and scroll requests it receives, in place of a visible control.
class TMemoEssai : public IMemoTexte {
 public:
  void AjouterLigne(const QString& ligne) override { Lignes << ligne; }
  void DefilerEnBas() override { ++Defilements; }
  QStringList Lignes;
  int Defilements = 0;
};

}  // namespace

TEST(Loggers, PrefixesEnOrdreAuDebutDeChaqueLigne) {
  TDbgIndenter l;
  l.PushPrefixe(QStringLiteral("[A]")).PushPrefixe(QStringLiteral("[B] "));
  l.ad(QStringLiteral("texte")).adln();
  l.ad(QStringLiteral("suite")).ad_().ad(uint16_t(3)).adln();
  l.PopPrefixe();
  // Popping removes the most recent prefix, [B], and leaves [A]. The boolean is written as a word.
  l.adln(true);
  EXPECT_EQ(Texte(l), QStringLiteral("[A][B] texte\r\n[A][B] suite 3\r\n[A]true\r\n"));
}

TEST(Loggers, ValeursEtFormat) {
  TDbgIndenter l;
  // ad adds no separator, so -5 and 7 join as -57; ad_ puts a space after its value. The decimal
  // sign is a comma, and %% yields one percent sign.
  l.ad(int64_t(-5)).ad_(uint32_t(7)).ad(2.5).ad_().ad("x").adfln(QStringLiteral(" %d%%"), {12});
  EXPECT_EQ(Texte(l), QStringLiteral("-57 2,5 x 12%\r\n"));
}

TEST(Loggers, BlocsEnFleches) {
  TDbgIndenter l;
  {
    // Releasing this object at the end of the scope closes the block and writes the closing arrow.
    // It must be held in a variable, since a discarded result would close the block at once.
    const IPtr<IIndentInterface> bloc = l.push(QStringLiteral("calcul"));
    l.logln(QStringLiteral("étape"));
    EXPECT_EQ(l.NombreBlocsOuverts(), 1);
  }
  EXPECT_EQ(l.NombreBlocsOuverts(), 0);
  EXPECT_EQ(Texte(l), QStringLiteral("--> calcul\r\n  *** étape\r\n<-- calcul\r\n"));
}

TEST(Loggers, BlocsEnXmlEtYaml) {
  TDbgIndenter xml;
  xml.IndentXML();
  {
    const auto bloc = xml.push(QStringLiteral("n"));
    xml.logln(QStringLiteral("v"));
  }
  EXPECT_EQ(Texte(xml), QStringLiteral("<node name=\"n\">\r\n  <log val=\"v\"/>\r\n</node> <!-- n -->\r\n"));

  TDbgIndenter yaml;
  yaml.IndentYAML();
  {
    const auto bloc = yaml.push(QStringLiteral("n"));
    yaml.logln(QStringLiteral("v"));
  }
  // Nesting shows through indentation alone here, so closing the block writes nothing, unlike the
  // XML style.
  EXPECT_EQ(Texte(yaml), QStringLiteral("n\r\n  log : v\r\n"));
}

TEST(Loggers, SansEtiquetteRienNEstEcritMemeEnChaine) {
  TDbgTagLogger l;
  int suivi = 0, autre = 0;
  // Tags are told apart by address; the values of the variables play no part.
  l.Tag(&suivi);
  EXPECT_TRUE(l.isTagged(&suivi));
  EXPECT_TRUE(l.isNotTagged(&autre));
  EXPECT_FALSE(l.push(&autre, QStringLiteral("bloc")));
  // The refused call returns the nil logger, so the rest of the chain is swallowed too and cannot
  // leak text without its beginning.
  l.logln(&autre, QStringLiteral("caché")).ad(QStringLiteral("encore")).adln();
  EXPECT_EQ(&l.log(&autre, QStringLiteral("x")), static_cast<TLogger*>(&NilLogger()));
  l.logln(&suivi, QStringLiteral("vu"));
  EXPECT_EQ(Texte(l), QStringLiteral("*** vu\r\n"));
  l.Untag(&suivi);
  l.logln(&suivi, QStringLiteral("plus"));
  EXPECT_EQ(Texte(l), QStringLiteral("*** vu\r\n"));
}

TEST(Loggers, EchoVersUnMemoEtSauvegarde) {
  TMemoEssai memo;
  TDbgIndenter l;
  l.ToMemo(&memo);
  l.logln(QStringLiteral("un"));
  l.log(QStringLiteral("deux"));
  // The memo receives whole lines: "deux" has no line end yet and is held back.
  EXPECT_EQ(memo.Lignes, QStringList{QStringLiteral("*** un")});
  EXPECT_EQ(memo.Defilements, 1);
  l.Silent();  // the memo storage goes, flushing its open line
  EXPECT_EQ(memo.Lignes, (QStringList{QStringLiteral("*** un"), QStringLiteral("*** deux")}));

  QTemporaryDir dossier;
  const QString chemin = dossier.filePath(QStringLiteral("log.txt"));
  EXPECT_TRUE(l.Dump(chemin));
  QFile f(chemin);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  // The logger kept its own copy of the text, and the open last line is saved without a line end.
  EXPECT_EQ(f.readAll(), QByteArray("*** un\r\n*** deux"));
  EXPECT_FALSE(l.Dump(QStringLiteral("/nonexistent/dir/log.txt")));

  l.Clear();
  EXPECT_TRUE(l.Contenu().isEmpty());
}

TEST(Loggers, StockagesSimples) {
  TStringStorage s;
  s.ad(QStringLiteral("a"));
  s.ad_();
  s.adln();
  EXPECT_EQ(s.GetAsString(), QStringLiteral("a \r\n"));
  auto premierPropre = std::make_unique<TStringStorage>();
  auto secondPropre = std::make_unique<TStringStorage>();
  // Ownership moves to TDualStorage below, so plain pointers are kept for inspection. They stay
  // valid while deux exists.
  TStringStorage* premier = premierPropre.get();
  TStringStorage* second = secondPropre.get();
  TDualStorage deux{std::move(premierPropre), std::move(secondPropre)};
  deux.ad(QStringLiteral("x"));
  EXPECT_EQ(premier->GetAsString(), QStringLiteral("x"));
  EXPECT_EQ(second->GetAsString(), QStringLiteral("x"));
  EXPECT_EQ(DebugLogger().IndentStyle(), indYAML);
}
