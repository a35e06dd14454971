#pragma once
// The formatter classes of the user-base file, in probing order:
// - TNetFormatterBaseUtilisateurs: the base-file layout with the signature
//   341 and format code 5; after the header it refuses a file whose product
//   name the user base does not accept (EExceptionLectureStream "Fichier
//   profils avec mauvais nom de produit"). Every write uses it.
// - TNetFormatterBaseUtilisateursAncienne: the older layout
//   (LecteurAncienFormat.h), read only: any file whose first word is not
//   341; its version is 1.0.0.0 (probe code 1, format code 5).
// TListeNetFormatterClassBaseUtilisateurs lists both. Main thread only.

#include "database/format/ListeNetFormatterClass.h"

class TClasseNetFormatterBaseUtilisateurs : public TClasseNetDatabaseFormatter {
 public:
  static const TClasseNetFormatterBaseUtilisateurs& Instance();
  const char* Nom() const override { return "TNetFormatterBaseUtilisateurs"; }
  uint16_t GetSignature() const override { return 341; }
  uint8_t GetCodeFormat() const override { return 5; }

 protected:
  TNetFormatter* CreerFormatter(QIODevice* flux, const TEncodage* encodage, IFichierNetBase* fichier) const override;
};

class TNetFormatterBaseUtilisateurs : public TNetDatabaseFormatter {
 public:
  using TNetDatabaseFormatter::TNetDatabaseFormatter;
  void LireEnteteFichier(IPtr<IResultat>& erreur) override;
};

class TClasseNetFormatterBaseUtilisateursAncienne : public TClasseNetFormatter {
 public:
  static const TClasseNetFormatterBaseUtilisateursAncienne& Instance();
  const char* Nom() const override { return "TNetFormatterBaseUtilisateursAncienne"; }
  bool AccepteSignature(uint16_t mot, const QString&, IBinaryFormatter*) const override { return mot != 341; }
  uint8_t GetCodeFormat() const override { return 5; }

 protected:
  TNetFormatter* CreerFormatter(QIODevice* flux, const TEncodage* encodage, IFichierNetBase* fichier) const override;
};

class TNetFormatterBaseUtilisateursAncienne : public TNetFormatter {
 public:
  using TNetFormatter::TNetFormatter;
  // Reads the whole file into the user base.
  void LireEnteteFichier(IPtr<IResultat>& erreur) override;
  int32_t LireVersion(TypeVersion& version, uint8_t& code) override;
};

class TListeNetFormatterClassBaseUtilisateurs : public TListeNetFormatterClass {
 protected:
  void DeclarerClasses() override;
};
