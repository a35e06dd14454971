#pragma once
// The last touch on a PDF file written by Qt, through libqpdf: the producer
// and the author of its document information, and, for a file that must
// not be changed, its AES-256 encryption (printing allowed or not;
// changing, copying, forms, assembly and form filling refused; no user
// password; accessibility extraction stays allowed, as this handler
// requires). The file is rewritten through a temporary
// file renamed over it.

#include <QString>

struct TParametresFinitionPdf {
  QString Producteur = QStringLiteral("Brenmoor");
  QString Auteur = QStringLiteral("Brenmoor");
  bool Chiffrer = false;
  bool ImpressionPermise = true;
  // Never empty when Chiffrer is set: an empty one would let anyone lift the restrictions.
  QString MotDePasseProprietaire;
};

// False, the file left as it was, when it cannot be read or written; `erreur` says why.
[[nodiscard]] bool FinirPdf(const QString& chemin, const TParametresFinitionPdf& parametres, QString* erreur);

// 32 random hexadecimal characters from the system's generator.
QString MotDePasseAleatoirePdf();
