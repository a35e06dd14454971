// The serialisers of the type services, through a binary formatter.

#include <gtest/gtest.h>

#include <cstring>

#include "ObjetsEssai.h"
#include "foundation/reflexion/ChampsRTTI.h"
#include "foundation/reflexion/ServicesTypes.h"

namespace {

struct TypeFiche {
  uint32_t Ident = 0;
  QString Nom;
  TDateTime Creation = 0;
  int16_t Rang = 0;
  double Note = 0;
  // The description is built on the first call and kept for the program's life, so the address
  // returned stays valid. Creation passes its type info explicitly; the other fields leave it to
  // the type of the member pointer.
  static const TTypeInfo* InfoType() {
    static const TTypeInfo info = TDeclarationEnregistrement<TypeFiche>("TypeFiche")
                                      .Champ("Ident", &TypeFiche::Ident)
                                      .Champ("Nom", &TypeFiche::Nom)
                                      .Champ("Creation", &TypeFiche::Creation, TypesBase::DateTime())
                                      .Champ("Rang", &TypeFiche::Rang)
                                      .Champ("Note", &TypeFiche::Note)
                                      .Terminer();
    return &info;
  }
};

TEST(SerialiseursTypes, UnEnregistrementSeRelitChampParChamp) {
  std::unique_ptr<TInfosChamps> infos = CreerInfosChamps(TypeInfoDe<TypeFiche>());
  TypeFiche source;
  source.Ident = 0xDEADBEEF;
  source.Nom = QStringLiteral("Müller");
  source.Creation = EncodeDateTime(2013, 2, 7, 14, 5, 9, 0);
  source.Rang = -3;
  source.Note = 12.25;
  TFormatterMemoire<TBinaryFormatter> f;
  for (TInfoChamp* c : infos->GetListeChamps()) {
    // A missing serialiser stops the test here, because the next line calls it.
    ASSERT_TRUE(c->Serialiseur()) << c->NomChamp().toStdString();
    c->Serialiseur()(TypeModeSerialisation::mSerialise, const_cast<void*>(c->Adresse(&source)), f.Interface());
  }
  // 33 bytes: 4 for Ident, a 4-byte length and the 7 UTF-8 bytes of "Müller" (the ü takes two), 8
  // for Creation, 2 for Rang, 8 for Note. No field names are written, so the reading below must
  // take the fields in the same order.
  EXPECT_EQ(f.Ecrit().size(), 4 + (4 + 7) + 8 + 2 + 8);
  f.Relire();
  TypeFiche lue;
  // Old text in the target shows that reading replaces a string instead of adding to it.
  lue.Nom = QStringLiteral("ancien");
  for (TInfoChamp* c : infos->GetListeChamps())
    c->Serialiseur()(TypeModeSerialisation::mDeserialise, const_cast<void*>(c->Adresse(&lue)), f.Interface());
  EXPECT_TRUE(infos->CompareContenus(&source, &lue).isEmpty());
}

// A short string read is cut to its own capacity, never past its bytes.
TEST(SerialiseursTypes, UneChaineCourteLueNeDepassePasSaCapacite) {
  static const TTypeInfo courte = DeclarerChaineCourte(QStringLiteral("TypeChaineCourte4"), 4);
  TSerialiseur_ s = SerialiseurDuType(&courte, courte.Taille);
  TFormatterMemoire<TBinaryFormatter> f;
  f->EcrireString(QStringLiteral("abcdefgh"));
  f.Relire();
  // One length byte and four characters use 5 of the 8 bytes. The other three are guards, so a
  // read that went past the capacity would show at zone[5].
  uint8_t zone[8];
  std::memset(zone, 0xEE, sizeof zone);
  s(TypeModeSerialisation::mDeserialise, zone, f.Interface());
  EXPECT_EQ(zone[0], 4);
  EXPECT_EQ(QByteArray(reinterpret_cast<char*>(zone + 1), 4), QByteArray("abcd"));
  EXPECT_EQ(zone[5], 0xEE);
  EXPECT_EQ(TexteChaineCourte(zone), QStringLiteral("abcd"));
}

}  // namespace
