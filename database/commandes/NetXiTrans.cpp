#include "database/commandes/NetXiTrans.h"

#include <QBuffer>

#include "database/commandes/CommandesModification.h"
#include "database/netbase/InterfacesNetBase.h"
#include "foundation/noyau/ChainesRessource.h"
#include "serialisation/BinaryFormatter.h"

RESOURCESTRING(NetXiTrans_RS_ExpediteurRefuse,
               "Commande d'article refusée : l'expéditeur n'est pas le serveur de la base");

namespace {

TObjetPossede<TBinaryFormatter> FormatterValeursNetXi(const TEncodage* encodage, QBuffer* tampon) {
  return CreerPossede<TBinaryFormatter>(encodage ? encodage : TEncodage::UTF8().get(), true, tampon, false);
}

int32_t zeroNetXiTrans = 0;

}  // namespace

TNetXiTrans::~TNetXiTrans() { RemettreCommande(nullptr); }

void TNetXiTrans::RemettreCommande(TCommandeModification* commande) {
  if (FSuppressionEnAttente) FSuppressionEnAttente->Liberer();
  FSuppressionEnAttente = static_cast<TCommandeModificationArticle*>(commande);
}

uint32_t TNetXiTrans::EncoderArticle(uint32_t numero, const TEncodage* encodage, QByteArray& valeurs) {
  valeurs.clear();
  const uint32_t ident = ArticleVersConteneur(numero, Enregistrement());
  if (!Table() || !Table()->EnregistrementDe(numero)) return 0;
  QBuffer tampon(&valeurs);
  tampon.open(QIODevice::WriteOnly);
  TObjetPossede<TBinaryFormatter> f = FormatterValeursNetXi(encodage, &tampon);
  EcrireEnregistrement(f.get(), Enregistrement());
  return ident;
}

QByteArray TNetXiTrans::LireValeurs(IFormatter* formatter, const TEncodage* encodage) {
  ViderEnregistrement(Enregistrement());
  LireEnregistrement(formatter, Enregistrement());
  QByteArray valeurs;
  QBuffer tampon(&valeurs);
  tampon.open(QIODevice::WriteOnly);
  TObjetPossede<TBinaryFormatter> f = FormatterValeursNetXi(encodage, &tampon);
  EcrireEnregistrement(f.get(), Enregistrement());
  return valeurs;
}

void TNetXiTrans::EcrireValeurs(IFormatter* formatter, const QByteArray& valeurs) {
  QByteArray copie = valeurs;
  QBuffer tampon(&copie);
  tampon.open(QIODevice::ReadOnly);
  TObjetPossede<TBinaryFormatter> f = FormatterValeursNetXi(formatter->GetEncoding(), &tampon);
  ViderEnregistrement(Enregistrement());
  LireEnregistrement(f.get(), Enregistrement());
  EcrireEnregistrement(formatter, Enregistrement());
}

INetBaseCommandes* TNetXiTrans::BaseCommandes() const {
  IPtr<INetBaseCommandes> base =
      Base() ? QueryInterfacePtr<INetBaseCommandes>(static_cast<IInterface*>(Base())) : nullptr;
  return base.get();
}

bool TNetXiTrans::DoitEnregistrer() const {
  IPtr<IControleBase> controle = Base() ? QueryInterfacePtr<IControleBase>(static_cast<IInterface*>(Base())) : nullptr;
  INetBaseCommandes* base = BaseCommandes();
  return controle && base && controle->GetMarque() && base->PeutEnregistrerCommandes() &&
         controle->GetMarqueModification();
}

void TNetXiTrans::EnregistrerModification(int32_t operation, uint32_t numero) {
  RemettreCommande(nullptr);
  if (!DoitEnregistrer()) return;
  auto* commande = ::Creer<TCommandeModificationArticle>(this, numero, operation);
  if (operation == GenreCommandeNet::Suppression) {
    // Handed over once the article is gone.
    RemettreCommande(commande);
    return;
  }
  BaseCommandes()->AjouterCommande(commande, false);
}

void TNetXiTrans::Publier(int operation, void* argument, uint32_t numero) {
  if (!BaseTables() || !Table()) return;
  BaseTables()->Publisher().NotifierOperationTable(Table(), operation, argument, numero);
}

void TNetXiTrans::AvantModification(int32_t operation, uint32_t numero, const void* argument) {
  using namespace VocabulairePublication;
  zeroNetXiTrans = 0;
  if (operation == GenreCommandeNet::Creation) Publier(OpAvantCreation, const_cast<void*>(argument), 0);
  else if (operation == GenreCommandeNet::Modification)
    Publier(OpAvantModification, const_cast<void*>(argument), numero);
  else if (operation == GenreCommandeNet::Suppression) Publier(OpAvantSuppression, &zeroNetXiTrans, numero);
  TNetXi::AvantModification(operation, numero, argument);
}

void TNetXiTrans::ApresModification(int32_t operation, uint32_t numero) {
  if (operation == GenreCommandeNet::Suppression && FSuppressionEnAttente) {
    TCommandeModification* commande = FSuppressionEnAttente;
    FSuppressionEnAttente = nullptr;
    if (INetBaseCommandes* base = BaseCommandes()) base->AjouterCommande(commande, false);
    else commande->Liberer();
  }
  TNetXi::ApresModification(operation, numero);
  using namespace VocabulairePublication;
  zeroNetXiTrans = 0;
  if (operation == GenreCommandeNet::Creation) Publier(OpApresCreation, &zeroNetXiTrans, numero);
  else if (operation == GenreCommandeNet::Modification) Publier(OpApresModification, &zeroNetXiTrans, numero);
  else if (operation == GenreCommandeNet::Suppression) Publier(OpApresSuppression, &zeroNetXiTrans, 0);
}

void TNetXiTrans::AppliquerCommande(TCommandeModification* commande, IPtr<IResultat>& resultat) {
  resultat = nullptr;
  auto* article = dynamic_cast<TCommandeModificationArticle*>(commande);
  if (!article) return;
  try {
    if (IPtr<IInterlocuteur> expediteur = article->Interlocuteur()) {
      IPtr<IGestionnaireInterlocuteurs> gestionnaire = GetGestionnaireInterlocuteurs();
      IPtr<IInterlocuteur> serveur = gestionnaire ? gestionnaire->GetInterlocuteur(1) : nullptr;
      if (!serveur || serveur.get() != expediteur.get()) {
        resultat = IPtr<IResultat>(NouvelleErreur(ChargerChaine(NetXiTrans_RS_ExpediteurRefuse)).get());
        return;
      }
    }
    TArticleNetXiSerialise& contenu = article->Article();
    QByteArray valeurs = contenu.Valeurs();
    QBuffer tampon(&valeurs);
    tampon.open(QIODevice::ReadOnly);
    TObjetPossede<TBinaryFormatter> f = FormatterValeursNetXi(TEncodage::UTF8().get(), &tampon);
    ViderEnregistrement(Enregistrement());
    if (article->Operation() != GenreCommandeNet::Suppression) LireEnregistrement(f.get(), Enregistrement());
    TraiterCommande(Enregistrement(), article->Operation(), contenu.Ident(), resultat);
  } catch (const Exception& e) {
    resultat = IPtr<IResultat>(NouvelleErreur(e.Message()).get());
  } catch (const std::exception& e) {
    resultat = IPtr<IResultat>(NouvelleErreur(QString::fromUtf8(e.what())).get());
  }
}
