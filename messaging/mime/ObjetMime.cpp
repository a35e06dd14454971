/*
 * Holds a tree of MIME parts and writes it out as mail text. A part has header lines and either
 * content or child sections; EnChaine walks down the tree, folds each header at its parameters,
 * encodes what is not ASCII and puts the boundaries between the sections. The separator has to be
 * set on a part with several sections and must match the boundary named in its Content-Type, since
 * nothing here links the two. The base64 helpers prepare content that is then stored as text.
 */
#include "messaging/mime/ObjetMime.h"

#include <QIODevice>

namespace {

const QString FinLigneMime = QStringLiteral("\r\n");

bool EstBlancMime(QChar c) { return c == u' ' || c == u'\t'; }

// The token's UTF-8 bytes, each outside the safe set as "=" and two digits.
QString EncoderMotQ(const QString& mot) {
  // "=", "?", "_" and the blank are left out because they have a meaning of their own inside an
  // encoded word. "é" becomes "=C3=A9" and a blank "=20".
  static const QByteArray sures = "!*+-/0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
  static const char chiffres[] = "0123456789ABCDEF";
  QString resultat;
  for (const char octet : mot.toUtf8()) {
    if (sures.contains(octet)) {
      resultat += QLatin1Char(octet);
    } else {
      // Made unsigned first: a negative char shifted right would give a negative index into the
      // digits.
      const auto o = uint8_t(octet);
      resultat += QLatin1Char('=');
      resultat += QLatin1Char(chiffres[o >> 4]);
      resultat += QLatin1Char(chiffres[o & 15]);
    }
  }
  return resultat;
}

bool ContientNonAsciiMime(const QString& texte) {
  for (const QChar c : texte)
    if (c.unicode() > 127)
      return true;
  return false;
}

// Leading and trailing blanks and control characters removed (as Trim).
QString RognerContenu(const QString& texte) {
  // The limit of 32 covers CR, LF and tab, so EnChaine alone decides the line ends around the
  // content. A text of blanks only gives an empty string.
  qsizetype debut = 0;
  qsizetype fin = texte.size();
  while (debut < fin && texte.at(debut).unicode() <= 32)
    ++debut;
  while (fin > debut && texte.at(fin - 1).unicode() <= 32)
    --fin;
  return texte.mid(debut, fin - debut);
}

}  // namespace

TObjetMime::TObjetMime(const QString& typeMedia, const QString& codage) {
  FEntetes.append(QStringLiteral("Content-Type: ") + typeMedia);
  // Multipart containers pass an empty encoding and get no such header.
  if (!codage.isEmpty())
    FEntetes.append(QStringLiteral("Content-Transfer-Encoding: ") + codage);
}

TObjetMime::~TObjetMime() = default;

void TObjetMime::AjouterEntete(const QString& entete) { FEntetes.append(entete); }

TObjetMime* TObjetMime::AjouterSection(const QString& typeMedia, const QString& codage) {
  // The parent owns the section. The returned pointer stays valid when more sections are added,
  // since the vector moves the owning pointers and not the objects.
  FSections.push_back(std::make_unique<TObjetMime>(typeMedia, codage));
  return FSections.back().get();
}

QStringList TObjetMime::PlierEntete(const QString& ligne) {
  QStringList lignes;
  QString reste = ligne;
  qsizetype depart = 0;
  for (;;) {
    qsizetype i = reste.indexOf(QStringLiteral("; "), depart);
    // A ";" after a blank (" ; ") is not a parameter separator.
    while (i >= 2 && EstBlancMime(reste.at(i - 1)))
      i = reste.indexOf(QStringLiteral("; "), i + 1);
    if (i < 0)
      break;
    lignes.append(reste.left(i + 1));
    // The tab takes the place of the blank after ";" and marks a continuation line; the search
    // resumes behind it. A Content-Type with a boundary thus gives "Content-Type:
    // multipart/mixed;" and then the boundary on a line of its own.
    reste = QLatin1Char('\t') + reste.mid(i + 2);
    depart = 1;
  }
  lignes.append(reste);
  return lignes;
}

QString TObjetMime::EncoderLigneEntete(const QString& ligne) {
  if (!ContientNonAsciiMime(ligne))
    return ligne;
  // Runs of blanks and runs of other characters.
  QStringList jetons;
  // Blanks and words alternate as tokens, so joining them again gives back the exact line.
  for (qsizetype i = 0; i < ligne.size();) {
    const bool blanc = EstBlancMime(ligne.at(i));
    qsizetype j = i + 1;
    while (j < ligne.size() && EstBlancMime(ligne.at(j)) == blanc)
      ++j;
    jetons.append(ligne.mid(i, j - i));
    i = j;
  }
  const qsizetype n = jetons.size();
  std::vector<bool> encoder(size_t(n), false);
  bool guillemetsAEncoder = false;
  for (qsizetype k = 0; k < n; ++k) {
    encoder[size_t(k)] = ContientNonAsciiMime(jetons.at(k));
    if (encoder[size_t(k)] && jetons.at(k).contains(u'"'))
      guillemetsAEncoder = true;
  }
  // Once a token with a quote is encoded, the others with a quote follow, so that an opening quote
  // is not hidden in an encoded word while its closing one stays bare.
  if (guillemetsAEncoder)
    for (qsizetype k = 0; k < n; ++k)
      if (jetons.at(k).contains(u'"'))
        encoder[size_t(k)] = true;
  std::vector<QString> encodes;
  encodes.resize(size_t(n));
  for (qsizetype k = 0; k < n; ++k)
    encodes[size_t(k)] = EncoderMotQ(jetons.at(k));
  // The frame "=?utf-8?Q?" "?=" costs 12: a shorter gap joins two words.
  constexpr qsizetype CoutCadre = 12;
  // Last token to encode so far; -1 keeps the text before the first one, such as the header name,
  // out of any joining.
  qsizetype precedent = -1;
  for (qsizetype k = 0; k < n; ++k) {
    if (!encoder[size_t(k)])
      continue;
    if (precedent >= 0 && precedent + 1 < k) {
      qsizetype surcout = 0;
      for (qsizetype m = precedent + 1; m < k; ++m)
        surcout += encodes[size_t(m)].size() - jetons.at(m).size();
      // A blank costs 2 more once encoded: a gap of 5 blanks costs 10 and is joined, one of 6
      // costs 12 and is not. In "été à Paris" the blank between the first two words is joined,
      // giving "=?utf-8?Q?=C3=A9t=C3=A9=20=C3=A0?= Paris".
      if (surcout < CoutCadre)
        for (qsizetype m = precedent + 1; m < k; ++m)
          encoder[size_t(m)] = true;
    }
    precedent = k;
  }
  QString resultat;
  // No step in the loop header: both branches move k forward themselves, the second over a whole
  // run that shares one frame.
  for (qsizetype k = 0; k < n;) {
    if (!encoder[size_t(k)]) {
      resultat += jetons.at(k++);
      continue;
    }
    resultat += QStringLiteral("=?utf-8?Q?");
    while (k < n && encoder[size_t(k)])
      resultat += encodes[size_t(k++)];
    resultat += QStringLiteral("?=");
  }
  return resultat;
}

QString TObjetMime::EnChaine(const QStringList& entetesSupplementaires, bool conteneur) const {
  // A reduced level vanishes with its own headers and boundary. The extra headers and the
  // container flag pass to the only child, which may be reduced in turn.
  if (FSections.size() == 1 && FReduireSiUneSeuleSection)
    return FSections.front()->EnChaine(entetesSupplementaires, conteneur);
  QString texte;
  if (conteneur)
    texte += QStringLiteral("MIME-Version: 1.0") + FinLigneMime;
  for (const QString& entete : FEntetes + entetesSupplementaires)
    for (const QString& ligne : PlierEntete(entete))
      texte += EncoderLigneEntete(ligne) + FinLigneMime;
  if (!FSections.empty()) {
    if (conteneur)
      texte += FinLigneMime + QStringLiteral("This is a multi-part message in MIME format.") + FinLigneMime;
    // Children are written with the flag off, so MIME-Version and the notice for old readers
    // appear once, at the outermost level.
    for (const auto& section : FSections)
      texte += FinLigneMime + QStringLiteral("--") + FSeparateur + FinLigneMime + section->EnChaine({}, false);
    texte += FinLigneMime + QStringLiteral("--") + FSeparateur + QStringLiteral("--") + FinLigneMime;
  } else {
    // The first line end makes the empty line that separates headers from content.
    texte += FinLigneMime + RognerContenu(FContenu) + FinLigneMime;
  }
  return texte;
}

QString TObjetMime::EncoderEnBase64(const QByteArray& octets) {
  const QByteArray base64 = octets.toBase64();
  QString texte;
  // Two characters of line end per 76 of data is size / 38. For 152 characters, 158 are reserved
  // and 154 written.
  texte.reserve(base64.size() + base64.size() / 38 + 2);
  for (qsizetype i = 0; i < base64.size(); i += 76) {
    texte += QLatin1String(base64.mid(i, 76));
    // No line end after the last line; EnChaine adds it.
    if (i + 76 < base64.size())
      texte += FinLigneMime;
  }
  return texte;
}

QString TObjetMime::EncoderEnBase64(QIODevice& flux) {
  // Goes back to the start, so a device already read in part is still encoded whole. The entire
  // content is held in memory.
  flux.seek(0);
  return EncoderEnBase64(flux.readAll());
}
