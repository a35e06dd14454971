/*
 * Converts text to and from bytes with Qt's stateless converters; both shared encodings are one
 * class built with different settings.
 */
#include "foundation/Encodage.h"

#include <QStringDecoder>
#include <QStringEncoder>

namespace {

class TEncodageQt final : public TEncoding {
 public:
  TEncodageQt(QStringConverter::Encoding encodage, QString nom) : FEncodage(encodage), FNom(std::move(nom)) {}
  QString Nom() const override { return FNom; }
  QByteArray GetBytes(QStringView texte) const override {
    // A fresh encoder per call: converters keep state. The initial U+FEFF is
    // data here, never added or dropped.
    QStringEncoder encodeur(FEncodage, QStringConverter::Flag::Stateless);
    return encodeur.encode(texte);
  }
  QString GetString(const char* octets, qsizetype taille) const override {
    // By default Qt's decoder swallows a leading byte-order mark; ConvertInitialBom keeps it as
    // U+FEFF, so that character survives the round trip through GetBytes.
    QStringDecoder decodeur(FEncodage, QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom);
    return decodeur.decode(QByteArrayView(octets, taille));
  }

 private:
  QStringConverter::Encoding FEncodage;
  QString FNom;
};

}  // namespace

const TEncoding* TEncoding::UTF8() {
  // Built on the first call, under the language's thread-safe initialisation of local statics;
  // callers must not delete it.
  static const TEncodageQt encodage(QStringConverter::Utf8, QStringLiteral("UTF-8"));
  return &encodage;
}

const TEncoding* TEncoding::Unicode() {
  static const TEncodageQt encodage(QStringConverter::Utf16LE, QStringLiteral("UTF-16LE"));
  return &encodage;
}
