/*
 * Turns the text of the security settings into a list of sections, and writes the level and two
 * switches back as such a text. Reading cuts the text at semicolons, checks the version part, then
 * cuts the following parts at colons and builds one section from a known kind. The sections gather
 * in a local list that reaches the caller after the last part is read, so a bad integer or address
 * halfway hands over no partial settings.
 */
#include "network/securite/TexteParametresSecurite.h"

#include <QStringList>

#include "foundation/dates/Format.h"
#include "foundation/noyau/ChainesRessource.h"
#include "foundation/texte/ConversionsTexte.h"
#include "network/adresses/IPAddress.h"

RESOURCESTRING(ParametreSecuriteClientServeur_RS_VersionInconnue,
               "Paramètres de sécurité illisibles : la version \"%s\" n'est pas \"version 1.0\"");
// The first %s takes the element that does not read, the second the whole section it stands in.
RESOURCESTRING(ParametreSecuriteClientServeur_RS_EntierInvalide,
               "Paramètres de sécurité illisibles : \"%s\" n'est pas un nombre entier (section \"%s\")");
RESOURCESTRING(ParametreSecuriteClientServeur_RS_AdresseInvalide,
               "Paramètres de sécurité illisibles : \"%s\" n'est pas une adresse IPv4 (section \"%s\")");

namespace {

const QString Version = QStringLiteral("version 1.0");

QString Element(const QStringList& elements, int i) { return i < elements.size() ? elements[i] : QString(); }

bool LireEntier(const QString& texte, const QString& section, int32_t& valeur, QString& erreur) {
  if (TryStrToInt(texte, valeur)) return true;
  erreur = Format(ChargerChaine(ParametreSecuriteClientServeur_RS_EntierInvalide), {texte, section});
  return false;
}

// An empty text passes, because an IP section may leave out either address.
bool VerifierAdresse(const QString& texte, const QString& section, QString& erreur) {
  if (texte.isEmpty() || EstAdresseIPValide(texte)) return true;
  erreur = Format(ChargerChaine(ParametreSecuriteClientServeur_RS_AdresseInvalide), {texte, section});
  return false;
}

}  // namespace

bool LireTexteParametres(const QString& texte, std::vector<TSectionParametreSecurite>& sections, QString& erreur) {
  // The old sections go at once, so a failed call leaves the caller's list empty.
  sections.clear();
  erreur.clear();
  const QStringList parties = texte.split(QLatin1Char(';'));
  // The split yields one part even for an empty text, so first() is valid. The match is exact,
  // case included.
  if (parties.first() != Version) {
    erreur = Format(ChargerChaine(ParametreSecuriteClientServeur_RS_VersionInconnue), {parties.first().left(64)});
    return false;
  }
  std::vector<TSectionParametreSecurite> lues;
  // A closing semicolon gives a last empty part, which ends the loop: "version
  // 1.0;NiveauSecurite:2;" splits into three parts and yields one section.
  for (int i = 1; i < parties.size() && !parties[i].isEmpty(); ++i) {
    const QString& partie = parties[i];
    const QStringList elements = partie.split(QLatin1Char(':'));
    const QString genre = elements.first();
    TSectionParametreSecurite s;
    if (genre == QLatin1String("NiveauSecurite")) {
      s.Type = TSectionParametreSecurite::Genre::NiveauSecurite;
      if (!LireEntier(Element(elements, 1), partie, s.Valeur, erreur)) return false;
    } else if (genre == QLatin1String("BOOLEAN")) {
      s.Type = TSectionParametreSecurite::Genre::Booleen;
      s.Nom = Element(elements, 1);
      if (!LireEntier(Element(elements, 2), partie, s.Valeur, erreur)) return false;
    } else if (genre == QLatin1String("IP")) {
      QString debut = Element(elements, 1), fin = Element(elements, 2);
      if (!VerifierAdresse(debut, partie, erreur) || !VerifierAdresse(fin, partie, erreur)) return false;
      s.Privilege = ParametreSecuriteDepuisNom(Element(elements, 3));
      s.Interdiction = ParametreSecuriteDepuisNom(Element(elements, 4));
      if (debut.isEmpty() && fin.isEmpty()) {
        s.Type = TSectionParametreSecurite::Genre::ApplicationInterdite;
      } else {
        s.Type = TSectionParametreSecurite::Genre::RegleIP;
        // An end address written alone moves to Debut, so a single address is found there
        // whichever position it had.
        if (debut.isEmpty()) std::swap(debut, fin);
        s.Debut = debut;
        s.Fin = fin;
      }
    } else {
      continue;
    }
    lues.push_back(std::move(s));
  }
  sections = std::move(lues);
  return true;
}

// Address and application rules are not written here: reading the result back gives exactly three
// sections. The text ends with a semicolon, which the reader takes as its end.
QString CoderTexteParametres(int32_t niveauSecurite, bool gererParInterdiction, bool filtrageDesApplications) {
  return Version + QStringLiteral(";NiveauSecurite:") + QString::number(niveauSecurite) +
         QStringLiteral(";BOOLEAN:GererParInterdiction:") + (gererParInterdiction ? u'1' : u'0') +
         QStringLiteral(";BOOLEAN:FiltrageDesApplications:") + (filtrageDesApplications ? u'1' : u'0') +
         QLatin1Char(';');
}
