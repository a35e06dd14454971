#pragma once
// The application settings file and its shared copy (see
// docs/formats/parametres-applicatifs.md).
//
// TPersistanceParametresApplicatif keeps one XML document, the file named
// after the executable with ".xcfg" in the program folder, root "ROOT"; each
// feature owns one section (a child of the root with its own "VERSION") and
// asks for it by name. Changes stay in memory until Sauver, which replaces
// the file atomically and writes the same document as the shared copy of the
// current version. A file that cannot be read is renamed aside (".bad") and
// journalled, and the settings start empty; a section then missing is looked
// up in the shared copy of the newest earlier version (the secondary
// document), so that the settings of a previous version carry over.
//
// TRecuperateurConfiguration keeps the shared copies: in the common data
// folder, "Brenmoor/<product>/<application folder>/", one file per version
// named "%d-%2d.mxcfg" (major, minor). Its folder is created for the
// program's user only, and a copy that the program's user does not own is
// never read.
//
// Nodes handed out belong to the store's documents: they stay valid until
// Charger. Main thread only.

#include <QString>

#include "foundation/noyau/ObjetInterfacable.h"
#include "platform/xml/DocumentXML.h"

struct IRecuperateurConfiguration : IInterface {
  static constexpr TGUID IID = "{4DCE8772-2590-4388-B0B2-A5654DC7D69C}"_guid;
  using Parent = IInterface;
  // Writes the document as the current version's shared copy; raises on failure.
  virtual void Sauvegarder(const TDocumentXML& document) = 0;
  // The shared copy of the newest earlier version, or a null document.
  virtual TDocumentXML Recuperer() = 0;

 protected:
  ~IRecuperateurConfiguration() = default;
};

struct IPersistanceParametresApplicatif : IInterface {
  static constexpr TGUID IID = "{82CD5F7D-0452-4735-A581-B3FB0563599B}"_guid;
  using Parent = IInterface;
  // True when the file was written (the shared copy may still have failed).
  virtual bool Sauver() = 0;
  virtual void Charger() = 0;
  // The root element of the document, or a null node.
  virtual TNoeudXML GetNoeudRacine() = 0;
  // The section in the document, else in the secondary document
  // (`depuisCopie` true); its "VERSION", 1 when absent or not a number.
  virtual bool LireNoeud(const QString& section, TNoeudXML& noeud, int& version, bool& depuisCopie) = 0;
  // The section under the root (with `remplacer`, a new empty one at the end
  // in place of the old), created at the end when missing; a version other
  // than 0 is set as its "VERSION".
  virtual TNoeudXML GetNoeud(const QString& section, int version, bool remplacer) = 0;

 protected:
  ~IPersistanceParametresApplicatif() = default;
};

class TPersistanceParametresApplicatif : public TImplemente<TObjetInterfacable, IPersistanceParametresApplicatif> {
 public:
  static constexpr const char* NomClasse = "TPersistanceParametresApplicatif";
  static constexpr qint64 TailleMaxFichier = 16 * 1024 * 1024;

  // An empty name: the executable's name with ".xcfg", in the program folder.
  explicit TPersistanceParametresApplicatif(const QString& fichier = QString(),
                                            IRecuperateurConfiguration* recuperateur = nullptr);

  bool Sauver() override;
  void Charger() override;
  TNoeudXML GetNoeudRacine() override { return FDocument.ElementDocument(); }
  bool LireNoeud(const QString& section, TNoeudXML& noeud, int& version, bool& depuisCopie) override;
  TNoeudXML GetNoeud(const QString& section, int version, bool remplacer) override;

  const QString& NomFichier() const { return FNomFichier; }
  bool ASecondaire() const { return !FSecondaire.EstNul(); }
  // The executable's name with ".xcfg", in the program folder.
  static QString FichierParDefaut();

 private:
  IPtr<IRecuperateurConfiguration> FRecuperateur;
  TDocumentXML FDocument;
  TDocumentXML FSecondaire;
  QString FNomFichier;
};

class TRecuperateurConfiguration : public TImplemente<TObjetInterfacable, IRecuperateurConfiguration> {
 public:
  static constexpr const char* NomClasse = "TRecuperateurConfiguration";

  TRecuperateurConfiguration();

  void Sauvegarder(const TDocumentXML& document) override;
  TDocumentXML Recuperer() override;

  // The shared folder, with a trailing "/".
  virtual QString GetRepertoire();
  // The current version's file name, "10- 0.mxcfg" for version 10.0.
  virtual QString GetNomFichier();
  // The copy of the greatest version strictly below the current one (and
  // above 0.0) among the files "*.mxcfg" the program's user owns.
  virtual bool ChercherFichierPrecedent(QString& fichier);
};

// A settings document: "ROOT" under the declaration, or raises
// "Erreur Lecture Fichier XML" / "root invalide".
TDocumentXML LireDocumentParametres(const QString& fichier);
