/*
 * Gives the tests a complete base around a TFichierNetBase without the real tables.
 * TBaseFichierEssai owns its integer datums and the file object, and answers from plain public
 * fields what the file code asks, so a test can set a version, an option or a mode directly.
 * Valider turns values into TCommandeAjout objects and writes them as one list; a command that is
 * applied ends in TDonneeEntiers::AppliquerCommande. EnregistrerEssaiFichierBase declares the
 * classes involved, and LireOctetsBaseEssai reads a whole file image from memory and reports the
 * outcome as text.
 */
#pragma once
// The small vocabulary of the base-file tests and of their helper program:
// a base (TBaseFichierEssai) with datums holding integers (TDonneeEntiers), a
// command that adds one integer (TCommandeAjout, alias "AJ"), and a
// formatter class of signature 341 (TClasseFormatterA).

#include <QBuffer>
#include <QFile>

#include "database/basereseau/ContexteSerialisationNetBase.h"
#include "database/exceptions/ExceptionsNetBase.h"
#include "database/format/FichierNetBase.h"
#include "database/format/ListeNetFormatterClass.h"
#include "serialisation/EnregistrementSerialisation.h"
#include "serialisation/ordres/EnregistrementOrdres.h"

namespace EssaiFichierBase {

// A datum of integers: header = count, data = the values. A negative value
// in a command is refused (an error result); Echec makes the data step fail.
class TDonneeEntiers : public TSerialisableDerive<TDonneeEntiers, TCustomNetDonnee> {
 public:
  static constexpr const char* NomClasse = "TDonneeEntiers";
  using TSerialisableDerive::TSerialisableDerive;
  TDonneeEntiers(IInfosNetBase* base, const QString& nom) : TSerialisableDerive(base, nom, QList<uint8_t>{1, 0}) {}

  QList<int32_t> Valeurs;
  bool Echec = false;

  void AppliquerCommande(TCommandeModification* commande, IPtr<IResultat>& resultat) override;

 protected:
  // A failing datum still writes a content that reads back (empty).
  void SerialiserEntete(IFormatter* f, IPtr<IResultat>&) override {
    f->EcrireInteger(Echec ? 0 : int32_t(Valeurs.size()));
  }
  void SerialiserDonnees(IFormatter* f, IPtr<IResultat>& erreur) override {
    // The failure goes back through `erreur`, not as an exception, and before any value is
    // written. The header has announced 0 values for this case, so header and data still agree.
    if (Echec) {
      erreur = IPtr<IResultat>(NouvelleErreur(QStringLiteral("données illisibles")).get());
      return;
    }
    for (int32_t v : Valeurs) f->EcrireInteger(v);
  }
  void DeserialiserEntete(IFormatter* f, IPtr<IResultat>&) override {
    ExigerLu(f->LireInteger(FNombre));
    // Refuses a count that the rest of the stream cannot hold, at 4 bytes a value: 3 values need
    // 12 bytes, so 8 remaining bytes raise. The product is computed in 64 bits because a count of
    // 0x40000000 would wrap to 0 in 32 bits and pass. The remaining bytes may include what follows
    // this datum, so this is an upper bound and each value read is checked as well.
    if (FNombre < 0 || int64_t(FNombre) * 4 > LimitesFlux::OctetsRestants(f->GetFlux()))
      throw EReadError(QStringLiteral("Fichier invalide"));
  }
  // Relies on FNombre, which DeserialiserEntete has read and checked; the header step has to come
  // first.
  void DeserialiserDonnees(IFormatter* f, IPtr<IResultat>&) override {
    Valeurs.clear();
    for (int32_t i = 0; i < FNombre; ++i) {
      int32_t v = 0;
      ExigerLu(f->LireInteger(v));
      Valeurs.append(v);
    }
  }

 private:
  int32_t FNombre = 0;
};

class TCommandeAjout : public TCommandeModificationDerive<TCommandeAjout> {
 public:
  static constexpr const char* NomClasse = "TCommandeAjout";
  using TCommandeModificationDerive::TCommandeModificationDerive;
  TCommandeAjout(INetDonneeCommandes* donnee, int32_t valeur)
      : TCommandeModificationDerive(TLiberationAuto{}), Valeur(valeur) {
    Initialiser(donnee);
  }
  static IPtr<IMetaInfo> GetMetaInfoAlias() {
    return TSingletonMetaInfo::GetMetaInfo("{6A1C0E52-7B3D-4F28-9C41-2D5E8F0A7B16}"_guid, QStringLiteral("AJ"));
  }
  // The value ValeurIllisible cannot be written.
  static constexpr int32_t ValeurIllisible = -999;
  void SerialiserFichierCommandes(IFormatter* f, TypeClasseFormatSerialisation format) override {
    // Thrown before the first byte, so this command leaves nothing of itself in the formatter when
    // it fails.
    if (Valeur == ValeurIllisible) throw EWriteError(QStringLiteral("valeur illisible"));
    TCommandeModification::SerialiserFichierCommandes(f, format);
    f->EcrireInteger(Valeur);
  }
  // Mirrors the write: the part of the parent class first, then the value. Both methods have to
  // change together.
  void DeserialiserFichierCommandes(IFormatter* f, TypeClasseFormatSerialisation format) override {
    TCommandeModification::DeserialiserFichierCommandes(f, format);
    ExigerLu(f->LireInteger(Valeur));
  }
  int32_t Valeur = 0;
};

// Defined here because the dynamic_cast needs the complete type TCommandeAjout. A null result
// means no error, and that is also the answer to a command of another class, which changes
// nothing. A negative value such as -5 gives an error result and leaves Valeurs as it was; 5 is
// appended.
inline void TDonneeEntiers::AppliquerCommande(TCommandeModification* commande, IPtr<IResultat>& resultat) {
  resultat = nullptr;
  auto* ajout = dynamic_cast<TCommandeAjout*>(commande);
  if (!ajout) return;
  if (ajout->Valeur < 0) {
    resultat = IPtr<IResultat>(NouvelleErreur(QStringLiteral("valeur refusée %1").arg(ajout->Valeur)).get());
    return;
  }
  Valeurs.append(ajout->Valeur);
}

// The formatter class of another kind of file: signature 341, code 5.
class TClasseFormatterA : public TClasseNetDatabaseFormatter {
 public:
  static const TClasseFormatterA& Instance() {
    static const TClasseFormatterA classe;
    return classe;
  }
  const char* Nom() const override { return "TFormatterEssaiA"; }
  uint16_t GetSignature() const override { return 341; }
  uint8_t GetCodeFormat() const override { return 5; }
};

// A (341) then the generic class; `ecriture` writes (or none).
class TListeFormattersEssai : public TListeNetFormatterClass {
 public:
  explicit TListeFormattersEssai(const TClasseNetFormatter* ecriture) : FEcriture(ecriture) {}

 protected:
  void DeclarerClasses() override {
    Enregistrer(&TClasseFormatterA::Instance());
    Enregistrer(&TClasseNetDatabaseFormatter::Instance());
    // A null FEcriture is passed on as it is; the two classes above stay registered for reading.
    SetClasseEcriture(FEcriture);
  }

 private:
  const TClasseNetFormatter* FEcriture;
};

class TBaseFichierEssai : public TImplemente<TObjetInterfacable, INetBaseFichier> {
 public:
  explicit TBaseFichierEssai(const TClasseNetFormatter* ecriture = &TClasseNetDatabaseFormatter::Instance())
      : TImplemente(false), Liste(Creer<TListeFormattersEssai>(ecriture)) {
    // The context and the file object both receive this base, so they are created in the body,
    // once the members have been initialised.
    Contexte = IPtr<IContexteSerialisation>(Creer<TContexteSerialisationNetBase>(this));
    Fichier = Creer<TFichierNetBase>(this, nullptr, QStringLiteral(".base"));
  }
  ~TBaseFichierEssai() override {
    // The file object goes first, since it was given pointers to the datums released next. The
    // data in Autres belong to the caller and are not released here.
    Fichier->Liberer();
    for (TDonneeEntiers* d : Donnees) d->Liberer();
  }

  TDonneeEntiers* Ajouter(const QString& nom, QList<int32_t> valeurs = {}) {
    auto* d = Creer<TDonneeEntiers>(static_cast<IInfosNetBase*>(this), nom);
    d->Valeurs = std::move(valeurs);
    Donnees.append(d);
    Fichier->AjouterNetDonnee(d);
    return d;
  }
  void Retirer(TDonneeEntiers* d) {
    // Taken out of the list before its release, so that the destructor does not release it a
    // second time.
    Donnees.removeAll(d);
    d->Liberer();
  }

  TypeVersion GetVersionInitiale() override { return VersionInitiale; }
  TypeVersion GetVersion() override { return Version; }
  TypeVersion GetVersionCourante() override { return VersionCourante; }
  uint32_t GetOptions() override { return Options; }
  int32_t GetNumero() override { return 0; }
  bool EstLectureIndirecte() override { return false; }
  QString GetIdentifiant() override { return Identifiant; }
  void SetIdentifiant(const QString& identifiant) override { Identifiant = identifiant; }
  void AffecterVersion(const TypeVersion& version, bool initiale) override {
    Version = version;
    // An initial version sets both fields; a later one changes Version alone and keeps
    // VersionInitiale.
    if (initiale) VersionInitiale = version;
  }
  void EnregistrerCodeFormat(uint8_t code) override { CodeFormat = code; }
  void PreparerTables() override {}
  int32_t NombreNetTables() override { return int32_t(Donnees.size()); }
  TCustomNetDonnee* GetNetDonneeParNom(const QString& nom) override {
    // The integers are searched before the other data, so with the same name in both lists the
    // integer datum wins. An unknown name gives nullptr.
    for (TDonneeEntiers* d : Donnees)
      if (d->Nom() == nom) return d;
    for (TCustomNetDonnee* d : Autres)
      if (d->Nom() == nom) return d;
    return nullptr;
  }
  // Other data (not owned), listed in the file after the integers.
  void AjouterAutre(TCustomNetDonnee* d) {
    Autres.append(d);
    Fichier->AjouterNetDonnee(d);
  }
  void SetTraducteurNom(INetTranslateurNomNetDonnee*) override {}
  TypeModeOuvertureFichier GetModeOuverture() override { return Mode; }
  IPtr<IListeNetFormatterClass> GetListeFormatterClass() override { return Liste; }
  IPtr<IContexteSerialisation> GetContexteSerialisation() override { return Contexte; }

  // Appends one command per value, as one commit.
  void Valider(TDonneeEntiers* d, QList<int32_t> valeurs) {
    QList<TCommandeModification*> commandes;
    // The commands are created in the order of the values and go to the file as a single list,
    // which makes them one commit.
    for (int32_t v : valeurs) commandes.append(::Creer<TCommandeAjout>(static_cast<INetDonneeCommandes*>(d), v));
    IPtr<IResultat> erreur;
    try {
      Fichier->EcrireCommandes(commandes, erreur);
    } catch (...) {
      // The commands still belong to this method when the write throws; they are released before
      // the exception goes on to the test.
      for (auto* c : commandes) c->Liberer();
      throw;
    }
    for (auto* c : commandes) c->Liberer();
  }

  TypeVersion VersionCourante{{2, 1, 0, 4}, QStringLiteral("Essai")};
  TypeVersion Version;
  TypeVersion VersionInitiale;
  QString Identifiant = QStringLiteral("{0B1C2D3E-4F50-6172-8394-A5B6C7D8E9F0}");
  uint32_t Options = 0;
  uint8_t CodeFormat = 0xFF;
  TypeModeOuvertureFichier Mode = TypeModeOuvertureFichier::GOF_LectureEcriture;
  IPtr<IListeNetFormatterClass> Liste;
  IPtr<IContexteSerialisation> Contexte;
  TFichierNetBase* Fichier;
  QList<TDonneeEntiers*> Donnees;
  QList<TCustomNetDonnee*> Autres;
};

inline void EnregistrerEssaiFichierBase() {
  EnregistrerClassesSerialisation();
  EnregistrerClassesOrdres();
  DeclarerExceptionsNetBase();
  // Held to the end of the function, so it covers both declarations below; the three calls above
  // run before it is taken.
  TVerrouMetaInfo verrou;
  TDonneeEntiers::DeclarerMetaInfoClasse();
  TCommandeAjout::DeclarerMetaInfoClasse();
}

// Reads `octets` as a base file with the datums "A" and "B" through a
// memory stream; the exception's message, or empty when the read succeeded.
inline QString LireOctetsBaseEssai(const QByteArray& octets) {
  TBaseFichierEssai base;
  base.Ajouter(QStringLiteral("A"));
  base.Ajouter(QStringLiteral("B"));
  auto* tampon = new QBuffer;
  // The content is set before the opening because an open QBuffer ignores setData.
  tampon->setData(octets);
  tampon->open(QIODevice::ReadOnly);
  base.Fichier->SetFichierReseau(::Creer<TFichierReseau>(tampon, true, nullptr));
  IPtr<IResultat> erreur;
  try {
    base.Fichier->Lire(nullptr, nullptr, erreur);
  } catch (const Exception& e) {
    // An exception without text becomes "?", since an empty string is the answer for a read that
    // did not throw.
    return e.Message().isEmpty() ? QStringLiteral("?") : e.Message();
  }
  return QString();
}

}  // namespace EssaiFichierBase
