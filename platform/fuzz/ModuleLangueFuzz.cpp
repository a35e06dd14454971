// libFuzzer target of the language module: whatever the bytes, the module is
// accepted or refused with its reason and its "CHAINES" entries are read or
// passed over, never a crash, a leak or a huge allocation; the entries read
// from a module, written into a module again, read back the same (empty
// texts included).

#include <QStringList>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "foundation/fuzz/GrainesFuzz.h"
#include "platform/xml/DocumentXML.h"
#include "platform/traduction/ChainesTraduction.h"
#include "platform/traduction/ModulesCharges.h"

namespace {

// What a module can carry: no control character but tab and line breaks in
// a text, none at all in a key (attribute values lose them), nothing XML refuses.
bool TexteModulePortable(const QString& texte, bool cle) {
  for (qsizetype i = 0; i < texte.size(); ++i) {
    const char16_t c = texte[i].unicode();
    if (c < 0x20 && (cle || (c != u'\t' && c != u'\n' && c != u'\r'))) return false;
    if (c == 0xFFFE || c == 0xFFFF) return false;
    if (QChar::isHighSurrogate(c)) {
      if (i + 1 >= texte.size() || !QChar::isLowSurrogate(texte[i + 1].unicode())) return false;
      ++i;
    } else if (QChar::isLowSurrogate(c)) {
      return false;
    }
  }
  return true;
}

QList<std::pair<QString, QString>> Entrees(const QByteArray& chaines) {
  TTableTraductions table;
  QStringList cles;
  ChargerChainesTraduction(chaines, table, &cles);
  QList<std::pair<QString, QString>> entrees;
  for (const QString& cle : cles) entrees.append({cle, table.ChercherTraduction(cle)->Valeur()});
  return entrees;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QByteArray octets(reinterpret_cast<const char*>(data), qsizetype(size));
  (void)DefautModuleLangue(octets);
  // The raw text as a "CHAINES" resource, and the round trip of what it gives.
  QList<std::pair<QString, QString>> entrees;
  QString locale;
  for (const auto& [cle, valeur] : Entrees(octets)) {
    if (!TexteModulePortable(cle, true) || !TexteModulePortable(valeur, false) || cle.trimmed() != cle) continue;
    if (cle.compare(QLatin1String(CleLocaleModuleLangue), Qt::CaseInsensitive) == 0) {
      locale = valeur;
      continue;
    }
    entrees.append({cle, valeur});
  }
  const QByteArray module = EcrireModuleLangue(entrees, locale);
  const QString refus = DefautModuleLangue(module);
  // Read as a loaded module is: its XML parsed, the resource's content written again.
  QString contenu;
  const TDocumentXML document = TDocumentXML::DepuisOctets(module);
  for (const TNoeudXML& ressource : document.ElementDocument().Fils())
    if (ressource.Type() == TypeNoeudXML::Element && ressource.Nom() == QLatin1String("ressource"))
      for (const TNoeudXML& fils : ressource.Fils()) contenu += fils.XML();
  const QList<std::pair<QString, QString>> relues = Entrees(contenu.toUtf8());
  QList<std::pair<QString, QString>> attendues{{QString::fromLatin1(CleLocaleModuleLangue), locale}};
  attendues += entrees;
  if (relues != attendues) {
    std::fprintf(stderr, "module not read back (%s):\n%s\n", qPrintable(refus), module.constData());
    std::abort();
  }
  return 0;
}

// Modules as the writer makes them: texts to escape, line breaks, an empty text.
void EcrireGrainesFuzz(const TEcrireGraineFuzz& ecrire) {
  ecrire(QStringLiteral("module"),
         EcrireModuleLangue({{QStringLiteral("ErreursCalcul_RS_DivisionParZero"), QStringLiteral("Division by zero")},
                             {QStringLiteral("A_RS_Balises"), QStringLiteral("x < y & \"z\" 'é' €")},
                             {QStringLiteral("A_RS_Lignes"), QStringLiteral("ligne 1\r\nligne 2")},
                             {QStringLiteral("A_RS_Vide"), QString()},
                             {QStringLiteral("A_RS_Format"), QStringLiteral("%s : %d")}},
                            QStringLiteral("en-GB")));
  ecrire(QStringLiteral("sans-locale"), EcrireModuleLangue({{QStringLiteral("A"), QStringLiteral("a")}}, QString()));
}
