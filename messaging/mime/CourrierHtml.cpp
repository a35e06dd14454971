/*
 * Builds one HTML mail as a MIME tree and turns it into the text and the address list that an SMTP
 * send needs. The constructor lays out the nested parts, the content, attachment and recipient
 * methods fill them, and EntetesEtContenu checks the header texts before it hands its own headers
 * to EnChaine of the base class. The recipient lists are shared by the headers, the RCPT TO
 * addresses and the banner of the kept copy. CreerCopieDeSauvegarde rewrites the mail in place, so
 * it must come after the real send.
 */
#include "messaging/mime/CourrierHtml.h"

#include <QDateTime>
#include <QIODevice>
#include <QTimeZone>

#include "foundation/dates/DateTime.h"
#include "foundation/dates/Format.h"
#include "foundation/noyau/ChainesRessource.h"
#include "foundation/texte/EntitesCaracteres.h"
#include "foundation/texte/Encodages.h"
#include "foundation/texte/OutilsChaines.h"
#include "messaging/mime/EntiteHtml.h"
#include "messaging/parametres/ParametresInternet.h"

RESOURCESTRING(CourrierHtml_RS_EnvoyeLe, "Mail envoyé le ");
RESOURCESTRING(CourrierHtml_RS_AuDestinataire, "aux destinataires suivants :");
RESOURCESTRING(CourrierHtml_RS_DestinDirect, "A:");
RESOURCESTRING(CourrierHtml_RS_DestinEnCopie, "Cc:");
RESOURCESTRING(CourrierHtml_RS_DestinCopieCachee, "Cci:");
RESOURCESTRING(CourrierHtml_RS_FinDeLigneInterdite,
               "Le champ « %s » du courrier électronique contient un retour à la ligne : %s");
RESOURCESTRING(CourrierHtml_RS_AdresseIncomplete,
               "Adresse de destinataire incorrecte (« < » sans « > ») : %s");

namespace {

const QString FinLigneCourrier = QStringLiteral("\r\n");

// English names written out here, since the mail date format does not follow the system language.
// GetDateRfc822 indexes them with DayOfWeek - 1 and month - 1, so Sunday and January must stay
// first.
const char* const JoursRfc822[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
const char* const MoisRfc822[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                  "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

struct TTypeMedia {
  const char* Extension;
  const char* Type;
};

// Searched from the top by TypeMediaExtension, which stops at the first match: a second entry for
// an extension would not be reached. Keys are in lower case without the dot and are compared
// exactly.
constexpr TTypeMedia TypesMedia[] = {
    {"txt", "text/plain"},
    {"htm", "text/html"},
    {"html", "text/html"},
    {"css", "text/css"},
    {"png", "image/png"},
    {"gif", "image/gif"},
    {"jpg", "image/jpeg"},
    {"jpeg", "image/jpeg"},
    {"bmp", "image/bmp"},
    {"tif", "image/tiff"},
    {"bz2", "application/x-bzip"},
    {"gz", "application/x-gzip"},
    {"tar", "application/x-tar"},
    {"zip", "application/zip"},
    {"aif", "audio/aiff"},
    {"aiff", "audio/aiff"},
    {"mid", "audio/mid"},
    {"midi", "audio/mid"},
    {"mp3", "audio/mpeg"},
    {"ogg", "audio/ogg"},
    {"wav", "audio/wav"},
    {"wma", "audio/x-ms-wma"},
    {"asf", "video/x-ms-asf"},
    {"asx", "video/x-ms-asf"},
    {"avi", "video/avi"},
    {"mpg", "video/mpeg"},
    {"mpeg", "video/mpeg"},
    {"wmv", "video/x-ms-wmv"},
    {"wmx", "video/x-ms-wmx"},
    {"xml", "text/xml"},
    {"xsl", "text/xsl"},
    {"doc", "application/msword"},
    {"rtf", "application/msword"},
    {"xls", "application/excel"},
    {"pps", "application/vnd.ms-powerpoint"},
    {"ppt", "application/vnd.ms-powerpoint"},
    {"pdf", "application/pdf"},
    {"ai", "application/postscript"},
    {"eps", "application/postscript"},
    {"psd", "image/psd"},
    {"swf", "application/x-shockwave-flash"},
    {"ra", "audio/vnd.rn-realaudio"},
    {"ram", "audio/x-pn-realaudio"},
    {"rm", "application/vnd.rn-realmedia"},
    {"rv", "video/vnd.rn-realvideo"},
    {"exe", "application/x-msdownload"},
};

// Works on its own copy of the text and replaces one character by one, so the length does not
// change. These three characters delimit the quoted name and the address that FormerAdresseEMail
// puts together.
QString RemplacerCaracteresInterdits(QString texte) {
  for (QChar& c : texte)
    if (c == u'"' || c == u'<' || c == u'>')
      c = u'_';
  return texte;
}

// A header text must stay on its line: CR or LF would start another header.
void VerifierSansFinDeLigne(const QString& champ, const QString& valeur) {
  // The refused value is quoted in the message with its line ends turned into blanks, so that the
  // error text itself stays on one line.
  if (valeur.contains(u'\r') || valeur.contains(u'\n'))
    throw ECourrierHtml(Format(ChargerChaine(CourrierHtml_RS_FinDeLigneInterdite),
                               {champ, QString(valeur).replace(u'\r', u' ').replace(u'\n', u' ')}));
}

// NAME: first, / TAB middle, / TAB last (one header line each).
void AjouterLignesAdresses(QStringList& lignes, const QString& nom, const QStringList& entrees) {
  // An empty list adds no line at all, so a mail without copies gets no CC header. The leading tab
  // makes the later lines continuations of the first one, and the comma is left off the last
  // entry.
  for (qsizetype i = 0; i < entrees.size(); ++i) {
    QString ligne = i == 0 ? nom + QStringLiteral(": ") + entrees.at(i) : QLatin1Char('\t') + entrees.at(i);
    if (i + 1 < entrees.size())
      ligne += QLatin1Char(',');
    lignes.append(ligne);
  }
}

}  // namespace

// With no attachment the root and Corps hold one section each, so both are skipped on output and
// the mail is a plain text/html message. The first attachment gives the root a second section, and
// the multipart/mixed level then appears.
TCourrierHtml::TCourrierHtml(const QString& separateur)
    : TObjetMime(Format(QStringLiteral("multipart/mixed; boundary=\"%s\""), {separateur}), QString()) {
  SetSeparateur(separateur);
  SetReduireSiUneSeuleSection(true);
  // The inner boundary is derived from the outer one so that the two nested levels do not share
  // the same delimiter.
  const QString separateurCorps = separateur + QStringLiteral("_Corps");
  // Must be the first section added to the root, and the HTML part the first one of Corps: Corps()
  // and SectionHtml() find them at index 0.
  TObjetMime* corps = AjouterSection(
      Format(QStringLiteral("multipart/related; type=\"%0:s\"; boundary=\"%1:s\""), {"text/html", separateurCorps}),
      QString());
  corps->SetSeparateur(separateurCorps);
  corps->SetReduireSiUneSeuleSection(true);
  corps->AjouterSection(QStringLiteral("text/html; charset=\"us-ascii\""), QStringLiteral("7bit"));
}

// The kind is the index in FDestinataires, in the order of the enum. Entries are stored as given,
// duplicates included; they are checked when the mail text or the address list is asked for.
void TCourrierHtml::AjouterDestinataire(const QString& destinataire, TypeDestinataire type) {
  FDestinataires[size_t(type)].append(destinataire);
}

void TCourrierHtml::AjouterDestinataire(const QStringList& destinataires, TypeDestinataire type) {
  FDestinataires[size_t(type)].append(destinataires);
}

QString TCourrierHtml::EntetesEtContenu(const TypeParametresSmtp& parametres) const {
  // All checks run before any text is built, so a refused field raises ECourrierHtml and no
  // partial mail comes out.
  VerifierSansFinDeLigne(QStringLiteral("NomExpediteur"), parametres.NomExpediteur);
  VerifierSansFinDeLigne(QStringLiteral("AdresseExpediteur"), parametres.AdresseExpediteur);
  VerifierSansFinDeLigne(QStringLiteral("AdresseReponse"), parametres.AdresseReponse);
  VerifierSansFinDeLigne(QStringLiteral("DeLaPartDe"), DeLaPartDe);
  VerifierSansFinDeLigne(QStringLiteral("Titre"), Titre);
  VerifierSansFinDeLigne(QStringLiteral("DateRfc822"), DateRfc822);
  VerifierSansFinDeLigne(QStringLiteral("NomMailer"), NomMailer);
  VerifierSansFinDeLigne(QStringLiteral("Identifiant"), Identifiant);
  for (const QStringList& liste : FDestinataires)
    for (const QString& entree : liste)
      VerifierSansFinDeLigne(QStringLiteral("Destinataire"), entree);

  // FormerAdresseEMail returns one entry per address, and From takes the first: a sender address
  // "a@b;c@d" gives <a@b>.
  const QStringList expediteurs = FormerAdresseEMail(QString(), parametres.NomExpediteur, parametres.AdresseExpediteur);
  QStringList lignes;
  lignes.append(QStringLiteral("From: ") + expediteurs.value(0));
  if (!parametres.AdresseReponse.isEmpty())
    lignes.append(QStringLiteral("Reply-To: ") + parametres.AdresseReponse);
  if (!DeLaPartDe.isEmpty())
    lignes.append(QStringLiteral("Sender: ") + DeLaPartDe);
  // Every recipient hidden: the addresses go in RCPT TO only.
  if (!parametres.TousEnCopieCachee) {
    AjouterLignesAdresses(lignes, QStringLiteral("TO"), FDestinataires[size_t(TypeDestinataire::Direct)]);
    AjouterLignesAdresses(lignes, QStringLiteral("CC"), FDestinataires[size_t(TypeDestinataire::EnCopie)]);
  }
  lignes.append(QStringLiteral("Subject: ") + Titre);
  lignes.append(QStringLiteral("Date: ") + DateRfc822);
  lignes.append(QStringLiteral("X-Mailer: ") + NomMailer);
  lignes.append(QStringLiteral("Message-ID: <") + Identifiant + QLatin1Char('>'));
  // The root is written as the outermost container, which adds MIME-Version. If levels are
  // reduced, these lines follow the headers of the part that remains.
  return EnChaine(lignes, true);
}

QStringList TCourrierHtml::AdressesDestinataires() const {
  QStringList adresses;
  for (const QStringList& liste : FDestinataires)
    for (const QString& entree : liste) {
      // An entry is either a bare address, taken whole, or a display name followed by an address
      // in angle brackets. For "Nom" <a@b>, with its quotes, debut is 6 and fin is 10, so 3
      // characters are taken from position 7: a@b.
      const qsizetype debut = entree.indexOf(u'<');
      if (debut < 0) {
        adresses.append(entree);
        continue;
      }
      // The search starts after the "<", so a ">" earlier in the display name is not taken for the
      // closing one.
      const qsizetype fin = entree.indexOf(u'>', debut + 1);
      // An empty RCPT TO:<> would be taken as the null sender.
      if (fin < 0)
        throw ECourrierHtml(Format(ChargerChaine(CourrierHtml_RS_AdresseIncomplete), {entree}));
      adresses.append(entree.mid(debut + 1, fin - debut - 1));
    }
  return adresses;
}

QString TCourrierHtml::ContenuHtml() const {
  // Keeping the ASCII entities matters when the text is edited and stored again: "&lt;" stays text
  // and does not become the start of a tag.
  return RemplacerEntitesParCaracteres(SectionHtml()->Contenu(), GetEntitesHtml(), true);
}

void TCourrierHtml::SetContenuHtml(const QString& contenu) {
  // The HTML part announces us-ascii and 7bit, so its content must hold no other character: "é" is
  // stored as "&eacute;".
  SectionHtml()->SetContenu(RemplacerCaracteresNonEncodables(contenu, TEncodage::ASCII(), GetEntitesHtml()));
}

TObjetMime* TCourrierHtml::AjouterPieceJointe(QIODevice* pieceJointe, const QString& nomPieceJointe) {
  // The type is looked up with the name as given, while the three headers below carry the
  // converted name.
  const QString typeMedia = TypeMediaExtension(ExtraireExtension(nomPieceJointe));
  const QString nomSur = ChaineEnNomDeFichierAscii(nomPieceJointe);
  TObjetMime* partie =
      AjouterSection(Format(QStringLiteral("%s; name=\"%s\""), {typeMedia, nomSur}), QStringLiteral("base64"));
  partie->AjouterEntete(Format(QStringLiteral("Content-Description: %s"), {nomSur}));
  partie->AjouterEntete(Format(QStringLiteral("Content-Disposition: attachment; filename=\"%s\""), {nomSur}));
  // The device is read and encoded at once, so it is not needed after the call. This method does
  // not delete it.
  if (pieceJointe)
    partie->SetContenu(EncoderEnBase64(*pieceJointe));
  return partie;
}

void TCourrierHtml::CreerCopieDeSauvegarde(const QString& adresseCopie) {
  // The banner is built first, while the recipient lists still hold those of the real send; they
  // are cleared further down.
  const QString banniere = QString(80, u'=');
  QString texte = banniere + FinLigneCourrier + ChargerChaine(CourrierHtml_RS_EnvoyeLe) +
                  FormatDateTime(QStringLiteral("ddd. dd/mm/yyyy hh:nn"), Now()) + QLatin1Char(' ') +
                  ChargerChaine(CourrierHtml_RS_AuDestinataire);
  // Same order as TypeDestinataire, because the loop uses one index for the labels and the lists.
  // Hidden recipients are named here too.
  const TChaineRessource* libelles[] = {&CourrierHtml_RS_DestinDirect, &CourrierHtml_RS_DestinEnCopie,
                                        &CourrierHtml_RS_DestinCopieCachee};
  for (size_t i = 0; i < FDestinataires.size(); ++i)
    texte += FinLigneCourrier + ChargerChaine(*libelles[i]) + QLatin1Char(' ') +
             FDestinataires[i].join(QStringLiteral("; "));
  texte += FinLigneCourrier + banniere + FinLigneCourrier + FinLigneCourrier;
  // Escaping comes first: addresses hold "<" and ">", and escaping after the line ends became HTML
  // would also escape that markup.
  texte = RetoursLigneEnHtml(EchapperCaracteresHtml(texte, false));

  QString contenu = ContenuHtml();
  // Looks for the tag without attributes, in any case, as DebutHTML writes it; 6 is its length.
  // Without it the content stays as it is and the mail is still readdressed.
  const qsizetype position = contenu.indexOf(QStringLiteral("<body>"), 0, Qt::CaseInsensitive);
  if (position >= 0) {
    contenu.replace(position, 6, QStringLiteral("<body>") + texte);
    SetContenuHtml(contenu);
  }
  // The prefix gives the copy a Message-ID different from that of the mail already sent.
  Identifiant = QStringLiteral("Copy") + Identifiant;
  for (QStringList& liste : FDestinataires)
    liste.clear();
  // The copy's addresses, split at ";", all become direct recipients, the only ones left after the
  // clearing above.
  AjouterDestinataire(adresseCopie.split(u';'), TypeDestinataire::Direct);
}

QStringList TCourrierHtml::FormerAdresseEMail(const QString& prenom, const QString& nom, const QString& email) {
  QString affiche;
  if (!prenom.isEmpty() && !nom.isEmpty())
    affiche = prenom + QLatin1Char(' ') + nom;
  else
    affiche = prenom.isEmpty() ? nom : prenom;
  // Cleaned before the quotes and brackets are added, which would otherwise be replaced as well.
  // The name "Service" with "a@b;c@d" gives "Service" <a@b> and "Service" <c@d>, the name in
  // quotes both times.
  affiche = RemplacerCaracteresInterdits(affiche);
  QStringList adresses;
  for (const QString& morceau : RemplacerCaracteresInterdits(email).split(u';')) {
    const QString adresse = QLatin1Char('<') + morceau + QLatin1Char('>');
    adresses.append(affiche.isEmpty() ? adresse : QLatin1Char('"') + affiche + QStringLiteral("\" ") + adresse);
  }
  return adresses;
}

QString TCourrierHtml::GetDateRfc822(double maintenant, int biaisMinutes) {
  int annee = 0, mois = 0, jour = 0, heure = 0, minute = 0, seconde = 0, ms = 0;
  DecodeDate(maintenant, annee, mois, jour);
  DecodeTime(maintenant, heure, minute, seconde, ms);
  QString texte = Format(QStringLiteral("%0:s, %1:.2d %2:s %3:.4d %4:.2d:%5:.2d:%6:.2d"),
                         {JoursRfc822[DayOfWeek(maintenant) - 1], jour, MoisRfc822[mois - 1], annee, heure, minute,
                          seconde});
  int decalage = biaisMinutes;
  // The bias is what must be added to local time to get UTC, so its sign is the reverse of the one
  // printed: -60 gives "+0100", 210 gives "-0330" and 0 gives "+0000". The offset is made positive
  // before it is split into hours and minutes.
  if (decalage <= 0) {
    texte += QStringLiteral(" +");
    decalage = -decalage;
  } else {
    texte += QStringLiteral(" -");
  }
  return texte + Format(QStringLiteral("%0:.2d%1:.2d"), {decalage / 60, decalage % 60});
}

QString TCourrierHtml::GetDateRfc822() {
  // The clock is read once, so that the printed time and its zone offset belong to the same
  // instant, even around a daylight saving change.
  const TDateTime maintenant = Now();
  // The zone's offset at that local time (daylight saving included), as a bias.
  const QDateTime local = DateTimeToQDateTime(maintenant);
  // offsetFromUtc gives seconds, positive east of Greenwich: 3600 becomes a bias of -60.
  const int biais = -QTimeZone::systemTimeZone().offsetFromUtc(local) / 60;
  return GetDateRfc822(maintenant, biais);
}

QString TCourrierHtml::ExtraireExtension(const QString& nomCompletFichier) {
  const qsizetype point = nomCompletFichier.indexOf(u'.');
  return point < 0 ? QString() : nomCompletFichier.mid(point + 1);
}

QString TCourrierHtml::TypeMediaExtension(const QString& extension) {
  for (const TTypeMedia& t : TypesMedia)
    if (extension == QLatin1String(t.Extension))
      return QLatin1String(t.Type);
  return QStringLiteral("application/octet-stream");
}

QString TCourrierHtml::DebutHTML(const QString& titre) {
  // The title is escaped, so "<" or "&" in it cannot break the page. The declared charset matches
  // that of the HTML part, and the caller adds the body, then FinHTML.
  return QStringLiteral("<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.0 Transitional//EN\">\r\n"
                        "<html>\r\n"
                        "  <head>\r\n"
                        "    <meta http-equiv=\"Content-Type\"\r\n"
                        "      content=\"text/html; charset=us-ascii\">\r\n") +
         Format(QStringLiteral("    <title>%s</title>\r\n"), {EchapperCaracteresHtml(titre, false)}) +
         QStringLiteral("  </head>\r\n"
                        "  <body>\r\n");
}

QString TCourrierHtml::FinHTML() { return QStringLiteral("  </body>\r\n</html>"); }
