/*
 * Reads the text of a single object, in the Delphi form syntax, and writes its properties to a
 * QObject through Qt's meta-object system. The parser makes one pass with a position and a line
 * counter and returns a name, a class and a list of properties, each with its value and line. The
 * writer then takes that list in order and follows dotted names into gadget values. Both halves
 * report failure by throwing EReadError with the line concerned.
 */
#include "controls/textefiche/TexteFiche.h"

#include <QMetaProperty>
#include <QObject>

#include "foundation/dates/Format.h"
#include "foundation/noyau/ChainesRessource.h"
#include "foundation/noyau/ExceptionsFlux.h"

RESOURCESTRING(TexteFiche_RS_Syntaxe, "Texte de fiche incorrect, ligne %d : %s");
// Also used for a property that exists but is read-only, and for any failure along a dotted name.
RESOURCESTRING(TexteFiche_RS_ProprieteInconnue, "Ligne %d : la propriété %s n'existe pas");
RESOURCESTRING(TexteFiche_RS_ValeurRefusee, "Ligne %d : valeur incorrecte pour la propriété %s");

namespace {

// Each reading method starts at FPos and leaves it just after what it has consumed. Errors throw
// at once, so there is no recovery and no partial result.
class TAnalyseurFiche {
 public:
  explicit TAnalyseurFiche(const QString& texte) : FTexte(texte) {}

  TTexteFiche::TObjet Objet() {
    TTexteFiche::TObjet objet;
    const QString motCle = Identificateur();
    if (motCle.compare(u"object", Qt::CaseInsensitive) != 0 && motCle.compare(u"inherited", Qt::CaseInsensitive) != 0 &&
        motCle.compare(u"inline", Qt::CaseInsensitive) != 0)
      Erreur(QStringLiteral("« object » attendu"));
    // The first identifier is taken as the name until a colon shows up. "object Fiche1: TFiche"
    // gives both parts; in "object TFiche" the word turns out to be the class, and the name is
    // left empty.
    objet.Nom = Identificateur();
    Blancs();
    if (Courant() == u':') {
      ++FPos;
      objet.Classe = Identificateur();
    } else {
      objet.Classe = std::exchange(objet.Nom, QString());
    }
    for (;;) {
      Blancs();
      if (Fin()) Erreur(QStringLiteral("« end » manquant"));
      // Taken before the value is read, because a value may run over several lines and move FLigne
      // on; messages should point to where the property begins.
      const int ligne = FLigne;
      const QString nom = NomPropriete();
      if (nom.compare(u"end", Qt::CaseInsensitive) == 0) break;
      // Without this check, a nested object would be read as a property name and reported as a
      // missing "=".
      if (nom.compare(u"object", Qt::CaseInsensitive) == 0 || nom.compare(u"inherited", Qt::CaseInsensitive) == 0 ||
          nom.compare(u"inline", Qt::CaseInsensitive) == 0)
        Erreur(QStringLiteral("objet imbriqué non pris en charge"));
      Blancs();
      if (Courant() != u'=') Erreur(QStringLiteral("« = » attendu après %1").arg(nom));
      ++FPos;
      objet.Proprietes.append({nom, Valeur(), ligne});
    }
    Blancs();
    if (!Fin()) Erreur(QStringLiteral("texte après « end »"));
    return objet;
  }

 private:
  [[noreturn]] void Erreur(const QString& message) const {
    throw EReadError(Format(ChargerChaine(TexteFiche_RS_Syntaxe), {FLigne, message}));
  }
  bool Fin() const { return FPos >= FTexte.size(); }
  // Gives a null character at the end of the text, so callers can compare it with what they expect
  // without testing Fin first.
  QChar Courant() const { return Fin() ? QChar() : FTexte[FPos]; }
  void Blancs() {
    while (!Fin() && Courant().isSpace()) {
      // The one place where lines are counted, so a line break must be passed through here.
      // Counting \n alone makes a \r\n pair one line.
      if (Courant() == u'\n') ++FLigne;
      ++FPos;
    }
  }
  static bool DebutIdent(QChar c) { return c.isLetter() || c == u'_'; }
  static bool SuiteIdent(QChar c) { return c.isLetterOrNumber() || c == u'_'; }

  QString Identificateur() {
    Blancs();
    if (!DebutIdent(Courant())) Erreur(QStringLiteral("identificateur attendu"));
    const qsizetype debut = FPos;
    while (!Fin() && SuiteIdent(Courant())) ++FPos;
    return FTexte.mid(debut, FPos - debut);
  }

  QString NomPropriete() {
    QString nom = Identificateur();
    while (Courant() == u'.') {
      ++FPos;
      // Checked before the call because Identificateur skips blanks first, and "Font. Name" would
      // otherwise be accepted.
      if (!DebutIdent(Courant())) Erreur(QStringLiteral("nom de propriété incorrect"));
      nom += u'.' + Identificateur();
    }
    return nom;
  }

  // The first character decides the kind of value, and with it the type held by the QVariant.
  QVariant Valeur() {
    Blancs();
    const QChar c = Courant();
    if (c == u'\'' || c == u'#') return Chaine();
    if (c == u'[') return Ensemble();
    if (c == u'{') return Octets();
    if (c == u'(') return Liste();
    if (c == u'-' || c == u'+' || c == u'$' || c.isDigit()) return Nombre();
    if (DebutIdent(c)) {
      const QString ident = Identificateur();
      if (ident.compare(u"True", Qt::CaseInsensitive) == 0) return true;
      if (ident.compare(u"False", Qt::CaseInsensitive) == 0) return false;
      // Any other word stays a string; on writing, Qt can turn it into an enumeration value if the
      // property has such a type.
      return ident;
    }
    Erreur(QStringLiteral("valeur attendue"));
  }

  // Quoted pieces and #codes, joined by "+" across lines.
  QString Chaine() {
    QString resultat;
    for (;;) {
      if (Courant() == u'\'') {
        ++FPos;
        for (;;) {
          if (Fin() || Courant() == u'\n' || Courant() == u'\r') Erreur(QStringLiteral("chaîne non terminée"));
          // A quote ends the piece unless another follows at once; the pair then stands for one
          // quote, so 'l''aide' reads as l'aide.
          if (Courant() == u'\'') {
            ++FPos;
            if (Courant() != u'\'') break;
          }
          resultat += Courant();
          ++FPos;
        }
      } else if (Courant() == u'#') {
        ++FPos;
        qlonglong code = 0;
        const qsizetype debut = FPos;
        while (!Fin() && Courant().isDigit()) {
          code = code * 10 + Courant().digitValue();
          // Tested after each digit, so a long run of digits is refused well before `code` can
          // overflow.
          if (code > TTexteFiche::CodeMaximal) Erreur(QStringLiteral("code de caractère trop grand"));
          ++FPos;
        }
        if (FPos == debut) Erreur(QStringLiteral("code de caractère attendu après #"));
        // Beyond 0xFFFF a character takes two UTF-16 units, as #128512 does, so it cannot go
        // through a single QChar.
        if (code > 0xFFFF) {
          const char32_t point = char32_t(code);
          resultat += QString::fromUcs4(&point, 1);
        } else {
          resultat += QChar(char16_t(code));
        }
      } else {
        break;
      }
      // A "+" at the end of a line goes on with the next piece.
      const qsizetype avant = FPos;
      const int ligneAvant = FLigne;
      Blancs();
      if (Courant() == u'+') {
        ++FPos;
        Blancs();
        if (Courant() != u'\'' && Courant() != u'#') Erreur(QStringLiteral("chaîne attendue après +"));
      } else {
        // No "+" follows, so the blanks are given back along with their line count; otherwise the
        // next reader would miss them or count them twice. Pieces that touch still join, as in
        // 'a'#13'b', while ('a' 'b') stays a list of two strings.
        FPos = avant;
        FLigne = ligneAvant;
        if (Courant() != u'\'' && Courant() != u'#') break;
      }
    }
    return resultat;
  }

  QVariant Nombre() {
    const qsizetype debut = FPos;
    if (Courant() == u'$') {
      ++FPos;
      while (!Fin() && (Courant().isDigit() || QStringLiteral("abcdefABCDEF").contains(Courant()))) ++FPos;
      bool ok = false;
      // Skips the "$", so $FF gives 255. A lone "$" leaves an empty text, which fails the
      // conversion and is reported.
      const qlonglong valeur = FTexte.mid(debut + 1, FPos - debut - 1).toLongLong(&ok, 16);
      if (!ok) Erreur(QStringLiteral("nombre hexadécimal incorrect"));
      return valeur;
    }
    if (Courant() == u'-' || Courant() == u'+') ++FPos;
    bool reel = false;
    while (!Fin() && (Courant().isDigit() || Courant() == u'.' || Courant() == u'e' || Courant() == u'E')) {
      // A point or an exponent letter makes the value a double: 12 stays an integer and 12.0 does
      // not. The scan is loose, and the conversion rejects forms such as 1.2.3 as well as integers
      // beyond 64 bits.
      reel = reel || !Courant().isDigit();
      ++FPos;
    }
    const QString texte = FTexte.mid(debut, FPos - debut);
    bool ok = false;
    if (reel) {
      const double valeur = texte.toDouble(&ok);
      if (!ok) Erreur(QStringLiteral("nombre incorrect : %1").arg(texte));
      return valeur;
    }
    const qlonglong valeur = texte.toLongLong(&ok);
    if (!ok) Erreur(QStringLiteral("nombre incorrect : %1").arg(texte));
    return valeur;
  }

  QStringList Ensemble() {
    ++FPos;
    QStringList elements;
    Blancs();
    // The empty set needs its own exit, because the loop demands an identifier first; for the same
    // reason "[a,]" is an error.
    if (Courant() == u']') {
      ++FPos;
      return elements;
    }
    for (;;) {
      elements << Identificateur();
      Blancs();
      if (Courant() == u']') break;
      if (Courant() != u',') Erreur(QStringLiteral("« , » ou « ] » attendu"));
      ++FPos;
    }
    ++FPos;
    return elements;
  }

  QByteArray Octets() {
    ++FPos;
    QByteArray hexa;
    for (;;) {
      Blancs();
      if (Fin()) Erreur(QStringLiteral("« } » manquant"));
      const QChar c = Courant();
      if (c == u'}') break;
      if (!c.isDigit() && !QStringLiteral("abcdefABCDEF").contains(c)) Erreur(QStringLiteral("chiffre hexadécimal attendu"));
      hexa += char(c.unicode());
      ++FPos;
    }
    ++FPos;
    // Digits may be spread over several lines, so pairs can be checked only once all are gathered.
    // fromHex reports no error, hence the checks made before it.
    if (hexa.size() % 2 != 0) Erreur(QStringLiteral("nombre impair de chiffres hexadécimaux"));
    return QByteArray::fromHex(hexa);
  }

  QVariantList Liste() {
    ++FPos;
    QVariantList valeurs;
    for (;;) {
      Blancs();
      if (Fin()) Erreur(QStringLiteral("« ) » manquant"));
      if (Courant() == u')') break;
      // Items follow one another with blanks and no separator. The call goes back to Valeur, so a
      // list may hold any kind of value, including another list.
      valeurs << Valeur();
    }
    ++FPos;
    return valeurs;
  }

  // A reference and not a copy: the text must outlive the parser, as it does in Analyser, where
  // the parser is a temporary.
  const QString& FTexte;
  qsizetype FPos = 0;
  int FLigne = 1;
};

[[noreturn]] void Refuser(const TChaineRessource& chaine, const TTexteFiche::TPropriete& propriete) {
  throw EReadError(Format(ChargerChaine(chaine), {propriete.Ligne, propriete.Nom}));
}

// Writes `valeur` at `chemin` inside the gadget `gadget` (a value of the type `type`).
bool EcrireDansGadget(QVariant& gadget, QStringList chemin, const QVariant& valeur) {
  const QMetaObject* meta = gadget.metaType().metaObject();
  // Anything but a gadget has no properties to go down into, so the path is refused.
  if (!meta || !(gadget.metaType().flags() & QMetaType::IsGadget)) return false;
  const int index = meta->indexOfProperty(chemin.first().toLatin1().constData());
  if (index < 0) return false;
  const QMetaProperty propriete = meta->property(index);
  if (chemin.size() == 1) return propriete.isWritable() && propriete.writeOnGadget(gadget.data(), valeur);
  // This is a copy, so changing it does not touch the outer gadget. Each level therefore writes
  // its copy back after the inner call, and not at all if that call failed.
  QVariant interieur = propriete.readOnGadget(gadget.constData());
  chemin.removeFirst();
  return EcrireDansGadget(interieur, chemin, valeur) && propriete.writeOnGadget(gadget.data(), interieur);
}

}  // namespace

TTexteFiche::TObjet TTexteFiche::Analyser(const QString& texte) { return TAnalyseurFiche(texte).Objet(); }

// The whole text is parsed before the first write, so a syntax error leaves the target untouched.
void TTexteFiche::Lire(const QString& texte, QObject& cible) { Ecrire(Analyser(texte), cible); }

// Properties are written in the order of the text. A refusal throws at that point, and the ones
// before it stay written.
void TTexteFiche::Ecrire(const TObjet& objet, QObject& cible) {
  if (!objet.Nom.isEmpty()) cible.setObjectName(objet.Nom);
  const QMetaObject* meta = cible.metaObject();
  for (const TPropriete& propriete : objet.Proprietes) {
    QStringList chemin = propriete.Nom.split(u'.');
    // Property names must match in case, unlike the keywords of the text.
    const int index = meta->indexOfProperty(chemin.first().toLatin1().constData());
    if (index < 0) Refuser(TexteFiche_RS_ProprieteInconnue, propriete);
    const QMetaProperty meta_propriete = meta->property(index);
    if (!meta_propriete.isWritable()) Refuser(TexteFiche_RS_ProprieteInconnue, propriete);
    bool ecrit = false;
    if (chemin.size() == 1) {
      // Qt converts the value to the type of the property where it can; false means that it could
      // not, and the value is refused below.
      ecrit = meta_propriete.write(&cible, propriete.Valeur);
    } else {
      QVariant gadget = meta_propriete.read(&cible);
      chemin.removeFirst();
      if (!EcrireDansGadget(gadget, chemin, propriete.Valeur)) Refuser(TexteFiche_RS_ProprieteInconnue, propriete);
      // The path was applied to a copy, so the whole gadget is handed back to the object, which
      // goes through the property's own setter. For "Font.Size", that is one write of Font.
      ecrit = meta_propriete.write(&cible, gadget);
    }
    if (!ecrit) Refuser(TexteFiche_RS_ValeurRefusee, propriete);
  }
}
