/*
 * Sends a batch of HTML mails over one SMTP session and reports how many went out, how many were
 * refused and to whom. Mails are added with AjouterCourrierHtml, completed through the returned
 * pointer, then sent by EnvoyerTout, which empties the batch on leaving the send so that the
 * object can serve again. FClientSmtp is set only while a send runs: it bars a nested send and
 * gives Interrompre its target. A refused mail is recorded in TResultatEnvoiCourriersHtml and the
 * next one follows, whereas a session failure ends the batch.
 */
#include "messaging/lots/EnvoiCourriersHtml.h"

#include "foundation/dates/DateTime.h"
#include "foundation/dates/Format.h"
#include "foundation/noyau/ChainesRessource.h"
#include "foundation/texte/EntitesCaracteres.h"
#include "messaging/ecrans/DemandeParametresInternet.h"
#include "messaging/smtp/ClientSmtp.h"
#include "network/adresses/HoteLocal.h"

RESOURCESTRING(EnvoiCourriersHtml_RS_AucunCourrierEnvoye, "Aucun courrier électronique n'a été envoyé");
RESOURCESTRING(EnvoiCourriersHtml_RS_CourrierSeulEnvoye, "Le courrier électronique a été envoyé avec succès.");
RESOURCESTRING(EnvoiCourriersHtml_RS_TousCourriersEnvoyes_D,
               "Les %d courriers électroniques ont été envoyés avec succès.");
RESOURCESTRING(EnvoiCourriersHtml_RS_CourrierSeulRejete, "Le courrier électronique n'a pas pu être envoyé.");
RESOURCESTRING(EnvoiCourriersHtml_RS_TousCourriersRejetes_D, "Aucun courrier électronique sur %d n'a pu être envoyé.");
RESOURCESTRING(EnvoiCourriersHtml_RS_UnCourrierEnvoye_D, "Un courrier électronique sur %d a été envoyé avec succès.");
RESOURCESTRING(EnvoiCourriersHtml_RS_CourriersEnvoyes_DD,
               "%0:d courriers électroniques sur %1:d ont été envoyés avec succès.");
RESOURCESTRING(EnvoiCourriersHtml_RS_UnCourrierRejete_D, "Un courrier électronique sur %d n'a pas pu être envoyé.");
RESOURCESTRING(EnvoiCourriersHtml_RS_CourriersRejetes_DD,
               "%0:d courriers électroniques sur %1:d n'ont pas pu être envoyés.");
RESOURCESTRING(EnvoiCourriersHtml_RS_EchecUnDestinataire_S, "Le destinataire concerné est %s.");
RESOURCESTRING(EnvoiCourriersHtml_RS_EchecPlusieursDestinataires, "Les destinataires concernés sont :");
RESOURCESTRING(EnvoiCourriersHtml_RS_Reentrance, "Erreur interne (réentrance)");
RESOURCESTRING(EnvoiCourriersHtml_RS_AucunCourrier, "Il n'y a aucun courrier électronique à envoyer.");

namespace {

const QString CRLFLot = QStringLiteral("\r\n");

}  // namespace

// --- the result ---

void TResultatEnvoiCourriersHtml::AjouterRejete(const QString& message, const QStringList& destinataires) {
  // Counts the mail once however many recipients it has; GetMessage sets mails in its figures and
  // lists recipients separately.
  ++FNombreRejetes;
  for (const QString& d : destinataires) FDestinatairesRejetes.Add(d);
  // The error is also attached as a child result, which keeps the text of the failure that
  // GetMessage leaves out.
  IPtr<IResultat> erreur(Creer<TErreur>(message)->CommeResultat());
  AjouterResultat(erreur.get());
}

QString TResultatEnvoiCourriersHtml::GetMessage() {
  // Both counters come from mails actually tried, so n can be smaller than the batch when the
  // session broke off.
  const int s = FNombreEnvoyes, f = FNombreRejetes, n = s + f;
  if (n == 0) return ChargerChaine(EnvoiCourriersHtml_RS_AucunCourrierEnvoye);
  QString texte;
  if (f == 0) {
    return n == 1 ? ChargerChaine(EnvoiCourriersHtml_RS_CourrierSeulEnvoye)
                  : Format(ChargerChaine(EnvoiCourriersHtml_RS_TousCourriersEnvoyes_D), {n});
  }
  if (s == 0) {
    texte = n == 1 ? ChargerChaine(EnvoiCourriersHtml_RS_CourrierSeulRejete)
                   : Format(ChargerChaine(EnvoiCourriersHtml_RS_TousCourriersRejetes_D), {n});
  } else {
    // With 3 sent and 1 refused, n is 4: the first sentence gets 3 and 4, the second takes its
    // singular form with 4 alone.
    texte = s == 1 ? Format(ChargerChaine(EnvoiCourriersHtml_RS_UnCourrierEnvoye_D), {n})
                   : Format(ChargerChaine(EnvoiCourriersHtml_RS_CourriersEnvoyes_DD), {s, n});
    texte += CRLFLot;
    texte += f == 1 ? Format(ChargerChaine(EnvoiCourriersHtml_RS_UnCourrierRejete_D), {n})
                    : Format(ChargerChaine(EnvoiCourriersHtml_RS_CourriersRejetes_DD), {f, n});
  }
  // Reached only with at least one refusal, since the case f == 0 has already returned.
  const std::vector<QString> destinataires = FDestinatairesRejetes.GetItems();
  texte += CRLFLot;
  if (destinataires.size() == 1) {
    texte += Format(ChargerChaine(EnvoiCourriersHtml_RS_EchecUnDestinataire_S), {destinataires.front()});
  } else {
    texte += ChargerChaine(EnvoiCourriersHtml_RS_EchecPlusieursDestinataires);
    for (const QString& d : destinataires) texte += CRLFLot + QLatin1Char('\t') + d;
  }
  return texte;
}

// --- the batch ---

TEnvoiCourriersHtml::TEnvoiCourriersHtml(const QString& nomGeneriqueProduit, const QString& nomProduitEtVersion)
    : FNomMailer(nomProduitEtVersion) {
  QString produit = nomGeneriqueProduit;
  // A message identifier may not contain spaces, so "Mon Produit" gives a suffix starting with
  // ".Mon_Produit@", followed by the local host name.
  produit.replace(QLatin1Char(' '), QLatin1Char('_'));
  FSuffixeMessageId = QLatin1Char('.') + produit + QLatin1Char('@') + GetNomHoteLocal();
  RenouvelerPartieVariable();
}

TEnvoiCourriersHtml::~TEnvoiCourriersHtml() = default;

void TEnvoiCourriersHtml::RenouvelerPartieVariable() {
  const QString heure = FormatDateTime(QStringLiteral("yyyymmddhhnnss"), Now());
  // Within the same second, a sequence keeps the identifiers apart.
  if (!FPartieVariable.startsWith(heure)) {
    FPartieVariable = heure;
    return;
  }
  // The time is made of digits only, so the first hyphen is the one that precedes the sequence
  // number.
  const qsizetype tiret = FPartieVariable.indexOf(QLatin1Char('-'));
  const int suite = tiret < 0 ? 1 : FPartieVariable.mid(tiret + 1).toInt() + 1;
  FPartieVariable = heure + QLatin1Char('-') + QString::number(suite);
}

std::unique_ptr<TCourrierHtml> TEnvoiCourriersHtml::CreerCourrierHtml(const QString& separateur) {
  return std::make_unique<TCourrierHtml>(separateur);
}

TCourrierHtml* TEnvoiCourriersHtml::AjouterCourrierHtml() {
  // The position in the batch tells apart mails that share the same variable part, in the section
  // separator as well as in the identifier.
  const QString n = QString::number(FCourriers.size());
  std::unique_ptr<TCourrierHtml> courrier = CreerCourrierHtml(QStringLiteral("NouvelleSection") + FPartieVariable + n);
  courrier->NomMailer = FNomMailer;
  courrier->Identifiant = FPartieVariable + n + FSuffixeMessageId;
  FCourriers.push_back(std::move(courrier));
  // The batch keeps ownership. The pointer holds while other mails are added, because the vector
  // moves only the unique_ptr, but it dies when the batch is emptied after a send.
  return FCourriers.back().get();
}

void TEnvoiCourriersHtml::DaterCourriers() {
  // Read once at sending time, so the whole batch bears the same date, however long ago the mails
  // were added.
  const QString date = TCourrierHtml::GetDateRfc822();
  for (const auto& courrier : FCourriers) courrier->DateRfc822 = date;
}

void TEnvoiCourriersHtml::EnvoyerTout(const TypeParametresSmtp& parametres, IPtr<IAttenteRetourAsynchrone> attente,
                                      IPtr<IResultat>& resultat, TCustomTraceur* traceur) {
  // A client still present means that a send is under way on this object. Going on would replace
  // its client and later empty the batch it is walking through.
  if (FClientSmtp) throw Exception(ChargerChaine(EnvoiCourriersHtml_RS_Reentrance));
  TResultatEnvoiCourriersHtml* lot = Creer<TResultatEnvoiCourriersHtml>();
  // Holds its own reference, because lot is used through a raw pointer and resultat may be given
  // another object before the end.
  const IPtr<IResultat> garde(lot->CommeResultat());
  resultat = garde;
  if (FCourriers.empty()) {
    // Returns before fin exists: nothing has been sent, so the variable part is not renewed.
    resultat = IPtr<IResultat>(Creer<TErreur>(ChargerChaine(EnvoiCourriersHtml_RS_AucunCourrier))->CommeResultat());
    return;
  }
  // Whatever way the send ends: no client, an empty batch, a new time part.
  struct TFinEnvoi {
    TEnvoiCourriersHtml& Lot;
    std::unique_ptr<TClientSmtp> Client;
    ~TFinEnvoi() {
      // Cleared before the client is destroyed, so that FClientSmtp never points to a dead client.
      Lot.FClientSmtp = nullptr;
      Client.reset();
      Lot.FCourriers.clear();
      // Numbering restarts at 0 with the next batch, so without a new variable part its first mail
      // would get the identifier just used.
      Lot.RenouvelerPartieVariable();
    }
  } fin{*this, nullptr};
  try {
    DaterCourriers();
    fin.Client = std::make_unique<TClientSmtp>(parametres, traceur, attente);
    FClientSmtp = fin.Client.get();
    FClientSmtp->DebutSessionSmtp();
    for (const auto& courrier : FCourriers) {
      // Taken before the sending and before CreerCopieDeSauvegarde changes the mail, so that a
      // refusal names the original recipients.
      const QStringList destinataires = courrier->AdressesDestinataires();
      try {
        // This catch order counts: EAbort is rethrown and leaves the loop, so the remaining mails
        // are not tried, while another Exception costs only this mail.
        FClientSmtp->Envoyer(destinataires, courrier->EntetesEtContenu(parametres));
      } catch (const EAbort&) {
        throw;
      } catch (const Exception& e) {
        lot->AjouterRejete(QString::fromUtf8(e.what()), destinataires);
        continue;
      }
      // Counted before the copy is attempted: a failing copy adds a detail to the result but does
      // not turn the mail into a refused one.
      lot->AjouterEnvoye();
      if (!parametres.ConserverUneCopie) continue;
      try {
        courrier->CreerCopieDeSauvegarde(parametres.AdresseDesCopies);
        // Recipients and content are read again here, since CreerCopieDeSauvegarde has just turned
        // this same mail into the copy.
        FClientSmtp->Envoyer(courrier->AdressesDestinataires(), courrier->EntetesEtContenu(parametres));
      } catch (const EAbort&) {
        throw;
      } catch (const Exception& e) {
        IPtr<IResultat> detail(Creer<TErreur>(QString::fromUtf8(e.what()))->CommeResultat());
        lot->AjouterResultat(detail.get());
      }
    }
    // A failure here also makes the result an error, even if the mails have gone out; their counts
    // stay in the attached lot.
    FClientSmtp->FinSessionSmtp();
  } catch (const Exception& e) {
    IPtr<IResultat> erreur(Creer<TErreur>(QString::fromUtf8(e.what()))->CommeResultat());
    // The error becomes the main result and the partial one its child, so what was sent before the
    // break is still reported.
    erreur->AjouterResultat(lot->CommeResultat());
    resultat = erreur;
  }
}

void TEnvoiCourriersHtml::EnvoyerTout(IPtr<IResultat>& resultat) {
  IPtr<IAttenteRetourAsynchrone> attente = CreerAttenteRetourAsynchrone();
  TypeParametresSmtp parametres;
  // For callers without settings of their own: they are obtained here, and the send runs without a
  // tracer.
  ObtenirParametresSmtp(parametres);
  EnvoyerTout(parametres, attente, resultat, nullptr);
}

void TEnvoiCourriersHtml::Interrompre() {
  // Outside a send there is no client, and the call does nothing.
  if (FClientSmtp) FClientSmtp->Interrompre();
}

bool TEnvoiCourriersHtml::EnvoyerUnEMailIsole(const QString& nomGeneriqueProduit, const QString& nomProduitEtVersion,
                                              TCustomTraceur* traceur, IPtr<IAttenteRetourAsynchrone> attente,
                                              const TypeParametresSmtp& parametres, const QString& corps,
                                              const QString& objet, const QString& destinataire) {
  try {
    TEnvoiCourriersHtml lot(nomGeneriqueProduit, nomProduitEtVersion);
    // The body is escaped before its line ends are converted; in the reverse order the tags added
    // for them would be escaped and shown as text.
    const QString html = TCourrierHtml::DebutHTML(objet) + RetoursLigneEnHtml(EchapperCaracteresHtml(corps, false)) +
                         CRLFLot + TCourrierHtml::FinHTML();
    TCourrierHtml* courrier = lot.AjouterCourrierHtml();
    courrier->AjouterDestinataire(QLatin1Char('<') + destinataire + QLatin1Char('>'),
                                  TCourrierHtml::TypeDestinataire::Direct);
    courrier->Titre = objet;
    courrier->SetContenuHtml(html);
    IPtr<IResultat> resultat;
    lot.EnvoyerTout(parametres, std::move(attente), resultat, traceur);
    // The outcome is reduced to a yes or no, so callers who need the reason have to use
    // EnvoyerTout. An exception counts as a failure too.
    return resultat && !resultat->EstErreur();
  } catch (const std::exception&) {
    return false;
  }
}
