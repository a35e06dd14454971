/*
 * Turns a QTextDocument into RTF and back. Ecrire walks blocks and fragments into a body,
 * numbering fonts and colours as it meets them, then puts the tables in front. TLecteurRtf goes
 * through the bytes once: `{` pushes the format state, `}` restores it, and text gathers in a
 * buffer that is handed to Texte at braces and control words. MotCle applies control words to the
 * state, and Texte sends the text to the document, a font name or a link instruction according to
 * the current destination.
 */
#include "controls/rtf/TexteRiche.h"

#include <QColor>
#include <QList>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFragment>

#include "foundation/noyau/ChainesRessource.h"
#include "foundation/texte/Encodages.h"

RESOURCESTRING(TexteRiche_RS_PasRtf, "Le texte n'est pas au format RTF.");
RESOURCESTRING(TexteRiche_RS_Tronque, "Le texte RTF est incomplet.");
RESOURCESTRING(TexteRiche_RS_TropProfond, "Le texte RTF imbrique trop de groupes.");

namespace {

// ---- Writing ----

QByteArray TexteRtf(const QString& texte) {
  QByteArray sortie;
  for (const QChar c : texte) {
    const char16_t u = c.unicode();
    if (u == u'\\' || u == u'{' || u == u'}') {
      sortie += '\\';
      sortie += char(u);
    } else if (u == u'\t') {
      sortie += "\\tab ";
    } else if (u == QChar::LineSeparator) {
      sortie += "\\line ";
    } else if (u < 0x80) {
      sortie += char(u);
    } else if (const int octet = u < 0xD800 || u > 0xDFFF ? OctetWindows1252(u) : -1; octet >= 0) {
      sortie += "\\'" + QByteArray::number(octet, 16).rightJustified(2, '0');
    } else {
      sortie += "\\u" + QByteArray::number(int16_t(u)) + '?';
    }
  }
  return sortie;
}

int IndexDe(QList<QString>& liste, const QString& valeur) {
  int index = int(liste.indexOf(valeur));
  if (index < 0) {
    index = int(liste.size());
    liste.append(valeur);
  }
  return index;
}

// ---- Reading ----

struct TEtatRtf {
  // The whole state is saved at `{` and restored at `}`, so a change made inside a group ends with
  // it. A nested group starts with a copy of its parent's state, Ignorer included. The 24
  // half-points are 12 points.
  bool Gras = false;
  bool Italique = false;
  bool Souligne = false;
  int DemiPoints = 24;
  int Couleur = 0;
  int Police = 0;
  int SautUnicode = 1;
  // A destination whose text is not the document's.
  bool Ignorer = false;
  enum class TDestination { Texte, Polices, Couleurs, Instruction, Resultat } Destination = TDestination::Texte;
};

// Good for one reading only, since the tables, the link and the skip count build up in its fields.
// It keeps `rtf` by reference, so the bytes must outlive it.
class TLecteurRtf {
 public:
  TLecteurRtf(const QByteArray& rtf, QTextDocument& document) : FRtf(rtf), FCurseur(&document) {}
  bool Lire(QString& erreur);

 private:
  void MotCle(const QByteArray& mot, bool avecParametre, int parametre);
  void Texte(const QString& texte);
  void FinGroupe(const TEtatRtf& sortant);
  QTextCharFormat Format() const;

  const QByteArray& FRtf;
  QTextCursor FCurseur;
  QList<TEtatRtf> FPile;
  TEtatRtf FEtat;
  QList<QString> FPolices;
  QString FNomPolice;
  QList<QColor> FCouleurs;
  int FRouge = 0, FVert = 0, FBleu = 0;
  QString FInstruction;
  QString FLien;
  // Stack size inside the current field's group, -1 outside a field; FinGroupe drops the link once
  // the stack falls below it.
  int FProfondeurChamp = -1;
  int FSauter = 0;
  bool FPremierBloc = true;
};

QTextCharFormat TLecteurRtf::Format() const {
  QTextCharFormat format;
  format.setFontWeight(FEtat.Gras ? QFont::Bold : QFont::Normal);
  format.setFontItalic(FEtat.Italique);
  format.setFontUnderline(FEtat.Souligne);
  format.setFontPointSize(FEtat.DemiPoints / 2.0);
  if (FEtat.Police >= 0 && FEtat.Police < FPolices.size() && !FPolices[FEtat.Police].isEmpty())
    format.setFontFamilies({FPolices[FEtat.Police]});
  if (FEtat.Couleur > 0 && FEtat.Couleur < FCouleurs.size() && FCouleurs[FEtat.Couleur].isValid())
    format.setForeground(FCouleurs[FEtat.Couleur]);
  if (!FLien.isEmpty() && FEtat.Destination == TEtatRtf::TDestination::Resultat) {
    format.setAnchor(true);
    format.setAnchorHref(FLien);
  }
  return format;
}

void TLecteurRtf::Texte(const QString& texte) {
  if (texte.isEmpty()) return;
  switch (FEtat.Destination) {
    case TEtatRtf::TDestination::Polices: FNomPolice += texte; return;
    case TEtatRtf::TDestination::Couleurs: return;
    case TEtatRtf::TDestination::Instruction: FInstruction += texte; return;
    case TEtatRtf::TDestination::Texte:
    case TEtatRtf::TDestination::Resultat:
      if (FEtat.Ignorer) return;
      FCurseur.insertText(texte, Format());
      return;
  }
}

void TLecteurRtf::MotCle(const QByteArray& mot, bool avecParametre, int parametre) {
  // A word without a number counts as 1, so \b turns bold on and \b0 turns it off.
  const int valeur = avecParametre ? parametre : 1;
  if (mot == "b") FEtat.Gras = valeur != 0;
  else if (mot == "i") FEtat.Italique = valeur != 0;
  else if (mot == "ul") FEtat.Souligne = valeur != 0;
  else if (mot == "ulnone") FEtat.Souligne = false;
  else if (mot == "fs") FEtat.DemiPoints = std::clamp(valeur, 2, 3276);
  else if (mot == "cf") FEtat.Couleur = valeur;
  else if (mot == "f") {
    // In the font table \fN declares entry N: \f3 in an empty list adds entries 0 to 3, nameless
    // until FinGroupe fills them. The 4096 limit keeps a huge number from growing the list.
    if (FEtat.Destination == TEtatRtf::TDestination::Polices) {
      while (FPolices.size() <= valeur && valeur < 4096) FPolices.append(QString());
      FNomPolice.clear();
    }
    FEtat.Police = valeur;
  } else if (mot == "uc") FEtat.SautUnicode = std::clamp(valeur, 0, 8);
  else if (mot == "u") {
    Texte(QString(QChar(char16_t(int16_t(parametre)))));
    FSauter = FEtat.SautUnicode;
  } else if (mot == "plain") {
    FEtat.Gras = FEtat.Italique = FEtat.Souligne = false;
    FEtat.DemiPoints = 24;
    FEtat.Couleur = 0;
  } else if (mot == "par") {
    if (!FEtat.Ignorer && (FEtat.Destination == TEtatRtf::TDestination::Texte ||
                           FEtat.Destination == TEtatRtf::TDestination::Resultat))
      FCurseur.insertBlock();
  } else if (mot == "pard") {
    QTextBlockFormat bloc = FCurseur.blockFormat();
    bloc.setAlignment(Qt::AlignLeft);
    FCurseur.setBlockFormat(bloc);
  } else if (mot == "qc" || mot == "qr" || mot == "qj" || mot == "ql") {
    QTextBlockFormat bloc = FCurseur.blockFormat();
    bloc.setAlignment(mot == "qc" ? Qt::AlignHCenter : mot == "qr" ? Qt::AlignRight : mot == "qj" ? Qt::AlignJustify
                                                                                                   : Qt::AlignLeft);
    FCurseur.setBlockFormat(bloc);
  } else if (mot == "line") Texte(QString(QChar::LineSeparator));
  else if (mot == "tab") Texte(QStringLiteral("\t"));
  else if (mot == "fonttbl") FEtat.Destination = TEtatRtf::TDestination::Polices;
  else if (mot == "colortbl") FEtat.Destination = TEtatRtf::TDestination::Couleurs;
  else if (mot == "red") FRouge = valeur;
  else if (mot == "green") FVert = valeur;
  else if (mot == "blue") FBleu = valeur;
  else if (mot == "field") FProfondeurChamp = int(FPile.size());
  else if (mot == "fldinst") {
    FEtat.Destination = TEtatRtf::TDestination::Instruction;
    FEtat.Ignorer = false;
    FInstruction.clear();
  } else if (mot == "fldrslt") {
    FEtat.Destination = TEtatRtf::TDestination::Resultat;
    FEtat.Ignorer = false;
  } else if (mot == "stylesheet" || mot == "info" || mot == "pict" || mot == "header" || mot == "footer")
    FEtat.Ignorer = true;
}

void TLecteurRtf::FinGroupe(const TEtatRtf& sortant) {
  // Closing the table as a whole brings back a destination other than Polices and carries no name;
  // the inner {\fN name;} groups go on to the block below.
  if (sortant.Destination == TEtatRtf::TDestination::Polices && FEtat.Destination != TEtatRtf::TDestination::Polices)
    return;
  if (sortant.Destination == TEtatRtf::TDestination::Polices && !FNomPolice.isEmpty()) {
    QString nom = FNomPolice.trimmed();
    if (nom.endsWith(u';')) nom.chop(1);
    if (sortant.Police >= 0 && sortant.Police < FPolices.size()) FPolices[sortant.Police] = nom;
    FNomPolice.clear();
  }
  // Ecrire puts the address in a group inside \fldinst, so this runs at both closings.
  // FInstruction is left as it is, and the second pass finds the same address.
  if (sortant.Destination == TEtatRtf::TDestination::Instruction) {
    // HYPERLINK "url"
    const QString instruction = FInstruction.trimmed();
    FLien.clear();
    if (instruction.startsWith(QLatin1String("HYPERLINK"), Qt::CaseInsensitive)) {
      const qsizetype debut = instruction.indexOf(u'"');
      const qsizetype fin = debut >= 0 ? instruction.indexOf(u'"', debut + 1) : -1;
      if (fin > debut) FLien = instruction.mid(debut + 1, fin - debut - 1);
    }
  }
  // Tested after the pop. With \field read at stack size 2, closing \fldinst or \fldrslt leaves 2
  // and keeps the link; closing the field itself leaves 1 and ends it.
  if (FProfondeurChamp >= 0 && FPile.size() < FProfondeurChamp) {
    FProfondeurChamp = -1;
    FLien.clear();
  }
}

bool TLecteurRtf::Lire(QString& erreur) {
  const qsizetype n = FRtf.size();
  qsizetype i = 0;
  while (i < n && (FRtf[i] == ' ' || FRtf[i] == '\r' || FRtf[i] == '\n' || FRtf[i] == '\t')) ++i;
  if (!FRtf.mid(i, 6).startsWith("{\\rtf")) {
    erreur = ChargerChaine(TexteRiche_RS_PasRtf);
    return false;
  }
  // The text read since the last control word or group.
  QString tampon;
  // Texte formats with FEtat as it stands, so the buffer must be emptied before a brace or a
  // control word changes it, or the text would take the wrong style.
  auto vider = [&] {
    Texte(tampon);
    tampon.clear();
  };
  auto ansi = [&](char octet) { tampon += DepuisWindows1252(&octet, 1); };
  bool fini = false;
  while (i < n && !fini) {
    const char c = FRtf[i];
    if (c == '{') {
      vider();
      if (FPile.size() >= TTexteRiche::ProfondeurMaximale) {
        erreur = ChargerChaine(TexteRiche_RS_TropProfond);
        return false;
      }
      FPile.append(FEtat);
      ++i;
    } else if (c == '}') {
      vider();
      if (FPile.isEmpty()) {
        erreur = ChargerChaine(TexteRiche_RS_PasRtf);
        return false;
      }
      // FinGroupe compares the state being left with the one restored, so it needs this copy and
      // must come after the pop.
      const TEtatRtf sortant = FEtat;
      FEtat = FPile.takeLast();
      FinGroupe(sortant);
      ++i;
      // The group opened by {\rtf has closed: what follows it is not read.
      if (FPile.isEmpty()) fini = true;
    } else if (c == '\\') {
      if (i + 1 >= n) break;
      const char s = FRtf[i + 1];
      if (std::isalpha(static_cast<unsigned char>(s))) {
        qsizetype j = i + 1;
        while (j < n && std::isalpha(static_cast<unsigned char>(FRtf[j]))) ++j;
        const QByteArray mot = FRtf.mid(i + 1, j - i - 1);
        bool avecParametre = false;
        int64_t parametre = 0;
        bool negatif = false;
        if (j < n && FRtf[j] == '-') {
          negatif = true;
          ++j;
        }
        while (j < n && std::isdigit(static_cast<unsigned char>(FRtf[j]))) {
          avecParametre = true;
          // Digits past this bound are read but no longer counted. The value reaches 9,999,999 at
          // most, so a long number cannot overflow, and MotCle receives it cut to ±1,000,000.
          if (parametre < 1000000) parametre = parametre * 10 + (FRtf[j] - '0');
          ++j;
        }
        if (negatif) parametre = -parametre;
        // One space ends a control word and belongs to it; a second one is text.
        if (j < n && FRtf[j] == ' ') ++j;
        if (mot == "u") {
          // The buffer is not flushed here, so the two halves of a surrogate pair reach insertText
          // in one string. Values from 32768 to 65535 are taken too, as the unsigned form of the
          // same unit.
          tampon += QChar(char16_t(int16_t(std::clamp<int64_t>(parametre, -32768, 65535))));
          FSauter = FEtat.SautUnicode;
          i = j;
          continue;
        }
        vider();
        if (FSauter > 0) {
          --FSauter;
        } else {
          FSauter = 0;
          MotCle(mot, avecParametre, int(std::clamp<int64_t>(parametre, -1000000, 1000000)));
        }
        i = j;
      } else if (s == '\'') {
        // Leaving the loop with `fini` still false makes a cut escape end in the incomplete-text
        // error.
        if (i + 3 >= n) break;
        bool ok = false;
        const int octet = FRtf.mid(i + 2, 2).toInt(&ok, 16);
        i += 4;
        if (FSauter > 0) {
          --FSauter;
        } else if (ok) {
          ansi(char(octet));
        }
      } else if (s == '*') {
        FEtat.Ignorer = true;
        i += 2;
      } else {
        // \\, \{, \}, and the other control symbols (\~ a no-break space).
        if (s == '\\' || s == '{' || s == '}') {
          if (FSauter > 0)
            --FSauter;
          else
            tampon += QLatin1Char(s);
        } else if (s == '~') {
          tampon += QChar(0xA0);
        }
        i += 2;
      }
    } else if (c == ';' && FEtat.Destination == TEtatRtf::TDestination::Couleurs) {
      // A first `;` with no component set is the automatic colour, stored as an invalid QColor
      // that Format ignores. Later entries of all zeros are real black:
      // \colortbl;\red0\green0\blue0; makes black entry 1.
      FCouleurs.append(FCouleurs.isEmpty() && FRouge == 0 && FVert == 0 && FBleu == 0 ? QColor()
                                                                                     : QColor(FRouge, FVert, FBleu));
      FRouge = FVert = FBleu = 0;
      ++i;
    } else if (c == '\r' || c == '\n') {
      ++i;
    } else {
      if (FSauter > 0)
        --FSauter;
      else if (static_cast<unsigned char>(c) < 0x80)
        tampon += QLatin1Char(c);
      else
        ansi(c);
      ++i;
    }
  }
  vider();
  if (!fini) {
    erreur = ChargerChaine(TexteRiche_RS_Tronque);
    return false;
  }
  return true;
}

}  // namespace

QByteArray TTexteRiche::Ecrire(const QTextDocument& document) {
  QList<QString> polices{QStringLiteral("Arial")};
  QList<QString> couleurs;
  QByteArray corps;
  bool premier = true;
  for (QTextBlock bloc = document.begin(); bloc.isValid(); bloc = bloc.next()) {
    // \par goes between blocks, not after the last, because the reader begins with one block in
    // place; a trailing one would add an empty paragraph.
    if (!premier) corps += "\\par\n";
    premier = false;
    // A block inserted by the reader inherits the alignment of the one before, so \pard resets it
    // each time.
    corps += "\\pard";
    const Qt::Alignment alignement = bloc.blockFormat().alignment() & Qt::AlignHorizontal_Mask;
    if (alignement & Qt::AlignHCenter) corps += "\\qc";
    else if (alignement & Qt::AlignRight) corps += "\\qr";
    else if (alignement & Qt::AlignJustify) corps += "\\qj";
    corps += ' ';
    QString lien;
    for (auto it = bloc.begin(); !it.atEnd(); ++it) {
      const QTextFragment fragment = it.fragment();
      if (!fragment.isValid()) continue;
      const QTextCharFormat format = fragment.charFormat();
      const QString href = format.isAnchor() ? format.anchorHref() : QString();
      // Neighbouring fragments with the same address share one field. A change closes the open
      // one, its two braces ending \fldrslt and \field, before a new one starts.
      if (href != lien) {
        if (!lien.isEmpty()) corps += "}}";
        if (!href.isEmpty())
          corps += "{\\field{\\*\\fldinst{HYPERLINK \"" + TexteRtf(href) + "\"}}{\\fldrslt ";
        lien = href;
      }
      const QStringList familles = format.fontFamilies().toStringList();
      const int police = familles.isEmpty() ? 0 : IndexDe(polices, familles.first());
      // A fragment without a point size is written as 12 points; 10.5 points gives \fs21.
      const double points = format.fontPointSize() > 0 ? format.fontPointSize() : 12.0;
      corps += "{\\f" + QByteArray::number(police) + "\\fs" + QByteArray::number(qRound(points * 2));
      if (format.fontWeight() >= QFont::Bold) corps += "\\b";
      if (format.fontItalic()) corps += "\\i";
      if (format.fontUnderline() && !format.isAnchor()) corps += "\\ul";
      if (format.hasProperty(QTextFormat::ForegroundBrush)) {
        const QColor couleur = format.foreground().color();
        corps += "\\cf" + QByteArray::number(IndexDe(couleurs, couleur.name()) + 1);
      }
      corps += ' ' + TexteRtf(fragment.text()) + '}';
    }
    if (!lien.isEmpty()) corps += "}}";
  }
  // The tables can only be written now: the loop above had to finish filling `polices` and
  // `couleurs`.
  QByteArray rtf = "{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1\n{\\fonttbl";
  for (int k = 0; k < polices.size(); ++k) rtf += "{\\f" + QByteArray::number(k) + ' ' + TexteRtf(polices[k]) + ";}";
  rtf += "}\n{\\colortbl;";
  for (const QString& nom : couleurs) {
    const QColor c(nom);
    rtf += "\\red" + QByteArray::number(c.red()) + "\\green" + QByteArray::number(c.green()) + "\\blue" +
           QByteArray::number(c.blue()) + ';';
  }
  rtf += "}\n" + corps + "}\n";
  return rtf;
}

bool TTexteRiche::Lire(const QByteArray& rtf, QTextDocument& document, QString* erreur) {
  // Read once aside, so that a refused text leaves the document as it was.
  QTextDocument essai;
  QString message;
  if (!TLecteurRtf(rtf, essai).Lire(message)) {
    if (erreur) *erreur = message;
    return false;
  }
  // The trial has accepted these same bytes, so the second reading, with a fresh reader, takes the
  // same path and is not refused after the clear.
  document.clear();
  return TLecteurRtf(rtf, document).Lire(message);
}
