#pragma once
// A batch of HTML mails sent through one SMTP connection.
//
//   TEnvoiCourriersHtml lot(produit, produitEtVersion);
//   TCourrierHtml* c = lot.AjouterCourrierHtml();   // owned by the batch; fill it
//   IPtr<IResultat> resultat;
//   lot.EnvoyerTout(parametres, attente, resultat, traceur);
//
// Every mail of a send carries the same Date, the boundary
// "NouvelleSection" + time part + n and the Message-ID
// "<" + time part + n + "." + product + "@" + host + ">" (n from 0). The
// time part ("yyyymmddhhnnss") is renewed after each send, so that a batch
// sent again never repeats its identifiers. A refused mail is counted, its
// recipients listed, and the next mails still go; a failure of the
// connection (greeting, TLS, authentication, interruption) makes the result
// an error whose detail is the batch result so far. A kept copy that fails
// is a detail of the result, counted nowhere. The send empties the batch in
// every case. Not re-entrant; main thread only.

#include <QString>
#include <memory>
#include <vector>

#include "foundation/application/AttenteRetourAsynchrone.h"
#include "foundation/conteneurs/EnsemblesTries.h"
#include "messaging/mime/CourrierHtml.h"
#include "messaging/parametres/ParametresInternet.h"
#include "serialisation/objets/Resultat.h"

class TClientSmtp;
class TCustomTraceur;

class TResultatEnvoiCourriersHtml : public TSerialisableDerive<TResultatEnvoiCourriersHtml, TResultat> {
 public:
  static constexpr const char* NomClasse = "TResultatEnvoiCourriersHtml";
  using TSerialisableDerive::TSerialisableDerive;

  QString GetMessage() override;
  bool EstErreur() override { return FNombreRejetes > 0; }

  void AjouterEnvoye() { ++FNombreEnvoyes; }
  // One refused mail: its failure (a detail) and its recipients.
  void AjouterRejete(const QString& message, const QStringList& destinataires);
  int NombreEnvoyes() const { return FNombreEnvoyes; }
  int NombreRejetes() const { return FNombreRejetes; }
  const TypeEnsembleString& DestinatairesRejetes() const { return FDestinatairesRejetes; }

 private:
  int FNombreEnvoyes = 0;
  int FNombreRejetes = 0;
  TypeEnsembleString FDestinatairesRejetes;
};

class TEnvoiCourriersHtml {
 public:
  TEnvoiCourriersHtml(const QString& nomGeneriqueProduit, const QString& nomProduitEtVersion);
  virtual ~TEnvoiCourriersHtml();
  TEnvoiCourriersHtml(const TEnvoiCourriersHtml&) = delete;
  TEnvoiCourriersHtml& operator=(const TEnvoiCourriersHtml&) = delete;

  TCourrierHtml* AjouterCourrierHtml();
  int NombreCourriersHtml() const { return int(FCourriers.size()); }
  TCourrierHtml* GetCourriersHtml(int indice) const { return FCourriers.at(size_t(indice)).get(); }

  // Raises "Erreur interne (réentrance)" while a send of this batch runs.
  void EnvoyerTout(const TypeParametresSmtp& parametres, IPtr<IAttenteRetourAsynchrone> attente,
                   IPtr<IResultat>& resultat, TCustomTraceur* traceur);
  // The saved settings (asked for when incomplete: EAbort when refused) and a wait of its own.
  void EnvoyerTout(IPtr<IResultat>& resultat);
  // Stops the send that runs (its result becomes the interruption's error).
  void Interrompre();

  // One plain-text message as a one-mail batch; true when it was sent.
  static bool EnvoyerUnEMailIsole(const QString& nomGeneriqueProduit, const QString& nomProduitEtVersion,
                                  TCustomTraceur* traceur, IPtr<IAttenteRetourAsynchrone> attente,
                                  const TypeParametresSmtp& parametres, const QString& corps, const QString& objet,
                                  const QString& destinataire);

  const QString& PartieVariable() const { return FPartieVariable; }

 protected:
  virtual std::unique_ptr<TCourrierHtml> CreerCourrierHtml(const QString& separateur);
  virtual void DaterCourriers();

 private:
  void RenouvelerPartieVariable();

  std::vector<std::unique_ptr<TCourrierHtml>> FCourriers;
  QString FPartieVariable;
  QString FNomMailer;
  QString FSuffixeMessageId;
  TClientSmtp* FClientSmtp = nullptr;
};
