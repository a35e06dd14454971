#pragma once
// Character entities and HTML escaping.
//
// TEntitesSgml holds the named entities of a markup: from a character code to
// its entity ("&amp;") and back. It starts with &quot; &amp; &lt; &gt;;
// TEntitesXml adds &apos;; other tables (HTML) add theirs with SetVal.
// Numeric entities are decimal ("&#233;"), 0 to 65535 (one UTF-16 unit);
// "&#x..;" is not a numeric entity here and is refused as invalid.
//
// The conversions raise EConvertError on an entity without ";", an invalid
// numeric entity or an unknown named one; they never change their argument.
// A table is not changed while it converts: share it between threads only
// once filled.

#include <QHash>
#include <QString>
#include <cstdint>

#include "foundation/texte/Encodages.h"

class TEntitesSgml {
 public:
  TEntitesSgml();
  virtual ~TEntitesSgml() = default;

  // Adds or replaces the pair in both directions.
  void SetVal(uint32_t caractere, const QString& valeur);
  // The named entity of the character, or "&#N;".
  QString EntiteDuCaractere(uint32_t caractere) const;
  bool CodeDeLEntite(const QString& entite, uint32_t& code) const;

  // Named entities become numeric ones.
  QString RemplacerNomsEntitesParCodes(const QString& chaine) const;
  // Numeric entities become named ones where a name is known.
  QString RemplacerCodesEntitesParNoms(const QString& chaine) const;

 private:
  QHash<uint32_t, QString> FDict;
  QHash<QString, uint32_t> FRevDict;
};

class TEntitesXml : public TEntitesSgml {
 public:
  TEntitesXml();
};

// Decodes every entity in one pass ("&amp;lt;" gives "&lt;"). With
// `garderAscii`, entities of codes below 128 stay encoded, named when they have a name.
QString RemplacerEntitesParCaracteres(const QString& chaine, const TEntitesSgml& entites, bool garderAscii);
// Each character that `encodage` cannot represent becomes its entity.
QString RemplacerCaracteresNonEncodables(const QString& chaine, const PEncodage& encodage, const TEntitesSgml& entites);

// "&", "<", ">" and, when asked, the double quote, as entities.
QString EchapperCaracteresHtml(const QString& chaine, bool avecGuillemets);
// Every CR LF becomes "<br>" followed by CR LF.
QString RetoursLigneEnHtml(const QString& chaine);
