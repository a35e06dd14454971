#include "printing/cibles/FinitionPdf.h"

#include <QFile>
#include <QRandomGenerator>
#include <cstdio>
#include <exception>
// Plain std::shared_ptr throughout qpdf's interface.
#define POINTERHOLDER_TRANSITION 4
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>
#include <qpdf/QPDFWriter.hh>

bool FinirPdf(const QString& chemin, const TParametresFinitionPdf& parametres, QString* erreur) {
  if (parametres.Chiffrer && parametres.MotDePasseProprietaire.isEmpty()) {
    if (erreur) *erreur = QStringLiteral("mot de passe propriétaire vide");
    return false;
  }
  const QString temporaire = chemin + QStringLiteral(".tmp");
  try {
    // qpdf keeps the file names it is given: they live as long as it does.
    const QByteArray nomSource = QFile::encodeName(chemin);
    const QByteArray nomTemporaire = QFile::encodeName(temporaire);
    QPDF pdf;
    pdf.processFile(nomSource.constData());
    QPDFObjectHandle trailer = pdf.getTrailer();
    QPDFObjectHandle info = trailer.getKey("/Info");
    if (!info.isDictionary()) {
      info = pdf.makeIndirectObject(QPDFObjectHandle::newDictionary());
      trailer.replaceKey("/Info", info);
    }
    info.replaceKey("/Producer", QPDFObjectHandle::newUnicodeString(parametres.Producteur.toStdString()));
    info.replaceKey("/Author", QPDFObjectHandle::newUnicodeString(parametres.Auteur.toStdString()));
    QPDFWriter ecrivain(pdf, nomTemporaire.constData());
    if (parametres.Chiffrer) {
      const std::string proprietaire = parametres.MotDePasseProprietaire.toStdString();
      // AES-256 (revision 6). Its readers always allow accessibility
      // extraction; refusing it would need the RC4 handlers, which are broken.
      ecrivain.setR6EncryptionParameters("", proprietaire.c_str(), false, false, false, false, false, false,
                                         parametres.ImpressionPermise ? qpdf_r3p_full : qpdf_r3p_none, true);
    }
    ecrivain.write();
  } catch (const std::exception& e) {
    QFile::remove(temporaire);
    if (erreur) *erreur = QString::fromLocal8Bit(e.what());
    return false;
  }
  if (std::rename(QFile::encodeName(temporaire).constData(), QFile::encodeName(chemin).constData()) != 0) {
    if (erreur) *erreur = QStringLiteral("renommage impossible");
    QFile::remove(temporaire);
    return false;
  }
  return true;
}

QString MotDePasseAleatoirePdf() {
  QString texte;
  for (int i = 0; i < 4; ++i)
    texte += QString::number(QRandomGenerator::system()->generate(), 16).rightJustified(8, '0');
  return texte;
}
