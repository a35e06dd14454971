#pragma once
// The import source over an LDAP directory: the object classes found under
// a root, source fields built from the schema of the chosen classes (each
// attribute once, under the first class that has it, mandatory before
// optional), one import line per entry that the filter selects, each value
// turned into text by its attribute's syntax.
//
//   TSourceImportLDAP source(login, motDePasse, "LDAP://serveur:389/", "dc=ecole,dc=fr", "(objectClass=person)");
//   QStringList classes;
//   source.ListerObjectClasses(classes);
//   source.InitialiserListeChamps({"person"});
//   ... then as any source (TImport::LancerImport).
//
// A bind with a password goes over TLS only (ldaps:// or StartTLS, the
// server's certificate verified) unless SetConnexionEnClairAutorisee(true).

#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

#include "import/champs/ChampsImportExport.h"
#include "import/ldap/ClientLDAP.h"
#include "import/sources/SourceAvecSelection.h"
#include "import/vues/VuesImportExport.h"

class EErreurRechercheLDAP : public TExceptionDerivee<EErreurRechercheLDAP, EExceptionImportExport> {
 public:
  using TExceptionDerivee::TExceptionDerivee;
  static constexpr const char* NomClasse = "EErreurRechercheLDAP";
};

// The attribute kinds of the directory that the texts depend on.
enum class TypeAttributLDAP : uint8_t {
  Autre = 0,
  DN = 1,
  ChaineCasse = 2,
  Chaine = 3,
  ChaineImprimable = 4,
  ChaineNumerique = 5,
  Booleen = 6,
  Entier = 7,
  ChaineOctets = 8,
  TempsUTC = 9,
  GrandEntier = 10,
  ClasseObjet = 12,
  DescripteurSecurite = 25,
  TempsUTCAnneeCourte = 109,  // a UTC time of two-digit year, read as TempsUTC
};
// By the syntax's OID; Autre for the others.
TypeAttributLDAP TypeAttributDeSyntaxe(const QString& oidSyntaxe);
// The text of the first value; an empty list gives "".
QString TexteValeurLDAP(TypeAttributLDAP type, const QList<QByteArray>& valeurs);

class TSourceImportLDAP : public TSourceImportAvecSelection {
 public:
  TSourceImportLDAP(const QString& login, const QString& motDePasse, const QString& url, const QString& racine,
                    const QString& filtreRequete);
  ~TSourceImportLDAP() override;

  void SetFiltre(const QString& filtre) { FFiltreRequete = filtre; }
  void SetObjet(const QString& objet) { FObjetRequete = objet; }
  const QString& ObjetRequete() const { return FObjetRequete; }
  void SetConnexionAnonyme(bool v) { FConnexionAnonyme = v; }
  // 0 or below: no limit.
  void SetNombreLignes(int32_t v) { FNombreLignes = v; }
  void SetFichierAutorites(const QString& fichier) { FFichierAutorites = fichier; }
  void SetConnexionEnClairAutorisee(bool v) { FConnexionEnClairAutorisee = v; }

  // Adds every class found under the searched object that `liste` lacks
  // (compared without case), keeping `liste` sorted.
  void ListerObjectClasses(QStringList& liste);
  // The source fields from the schema of the classes, in order.
  void InitialiserListeChamps(const QStringList& classes);

  void InitialiserSource() override;
  bool ProchainTupleImport() override;
  void ImporterTuple(TCorrespondanceImport& correspondance) override;
  QStringList GetEntreeCourante() override;
  int32_t GetNumeroEntreeCourante() override { return FNoLigne + 1; }

 private:
  TParametresConnexionLDAP Parametres() const;
  // The searched object split; raises EErreurRechercheLDAP.
  void Decomposer(QString& uri, QString& base) const;
  QString TexteAttribut(const QString& attribut) const;

  QString FLogin;
  QString FPassword;
  bool FConnexionAnonyme = false;
  QString FObjetRequete;
  QString FFiltreRequete;
  int32_t FNombreLignes = 0;
  QString FFichierAutorites;
  bool FConnexionEnClairAutorisee = false;
  std::unique_ptr<TOptionsFormatImportExport> FOptions;
  std::vector<TEntreeLDAP> FEntrees;
  QHash<QString, TypeAttributLDAP> FTypes;  // attribute lower-cased
  bool FDonneesEnCours = false;
  int32_t FNoLigne = -1;
};

// The connection settings as the screen edits and saves them.
class TViewSourceImportLDAP : public TViewImportSource {
 public:
  TSourceImportLDAP* SourceLDAP() const { return dynamic_cast<TSourceImportLDAP*>(Source()); }

  const QString& URLServeur() const { return FURLServeur; }
  void SetURLServeur(const QString& v) { FURLServeur = v; }
  const QString& Racine() const { return FRacine; }
  void SetRacine(const QString& v) { FRacine = v; }
  const QString& Login() const { return FLogin; }
  void SetLogin(const QString& v) { FLogin = v; }
  const QString& Pwd() const { return FPwd; }
  void SetPwd(const QString& v) { FPwd = v; }
  bool CnxAnonyme() const { return FCnxAnonyme; }
  void SetCnxAnonyme(bool v) { FCnxAnonyme = v; }
  // The chosen classes, in order.
  const QStringList& ClasseObjet() const { return FClasseObjet; }
  void SetClasseObjet(const QStringList& v) { FClasseObjet = v; }
  // Without the object-class part.
  const QString& Filtre() const { return FFiltre; }
  void SetFiltre(const QString& v) { FFiltre = v; }
  bool MemoPwd() const { return FMemoPwd; }
  void SetMemoPwd(bool v) { FMemoPwd = v; }

 private:
  QString FURLServeur;
  QString FRacine;
  QString FLogin;
  QString FPwd;
  bool FCnxAnonyme = false;
  QStringList FClasseObjet;
  QString FFiltre;
  bool FMemoPwd = false;
};
