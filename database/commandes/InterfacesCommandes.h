#pragma once
// What a network base offers to its net data for recording modification
// commands.

#include <QByteArray>
#include <QString>

#include "foundation/noyau/ObjetInterfacable.h"
#include "serialisation/parametres/Parametre.h"

class TCommandeModification;

struct INetBaseCommandes : IInterface {
  static constexpr TGUID IID = "{B7D04E1A-3C65-4F92-8E1B-5A2C9D7F0E83}"_guid;
  using Parent = IInterface;
  virtual bool PeutEnregistrerCommandes() = 0;
  // Takes the command: it joins the current transaction, or is written at once.
  virtual void AjouterCommande(TCommandeModification* commande, bool immediat) = 0;

 protected:
  ~INetBaseCommandes() = default;
};

// Records a change of a set of base parameters as an "MP" command.
struct IGestionNetModifParametreBase : IInterface {
  static constexpr TGUID IID = "{F3CFB414-BA89-4C0E-84D2-4A1BF1FAA7A9}"_guid;
  using Parent = IInterface;
  virtual void NotifierModification(const QString& nomParametres, int32_t numero, bool immediat,
                                    const ICustomParametres& parametres) = 0;

 protected:
  ~IGestionNetModifParametreBase() = default;
};

// How a net table gives its articles to the "MA" commands and takes them
// back: the values of a record in the form a command carries them.
class ICodageArticlesNet {
 public:
  // The ident of the article (0 when absent) and its record's values.
  virtual uint32_t EncoderArticle(uint32_t numero, const TEncodage* encodage, QByteArray& valeurs) = 0;
  // Reads a record from the formatter; its values in the carried form.
  virtual QByteArray LireValeurs(IFormatter* formatter, const TEncodage* encodage) = 0;
  virtual void EcrireValeurs(IFormatter* formatter, const QByteArray& valeurs) = 0;
  // The integer the record serialiser writes before the values.
  virtual int32_t EntierSerialiseur() = 0;

 protected:
  ~ICodageArticlesNet() = default;
};

// The name of the datum of the base parameters.
inline const QString NomDonneeParametresBase = QStringLiteral("PARAMBASE");
