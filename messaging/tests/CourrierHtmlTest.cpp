// The HTML mail's text: its headers in order, the reduced tree, attachments,
// recipients, the stored body, the kept copy and the date.

#include <gtest/gtest.h>

#include <QBuffer>

#include "foundation/dates/DateTime.h"
#include "foundation/dates/Horloge.h"
#include "messaging/tests/CourrierEssai.h"

namespace {

using test_courrier::ParametresEssai;
using Type = TCourrierHtml::TypeDestinataire;

// Comparing std::string values lets gtest print readable text when a check fails.
std::string TexteCourrier(const QString& s) { return s.toStdString(); }

TEST(CourrierHtml, WithoutAttachmentIsOneHtmlPart) {
  // The constructor's argument is the part separator. A mail with a single part does not write it.
  TCourrierHtml courrier(QStringLiteral("SEP"));
  test_courrier::RemplirCourrierEssai(courrier);
  EXPECT_EQ(TexteCourrier(courrier.EntetesEtContenu(ParametresEssai())), test_courrier::TexteCourrierEssai());
}

TEST(CourrierHtml, OneAttachmentGivesMixedWithTheHtmlPartFirst) {
  TCourrierHtml courrier(QStringLiteral("SEP"));
  test_courrier::RemplirCourrierEssai(courrier);
  // This replaces the body set by RemplirCourrierEssai, it does not add to it.
  courrier.SetContenuHtml(QStringLiteral("<p>x</p>"));
  QByteArray octets("abc");
  // QBuffer reads from octets without copying it, so the array is declared first and outlives the
  // buffer.
  QBuffer flux(&octets);
  flux.open(QIODevice::ReadOnly);
  courrier.AjouterPieceJointe(&flux, QStringLiteral("note.txt"));
  // With an attachment, the HTML content type and transfer encoding move from the mail's own
  // headers into the first part. The three bytes "abc" appear as YWJj in base64, and the last
  // separator ends with two more dashes.
  EXPECT_EQ(TexteCourrier(courrier.EntetesEtContenu(ParametresEssai())),
            "MIME-Version: 1.0\r\n"
            "Content-Type: multipart/mixed;\r\n"
            "\tboundary=\"SEP\"\r\n"
            "From: \"Jean Dupont\" <jd@ecole.fr>\r\n"
            "TO: a@x.fr\r\n"
            "Subject: Essai\r\n"
            "Date: Fri, 18 Dec 2026 01:02:03 +0100\r\n"
            "X-Mailer: KV\r\n"
            "Message-ID: <id1@kv>\r\n"
            "\r\nThis is a multi-part message in MIME format.\r\n"
            "\r\n--SEP\r\n"
            "Content-Type: text/html;\r\n"
            "\tcharset=\"us-ascii\"\r\n"
            "Content-Transfer-Encoding: 7bit\r\n"
            "\r\n<p>x</p>\r\n"
            "\r\n--SEP\r\n"
            "Content-Type: text/plain;\r\n"
            "\tname=\"note.txt\"\r\n"
            "Content-Transfer-Encoding: base64\r\n"
            "Content-Description: note.txt\r\n"
            "Content-Disposition: attachment;\r\n"
            "\tfilename=\"note.txt\"\r\n"
            "\r\nYWJj\r\n"
            "\r\n--SEP--\r\n");
}

TEST(CourrierHtml, RecipientLinesAndHiddenCopies) {
  TCourrierHtml courrier(QStringLiteral("SEP"));
  courrier.AjouterDestinataire(QStringList{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")},
                               Type::Direct);
  courrier.AjouterDestinataire(QStringLiteral("\"Cé\" <cc@x>"), Type::EnCopie);
  courrier.AjouterDestinataire(QStringLiteral("cachee@x"), Type::EnCopieCachee);
  TypeParametresSmtp p = ParametresEssai();
  const QString texte = courrier.EntetesEtContenu(p);
  // Several recipients are folded, one per line after a tab. In the CC line only the quoted name
  // is encoded: its quotes become =22 and é becomes the UTF-8 bytes C3 A9, while the address stays
  // plain.
  EXPECT_TRUE(texte.contains(QStringLiteral("\r\nTO: a,\r\n\tb,\r\n\tc\r\nCC: =?utf-8?Q?=22C=C3=A9=22?= <cc@x>\r\n")))
      << TexteCourrier(texte);
  EXPECT_FALSE(texte.contains(QStringLiteral("cachee")));
  // The hidden recipient is missing from the headers but present in the address list, after the
  // direct and the copied ones. Names are dropped there, so "Cé" leaves just cc@x.
  EXPECT_EQ(courrier.AdressesDestinataires(),
            (QStringList{"a", "b", "c", "cc@x", "cachee@x"}));
  // Everyone hidden (the default): no TO nor CC line at all.
  p.TousEnCopieCachee = true;
  // The flag is read from the settings at each call, so the same mail gives other headers without
  // being filled again.
  const QString cache = courrier.EntetesEtContenu(p);
  EXPECT_FALSE(cache.contains(QStringLiteral("TO:")));
  EXPECT_FALSE(cache.contains(QStringLiteral("CC:")));
}

TEST(CourrierHtml, SenderReplyToAndForbiddenCharacters) {
  TCourrierHtml courrier(QStringLiteral("SEP"));
  TypeParametresSmtp p = ParametresEssai();
  // Quotes and angle brackets become underscores, otherwise they would end the quoted name or look
  // like the start of an address.
  p.NomExpediteur = QStringLiteral("Le \"grand\" <chef>");
  // A sender has one address: what follows the semicolon is dropped.
  p.AdresseExpediteur = QStringLiteral("a@x;b@y");
  p.AdresseReponse = QStringLiteral("r@x");
  courrier.DeLaPartDe = QStringLiteral("s@x");
  const QString texte = courrier.EntetesEtContenu(p);
  EXPECT_TRUE(texte.contains(QStringLiteral("\r\nFrom: \"Le _grand_ _chef_\" <a@x>\r\nReply-To: r@x\r\nSender: s@x\r\n")))
      << TexteCourrier(texte);
  EXPECT_FALSE(texte.contains(QStringLiteral("b@y")));
  // The address text is split at semicolons, and a trailing one yields a second entry with an
  // empty address. Callers have to expect "<>" in the list.
  EXPECT_EQ(TCourrierHtml::FormerAdresseEMail(QStringLiteral("Jean"), QStringLiteral("Dupont"), QStringLiteral("j@x;")),
            (QStringList{"\"Jean Dupont\" <j@x>", "\"Jean Dupont\" <>"}));
  // Without first and last name there is no quoted part. Brackets already in the address are
  // replaced before the new ones are put around it, which gives <_j@x_>.
  EXPECT_EQ(TCourrierHtml::FormerAdresseEMail(QString(), QString(), QStringLiteral("<j@x>")),
            QStringList{"<_j@x_>"});
}

TEST(CourrierHtml, LineBreaksInHeaderTextsAreRefused) {
  // Each case spoils one text, in the mail or in the settings, and names the field that the error
  // message must mention.
  struct TCas {
    const char* Champ;
    std::function<void(TCourrierHtml&, TypeParametresSmtp&)> Poser;
  };
  // A line break in a header text would start a new header: the first case would add a Bcc line to
  // the mail.
  const TCas cas[] = {
      {"Titre", [](TCourrierHtml& c, TypeParametresSmtp&) { c.Titre = QStringLiteral("a\r\nBcc: x@y"); }},
      {"NomExpediteur", [](TCourrierHtml&, TypeParametresSmtp& p) { p.NomExpediteur = QStringLiteral("a\nb"); }},
      {"AdresseExpediteur", [](TCourrierHtml&, TypeParametresSmtp& p) { p.AdresseExpediteur = QStringLiteral("a\r"); }},
      {"Destinataire",
       [](TCourrierHtml& c, TypeParametresSmtp&) { c.AjouterDestinataire(QStringLiteral("a\nb"), Type::Direct); }},
  };
  for (const TCas& un : cas) {
    TCourrierHtml courrier(QStringLiteral("SEP"));
    TypeParametresSmtp p = ParametresEssai();
    // The text is set outside the try block, so setting it must succeed; the refusal is expected
    // from EntetesEtContenu.
    un.Poser(courrier, p);
    try {
      courrier.EntetesEtContenu(p);
      // ADD_FAILURE records the error and lets the loop go on to the other cases.
      ADD_FAILURE() << un.Champ << " accepted";
    } catch (const ECourrierHtml& e) {
      EXPECT_TRUE(QString::fromUtf8(e.what()).contains(QLatin1String(un.Champ))) << e.what();
    }
  }
}

TEST(CourrierHtml, AngleBracketWithoutEndIsRefused) {
  TCourrierHtml courrier(QStringLiteral("SEP"));
  // The recipient is accepted as typed. The missing bracket is noticed when the address has to be
  // taken out of it.
  courrier.AjouterDestinataire(QStringLiteral("Nom <a@x"), Type::Direct);
  EXPECT_THROW(courrier.AdressesDestinataires(), ECourrierHtml);
}

TEST(CourrierHtml, BodyIsStoredWithEntities) {
  TCourrierHtml courrier(QStringLiteral("SEP"));
  courrier.SetContenuHtml(QStringLiteral("é &lt; ☺"));
  // The stored body is ASCII: é gets its named entity, ☺ its number 9786, and the entity already
  // present is not escaped twice. Reading it back restores both characters but leaves &lt;, which
  // would otherwise turn into markup.
  EXPECT_EQ(TexteCourrier(courrier.SectionHtml()->Contenu()), "&eacute; &lt; &#9786;");
  EXPECT_EQ(TexteCourrier(courrier.ContenuHtml()), "é &lt; ☺");
}

TEST(CourrierHtml, AttachmentMediaTypesAndSafeNames) {
  struct TCas {
    const char* Nom;
    const char* ContentType;
  };
  // The extension decides the media type and its case counts: jpg is known, JPG falls back to
  // application/octet-stream. Blanks in the name become underscores.
  const TCas cas[] = {
      {"PHOTO.JPG", "Content-Type: application/octet-stream; name=\"PHOTO.JPG\""},
      {"photo.jpg", "Content-Type: image/jpeg; name=\"photo.jpg\""},
      {"a b.tar.gz", "Content-Type: application/octet-stream; name=\"a_b.tar.gz\""},
      {"rapport.pdf", "Content-Type: application/pdf; name=\"rapport.pdf\""},
  };
  for (const TCas& un : cas) {
    TCourrierHtml courrier(QStringLiteral("SEP"));
    // The headers depend on the name alone, so these cases need no stream.
    TObjetMime* partie = courrier.AjouterPieceJointe(nullptr, QString::fromUtf8(un.Nom));
    EXPECT_EQ(TexteCourrier(partie->Entetes().value(0)), un.ContentType);
  }
  // The extension starts after the first dot, not the last, hence tar.gz; a name without a dot
  // gives an empty one.
  EXPECT_EQ(TexteCourrier(TCourrierHtml::ExtraireExtension(QStringLiteral("a b.tar.gz"))), "tar.gz");
  EXPECT_EQ(TexteCourrier(TCourrierHtml::ExtraireExtension(QStringLiteral("sans"))), "");
  TCourrierHtml courrier(QStringLiteral("SEP"));
  TObjetMime* partie = courrier.AjouterPieceJointe(nullptr, QStringLiteral("a b.tar.gz"));
  EXPECT_EQ(partie->Entetes(),
            (QStringList{"Content-Type: application/octet-stream; name=\"a_b.tar.gz\"",
                         "Content-Transfer-Encoding: base64", "Content-Description: a_b.tar.gz",
                         "Content-Disposition: attachment; filename=\"a_b.tar.gz\""}));
}

// Fixes the program's clock, because the banner of a kept copy carries the present time. The
// global clock pointer is cleared in TearDown, before the member it refers to is destroyed.
class CopieDeSauvegarde : public testing::Test {
 protected:
  void SetUp() override {
    Horloge.Definir(EncodeDateTime(2026, 12, 18, 9, 5, 0, 0));
    DefinirHorloge(&Horloge);
  }
  void TearDown() override { DefinirHorloge(nullptr); }
  THorlogeManuelle Horloge;
};

TEST_F(CopieDeSauvegarde, BannerAfterBodyAndCopiesAddress) {
  TCourrierHtml courrier(QStringLiteral("SEP"));
  courrier.Identifiant = QStringLiteral("id1@kv");
  courrier.AjouterDestinataire(QStringList{QStringLiteral("a@x"), QStringLiteral("b@x")}, Type::Direct);
  courrier.AjouterDestinataire(QStringLiteral("Zoé <z@x>"), Type::EnCopieCachee);
  courrier.SetContenuHtml(QStringLiteral("<html><BODY>corps</BODY></html>"));
  // The mail itself is turned into the copy: its former recipients are written into the banner and
  // then replaced by the two addresses split at the semicolon.
  courrier.CreerCopieDeSauvegarde(QStringLiteral("copie@x;archive@x"));
  const QString egal(80, u'=');
  // The opening tag is found in any case and comes back in lower case, while the closing one is
  // untouched. The banner follows it directly, with an empty Cc line kept and the brackets of a
  // recipient escaped.
  EXPECT_EQ(TexteCourrier(courrier.ContenuHtml()),
            TexteCourrier(QStringLiteral("<html><body>") + egal + QStringLiteral("<br>\r\nMail envoyé le ") +
                  FormatDateTime(QStringLiteral("ddd. dd/mm/yyyy hh:nn"), Horloge.Maintenant()) +
                  QStringLiteral(" aux destinataires suivants :<br>\r\nA: a@x; b@x<br>\r\nCc: <br>\r\n"
                                 "Cci: Zoé &lt;z@x&gt;<br>\r\n") +
                  egal + QStringLiteral("<br>\r\n<br>\r\ncorps</BODY></html>")));
  EXPECT_EQ(TexteCourrier(courrier.Identifiant), "Copyid1@kv");
  EXPECT_EQ(courrier.AdressesDestinataires(), (QStringList{"copie@x", "archive@x"}));
  EXPECT_TRUE(courrier.GetDestinataires(Type::EnCopieCachee).isEmpty());
}

TEST_F(CopieDeSauvegarde, NoBannerWithoutBodyTag) {
  TCourrierHtml courrier(QStringLiteral("SEP"));
  courrier.Identifiant = QStringLiteral("i");
  courrier.SetContenuHtml(QStringLiteral("<p>texte</p>"));
  courrier.CreerCopieDeSauvegarde(QStringLiteral("copie@x"));
  // Without a body tag there is no place for the banner, so the content stays the same. The
  // identifier and the recipients change all the same.
  EXPECT_EQ(TexteCourrier(courrier.ContenuHtml()), "<p>texte</p>");
  EXPECT_EQ(TexteCourrier(courrier.Identifiant), "Copyi");
  EXPECT_EQ(courrier.AdressesDestinataires(), QStringList{"copie@x"});
}

TEST(CourrierHtml, DateWithTheZoneOffset) {
  const TDateTime moment = EncodeDateTime(2026, 12, 18, 7, 4, 9, 0);
  // The second argument counts the minutes from local time to UTC, so its sign is the reverse of
  // the one written: -60 gives +0100 and 300 gives -0500. The time of day is not shifted.
  EXPECT_EQ(TexteCourrier(TCourrierHtml::GetDateRfc822(moment, -60)), "Fri, 18 Dec 2026 07:04:09 +0100");
  EXPECT_EQ(TexteCourrier(TCourrierHtml::GetDateRfc822(moment, 300)), "Fri, 18 Dec 2026 07:04:09 -0500");
  EXPECT_EQ(TexteCourrier(TCourrierHtml::GetDateRfc822(moment, 0)), "Fri, 18 Dec 2026 07:04:09 +0000");
  // An offset that is not a whole hour: 330 minutes are 5 hours and 30 minutes, written +0530. The
  // day keeps its leading zero.
  EXPECT_EQ(TexteCourrier(TCourrierHtml::GetDateRfc822(EncodeDateTime(2026, 3, 1, 0, 0, 0, 0), -330)),
            "Sun, 01 Mar 2026 00:00:00 +0530");
}

TEST(CourrierHtml, HtmlPrologueAndEpilogue) {
  // The title is escaped as element text: the ampersand is replaced, the quotes may stay.
  EXPECT_EQ(TexteCourrier(TCourrierHtml::DebutHTML(QStringLiteral("A & \"B\""))),
            "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.0 Transitional//EN\">\r\n"
            "<html>\r\n  <head>\r\n"
            "    <meta http-equiv=\"Content-Type\"\r\n"
            "      content=\"text/html; charset=us-ascii\">\r\n"
            "    <title>A &amp; \"B\"</title>\r\n"
            "  </head>\r\n  <body>\r\n");
  EXPECT_EQ(TexteCourrier(TCourrierHtml::FinHTML()), "  </body>\r\n</html>");
}

}  // namespace
