#pragma once
// One HTML mail, a MIME tree of fixed shape:
//   root      multipart/mixed; boundary="S"                 (reduced when alone)
//   Corps     multipart/related; type="text/html"; boundary="S_Corps" (reduced)
//   SectionHtml text/html; charset="us-ascii", 7bit          (the body)
//   attachments: parts 1, 2... of the root, base64.
// EntetesEtContenu() gives the text that goes after SMTP DATA, in ASCII:
// MIME-Version, the remaining part's headers, From, Reply-To, Sender, TO, CC,
// Subject, Date, X-Mailer, Message-ID, then the body; hidden-copy recipients
// are in no header. Header texts holding CR or LF, and recipients with "<"
// and no ">", are refused (ECourrierHtml naming the field). Main thread only.

#include <QStringList>
#include <array>

#include "foundation/noyau/Exceptions.h"
#include "messaging/mime/ObjetMime.h"

struct TypeParametresSmtp;

class ECourrierHtml : public TExceptionDerivee<ECourrierHtml, Exception> {
 public:
  static constexpr const char* NomClasse = "ECourrierHtml";
  using TExceptionDerivee::TExceptionDerivee;
};

class TCourrierHtml : public TObjetMime {
 public:
  enum class TypeDestinataire { Direct, EnCopie, EnCopieCachee };

  explicit TCourrierHtml(const QString& separateur);

  void AjouterDestinataire(const QString& destinataire, TypeDestinataire type);
  void AjouterDestinataire(const QStringList& destinataires, TypeDestinataire type);
  QStringList GetDestinataires(TypeDestinataire type) const { return FDestinataires[size_t(type)]; }

  // The whole mail text for DATA (ends with CR LF).
  QString EntetesEtContenu(const TypeParametresSmtp& parametres) const;
  // The bare addresses of every kind, in order, for RCPT TO.
  QStringList AdressesDestinataires() const;

  // The body part's content with its entities decoded (ASCII entities kept);
  // setting it stores every character outside ASCII as an entity.
  QString ContenuHtml() const;
  void SetContenuHtml(const QString& contenu);

  // A new attachment part; `pieceJointe` may be null (a part without content).
  TObjetMime* AjouterPieceJointe(QIODevice* pieceJointe, const QString& nomPieceJointe);
  // Turns the sent mail into the copy kept for the sender.
  void CreerCopieDeSauvegarde(const QString& adresseCopie);

  TObjetMime* Corps() const { return GetSection(0); }
  TObjetMime* SectionHtml() const { return Corps()->GetSection(0); }

  QString Titre;
  QString NomMailer;
  QString Identifiant;  // Message-ID without its angle brackets
  QString DateRfc822;
  QString DeLaPartDe;   // Sender header; empty: none

  // Each address of `email` (split at ";") in angle brackets, after the
  // quoted display name when there is one; quotes and angle brackets become "_".
  static QStringList FormerAdresseEMail(const QString& prenom, const QString& nom, const QString& email);
  // "Fri, 18 Dec 2026 00:40:22 +0100": local time and the system zone.
  static QString GetDateRfc822();
  // The same for a given local time and a Windows bias (UTC = local + bias minutes).
  static QString GetDateRfc822(double maintenant, int biaisMinutes);
  // Everything after the first "."; empty without one.
  static QString ExtraireExtension(const QString& nomCompletFichier);
  // The media type of an extension (case-sensitive); "application/octet-stream" else.
  static QString TypeMediaExtension(const QString& extension);
  static QString DebutHTML(const QString& titre);
  static QString FinHTML();

 private:
  std::array<QStringList, 3> FDestinataires;
};
