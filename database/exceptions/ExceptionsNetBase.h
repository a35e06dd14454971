#pragma once
// The rest of the net exceptions, below EExceptionNet and
// EExceptionLectureFichier (serialisation/objets/ExceptionsNet.h): each carries a
// result (EResultat) whose message is the exception's, and travels by class
// name. EExceptionArretServeurNecessaire also tells the server component
// that it must stop (IArretServeurNecessaire, which does not count references).

#include <cstdint>

#include "serialisation/objets/ExceptionsNet.h"
#include "serialisation/ordres/EchangeOrdres.h"

// The causes of an abandoned read used by this system (ordinals frozen).
enum class TypeCauseAbandonLecture : uint8_t {
  PasDErreur = 0,
  VersionUlterieure = 3,
  VersionTropAncienne = 4,
  BaseNonConsultable = 5,
  ResterSilencieux = 8,  // not shown: no title or text is looked up
  ErreurInconnue = 9,    // every abandon the network base raises itself
  CommandeSurConversion = 10,
};

// A header, a section size, a table header or an article canary does not read back.
class EExceptionLectureStream : public TExceptionSerialisableDerivee<EExceptionLectureStream, EExceptionNet> {
 public:
  static constexpr const char* NomClasse = "EExceptionLectureStream";
  using TExceptionSerialisableDerivee::TExceptionSerialisableDerivee;
};

// No formatter class recognises the file.
class EExceptionFormatFichierInconnu
    : public TExceptionSerialisableDerivee<EExceptionFormatFichierInconnu, EExceptionNet> {
 public:
  static constexpr const char* NomClasse = "EExceptionFormatFichierInconnu";
  using TExceptionSerialisableDerivee::TExceptionSerialisableDerivee;
};

// A file the base needs is missing.
class EExceptionFichierManquant : public TExceptionSerialisableDerivee<EExceptionFichierManquant, EExceptionNet> {
 public:
  static constexpr const char* NomClasse = "EExceptionFichierManquant";
  using TExceptionSerialisableDerivee::TExceptionSerialisableDerivee;
};

// An older file holds commands: the base must be converted first.
class EExceptionLectureCommandesSurConversion
    : public TExceptionSerialisableDerivee<EExceptionLectureCommandesSurConversion, EExceptionNet> {
 public:
  static constexpr const char* NomClasse = "EExceptionLectureCommandesSurConversion";
  using TExceptionSerialisableDerivee::TExceptionSerialisableDerivee;
};

// A net datum could not be read.
class EExceptionDeserializationNetDonnee
    : public TExceptionSerialisableDerivee<EExceptionDeserializationNetDonnee, EExceptionNet> {
 public:
  static constexpr const char* NomClasse = "EExceptionDeserializationNetDonnee";
  using TExceptionSerialisableDerivee::TExceptionSerialisableDerivee;
};

// A net datum could not be written.
class EExceptionSerializationNetDonnee
    : public TExceptionSerialisableDerivee<EExceptionSerializationNetDonnee, EExceptionNet> {
 public:
  static constexpr const char* NomClasse = "EExceptionSerializationNetDonnee";
  using TExceptionSerialisableDerivee::TExceptionSerialisableDerivee;
};

// Writing a base file failed.
class EExceptionEcritureFichier : public TExceptionSerialisableDerivee<EExceptionEcritureFichier, EExceptionNet> {
 public:
  static constexpr const char* NomClasse = "EExceptionEcritureFichier";
  using TExceptionSerialisableDerivee::TExceptionSerialisableDerivee;
};

// The system refused to write the file's buffers, or a copy came out short.
class EExceptionEcritureFichierPhysique
    : public TExceptionSerialisableDerivee<EExceptionEcritureFichierPhysique, EExceptionEcritureFichier> {
 public:
  static constexpr const char* NomClasse = "EExceptionEcritureFichierPhysique";
  using TExceptionSerialisableDerivee::TExceptionSerialisableDerivee;
};

// A modification command could not be written.
class EExceptionEcritureCommande : public TExceptionSerialisableDerivee<EExceptionEcritureCommande, EExceptionNet> {
 public:
  static constexpr const char* NomClasse = "EExceptionEcritureCommande";
  using TExceptionSerialisableDerivee::TExceptionSerialisableDerivee;
};

// An article could not be converted to its record.
class EExceptionSerialisationArticle
    : public TExceptionSerialisableDerivee<EExceptionSerialisationArticle, EExceptionNet> {
 public:
  static constexpr const char* NomClasse = "EExceptionSerialisationArticle";
  using TExceptionSerialisableDerivee::TExceptionSerialisableDerivee;
};

// A record could not be converted to an article.
class EExceptionDeserialisationArticle
    : public TExceptionSerialisableDerivee<EExceptionDeserialisationArticle, EExceptionNet> {
 public:
  static constexpr const char* NomClasse = "EExceptionDeserialisationArticle";
  using TExceptionSerialisableDerivee::TExceptionSerialisableDerivee;
};

// A base file lock failed.
class EExceptionVerrouillageFichier
    : public TExceptionSerialisableDerivee<EExceptionVerrouillageFichier, EExceptionNet> {
 public:
  static constexpr const char* NomClasse = "EExceptionVerrouillageFichier";
  using TExceptionSerialisableDerivee::TExceptionSerialisableDerivee;
};

// A post-read control refuses the base that was read.
class EExceptionControlePostLecture
    : public TExceptionSerialisableDerivee<EExceptionControlePostLecture, EExceptionNet> {
 public:
  static constexpr const char* NomClasse = "EExceptionControlePostLecture";
  using TExceptionSerialisableDerivee::TExceptionSerialisableDerivee;
};

// A read is abandoned, for a cause and with a title.
class EExceptionAbandonLecture : public TExceptionSerialisableDerivee<EExceptionAbandonLecture, EExceptionNet> {
 public:
  static constexpr const char* NomClasse = "EExceptionAbandonLecture";
  EExceptionAbandonLecture() = default;
  EExceptionAbandonLecture(TypeCauseAbandonLecture cause, IPtr<IResultat> erreur)
      : TExceptionSerialisableDerivee(std::move(erreur)), FCause(cause) {}
  TypeCauseAbandonLecture Cause() const { return FCause; }
  const QString& Titre() const { return FTitre; }
  void SetTitre(const QString& titre) { FTitre = titre; }

 private:
  TypeCauseAbandonLecture FCause = TypeCauseAbandonLecture::ErreurInconnue;
  QString FTitre;
};

// The base is no longer safe to use: the server must stop.
class EExceptionArretServeurNecessaire
    : public TExceptionSerialisableDerivee<EExceptionArretServeurNecessaire, EExceptionNet>,
      public IArretServeurNecessaire {
 public:
  static constexpr const char* NomClasse = "EExceptionArretServeurNecessaire";
  using TExceptionSerialisableDerivee::TExceptionSerialisableDerivee;
  HRESULT QueryInterface(const TGUID& iid, void** obj) override {
    return EExceptionSerialisable::QueryInterface(iid, obj);
  }
  int32_t _AddRef() override { return 1; }
  int32_t _Release() override { return 1; }

 protected:
  bool ChercherInterface(const TGUID& iid, void** out) override;
};

// Declares the classes above (start-up; the caller need not hold the lock).
void DeclarerExceptionsNetBase();
