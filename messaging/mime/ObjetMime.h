#pragma once
// One part of a MIME message: its header lines, the content of a leaf (already
// in its transfer encoding) or the sub-parts of a multipart, and its boundary.
//
// EnChaine() writes the part and its tree:
//   ["MIME-Version: 1.0" CRLF]             container only
//   header lines CRLF                       folded at "; " (TAB continuation),
//                                            non-ASCII words as RFC 2047 Q words
//   multipart: [CRLF preamble CRLF] { CRLF "--" boundary CRLF part }
//              CRLF "--" boundary "--" CRLF
//   leaf:      CRLF trimmed content CRLF
// A multipart with ReduireSiUneSeuleSection and one sub-part is written as
// that sub-part. A part owns its sub-parts. Main thread only.

#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

class QIODevice;

class TObjetMime {
 public:
  TObjetMime(const QString& typeMedia, const QString& codage);
  virtual ~TObjetMime();
  TObjetMime(const TObjetMime&) = delete;
  TObjetMime& operator=(const TObjetMime&) = delete;

  // A complete header line (name, colon, blank, value).
  void AjouterEntete(const QString& entete);
  // A new sub-part, owned by this one.
  TObjetMime* AjouterSection(const QString& typeMedia, const QString& codage);
  TObjetMime* GetSection(int indice) const { return FSections.at(size_t(indice)).get(); }
  int NombreSections() const { return int(FSections.size()); }

  const QStringList& Entetes() const { return FEntetes; }
  const QString& Contenu() const { return FContenu; }
  void SetContenu(const QString& contenu) { FContenu = contenu; }
  const QString& Separateur() const { return FSeparateur; }
  void SetSeparateur(const QString& separateur) { FSeparateur = separateur; }
  bool ReduireSiUneSeuleSection() const { return FReduireSiUneSeuleSection; }
  void SetReduireSiUneSeuleSection(bool reduire) { FReduireSiUneSeuleSection = reduire; }

  virtual QString EnChaine(const QStringList& entetesSupplementaires, bool conteneur) const;

  // The whole device from its start, Base64 in lines of 76 characters (CR LF).
  static QString EncoderEnBase64(QIODevice& flux);
  static QString EncoderEnBase64(const QByteArray& octets);
  // One header line as RFC 2047 text: runs of words holding a character above
  // 127 become one "=?utf-8?Q?...?=" word; a line in ASCII is unchanged.
  static QString EncoderLigneEntete(const QString& ligne);
  // The lines of one header folded at "; ".
  static QStringList PlierEntete(const QString& ligne);

 private:
  QStringList FEntetes;
  QString FContenu;
  std::vector<std::unique_ptr<TObjetMime>> FSections;
  QString FSeparateur;
  bool FReduireSiUneSeuleSection = false;
};
