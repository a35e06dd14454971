#pragma once
// TNetXiTrans: the net table that records its table's changes as "MA"
// commands, handed to its base (INetBaseCommandes), and publishes "before"
// and "after" events on the base of tables' publisher.
//
// A deletion's command is made before the article goes (it carries the last
// record) and handed over only once the deletion succeeded.
// Commands received from a peer are applied only when they come from the
// interlocutor registered as this side's server (identifier 1), and only
// when they pass the checks of the table's checked operations: the
// references of the record, its ident (a new ident not already used, an
// ident never changed) and, for a deletion, the references to the article
// and the table's deletion right. A refused command changes nothing, comes
// back as an error result and is journalled ("Base", "Anomalie"). Replayed
// commands (no interlocutor) are applied as they were recorded. A command
// of an unknown operation is refused.
// Main thread only.

#include <QByteArray>
#include <memory>

#include "database/commandes/InterfacesCommandes.h"
#include "database/persistance/NetXi.h"

class TCommandeModification;
class TCommandeModificationArticle;

class TNetXiTrans : public TSerialisableDerive<TNetXiTrans, TNetXi>, public ICodageArticlesNet {
 public:
  static constexpr const char* NomClasse = "TNetXiTrans";
  using TSerialisableDerive::TSerialisableDerive;
  ~TNetXiTrans() override;

  // The record of the article (0 when absent) and its values in the form a
  // command carries them, with `encodage`.
  uint32_t EncoderArticle(uint32_t numero, const TEncodage* encodage, QByteArray& valeurs) override;
  // Reads a record from the formatter and gives its values in the carried form.
  QByteArray LireValeurs(IFormatter* formatter, const TEncodage* encodage) override;
  void EcrireValeurs(IFormatter* formatter, const QByteArray& valeurs) override;
  int32_t EntierSerialiseur() override { return GetTailleEnregistrement(); }

  void AppliquerCommande(TCommandeModification* commande, IPtr<IResultat>& resultat) override;

 protected:
  void AvantModification(int32_t operation, uint32_t numero, const void* argument) override;
  void ApresModification(int32_t operation, uint32_t numero) override;
  void EnregistrerModification(int32_t operation, uint32_t numero) override;

 private:
  INetBaseCommandes* BaseCommandes() const;
  bool ExpediteurEstServeur(IInterlocuteur* expediteur) const;
  // Raises what the checked operation would for that received change (the
  // record is in Enregistrement()).
  void VerifierCommandeRecue(int32_t operation, uint32_t ident);
  void JournaliserRefus(int32_t operation, uint32_t ident, const QString& message) const;
  bool DoitEnregistrer() const;
  void Publier(int operation, void* argument, uint32_t numero);
  void RemettreCommande(TCommandeModification* commande);

  TCommandeModificationArticle* FSuppressionEnAttente = nullptr;  // owned
};
