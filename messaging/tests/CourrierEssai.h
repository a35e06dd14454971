/*
 * Supplies one fixed mail in three matching pieces: the sender's settings, the content put into a
 * TCourrierHtml, and the exact text that EntetesEtContenu must give for both. Date and identifier
 * are constants, so the text can be compared whole. A value changed in one function has to be
 * changed in TexteCourrierEssai too.
 */
#pragma once
// Test vocabulary of the mail tests: settings of a test sender, a small mail
// and its exact text.

#include <QString>

#include "messaging/mime/CourrierHtml.h"
#include "messaging/parametres/ParametresInternet.h"

namespace test_courrier {

inline TypeParametresSmtp ParametresEssai() {
  TypeParametresSmtp p;
  p.Confirmes = true;
  p.NomServeur = QStringLiteral("127.0.0.1");
  p.NomExpediteur = QStringLiteral("Jean Dupont");
  p.AdresseExpediteur = QStringLiteral("jd@ecole.fr");
  // With true the TO line would be left out, and the expected text contains one.
  p.TousEnCopieCachee = false;
  return p;
}

inline void RemplirCourrierEssai(TCourrierHtml& courrier) {
  courrier.AjouterDestinataire(QStringLiteral("a@x.fr"), TCourrierHtml::TypeDestinataire::Direct);
  courrier.Titre = QStringLiteral("Essai");
  courrier.DateRfc822 = QStringLiteral("Fri, 18 Dec 2026 01:02:03 +0100");
  courrier.NomMailer = QStringLiteral("KV");
  courrier.Identifiant = QStringLiteral("id1@kv");
  // A line starting with a dot must stay as it is in this text.
  courrier.SetContenuHtml(QStringLiteral("<p>x</p>\r\n.point\r\n"));
}

// The text of RemplirCourrierEssai's mail with ParametresEssai().
inline const char* TexteCourrierEssai() {
  return "MIME-Version: 1.0\r\n"
         "Content-Type: text/html;\r\n"
         "\tcharset=\"us-ascii\"\r\n"
         "Content-Transfer-Encoding: 7bit\r\n"
         "From: \"Jean Dupont\" <jd@ecole.fr>\r\n"
         "TO: a@x.fr\r\n"
         "Subject: Essai\r\n"
         "Date: Fri, 18 Dec 2026 01:02:03 +0100\r\n"
         "X-Mailer: KV\r\n"
         "Message-ID: <id1@kv>\r\n"
         "\r\n"
         "<p>x</p>\r\n"
         ".point\r\n";
}

}  // namespace test_courrier
