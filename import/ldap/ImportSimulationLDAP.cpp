/*
 * Moves the LDAP settings between the source view and the saved properties. Reading calls the base
 * method first and writing calls it last; in between, the LDAP part runs only when the format is
 * LDAP and the source view is an LDAP one. Connection settings are stored directly in the given
 * set, while the classes and filters of the tables share one nested set, told apart by the table
 * name in their keys. The password is stored encrypted, and only when it is to be remembered.
 */
#include "import/ldap/ImportSimulationLDAP.h"

#include "platform/crypto/Cryptage.h"
#include "serialisation/options/Proprietes.h"

namespace {

// These names are the keys of the saved formats: with one renamed, formats already saved would
// read as if the setting were absent.
const QString CleUrl = QStringLiteral("URL");
const QString CleRacine = QStringLiteral("RACINE");
const QString CleLogin = QStringLiteral("LOGIN");
const QString CleMemoriserMdp = QStringLiteral("MEMORISERMDP");
const QString ClePwd = QStringLiteral("PWD");
const QString CleAnonyme = QStringLiteral("ANONYME");
const QString CleRequetes = QStringLiteral("REQUETES");

// Table "ELEVE" and number 0 give "OBJET_ELEVE_0".
QString CleObjet(const QString& table, int numero) {
  return QStringLiteral("OBJET_%1_%2").arg(table).arg(numero);
}
QString CleFiltre(const QString& table) { return QStringLiteral("FILTRE_%1").arg(table); }

}  // namespace

QByteArray CrypterMotDePasseLDAP(const QString& motDePasse) {
  // Two bytes per UTF-16 unit plus 4, with a floor of 28: up to 12 characters give 28 bytes, 13
  // give 30.
  QByteArray bloc(std::max<qsizetype>(28, 2 * motDePasse.size() + 4), '\0');
  CrypterChaine(motDePasse, reinterpret_cast<uint8_t*>(bloc.data()), int(bloc.size()));
  return bloc;
}

QString DecrypterMotDePasseLDAP(const QByteArray& bloc) {
  // A block of odd payload (not ours) loses its last byte.
  const int taille = int(bloc.size()) - ((bloc.size() - 4) % 2 != 0 ? 1 : 0);
  // 31 bytes were cut to 30 above; 3 bytes become 2 and an empty block stays at 0, both refused
  // here.
  if (taille < 4) return QString();
  return DecrypterChaine(reinterpret_cast<const uint8_t*>(bloc.constData()), taille);
}

TViewImportSimulationLDAP::TViewImportSimulationLDAP() : TViewImportSimulation(TypeSourceImport::tsiLDAP) {
  SetViewSource(std::make_unique<TViewSourceImportLDAP>());
  SetOptionsFormat(std::make_unique<TOptionsFormatImportExport>());
}

TViewImportSimulationLDAP::~TViewImportSimulationLDAP() = default;

void TViewImportSimulationLDAP::LireOptions(const TProprietes& proprietes) {
  TViewImportSimulation::LireOptions(proprietes);
  TViewSourceImportLDAP* vue = ViewSourceLDAP();
  if (FormatImport() != TypeSourceImport::tsiLDAP || !vue) return;
  vue->SetURLServeur(proprietes.Get(CleUrl, QString()));
  vue->SetRacine(proprietes.Get(CleRacine, QString()));
  vue->SetLogin(proprietes.Get(CleLogin, QString()));
  vue->SetMemoPwd(proprietes.Get(CleMemoriserMdp, false));
  // Cleared first, so that a password from a format read earlier does not stay when this one holds
  // none.
  vue->SetPwd(QString());
  if (vue->MemoPwd())
    if (const QByteArray bloc = proprietes.GetBlob(ClePwd); !bloc.isEmpty()) vue->SetPwd(DecrypterMotDePasseLDAP(bloc));
  // A format without this key is read as anonymous, although a new view starts with false.
  vue->SetCnxAnonyme(proprietes.Get(CleAnonyme, true));
}

void TViewImportSimulationLDAP::EcrireOptions(TProprietes& proprietes) const {
  if (const TViewSourceImportLDAP* vue = ViewSourceLDAP(); vue && FormatImport() == TypeSourceImport::tsiLDAP) {
    proprietes.Affecter(CleUrl, vue->URLServeur());
    proprietes.Affecter(CleRacine, vue->Racine());
    proprietes.Affecter(CleLogin, vue->Login());
    proprietes.Affecter(CleMemoriserMdp, vue->MemoPwd());
    // An empty password is treated like one not to be remembered: the stored block is removed.
    if (vue->MemoPwd() && !vue->Pwd().isEmpty()) {
      const QByteArray bloc = CrypterMotDePasseLDAP(vue->Pwd());
      proprietes.AffecterBlob(ClePwd, bloc.constData(), int(bloc.size()));
    } else {
      // A password no longer remembered leaves the format.
      proprietes.Supprimer(ClePwd, false);
    }
    proprietes.Affecter(CleAnonyme, vue->CnxAnonyme());
  }
  TViewImportSimulation::EcrireOptions(proprietes);
}

void TViewImportSimulationLDAP::LireOptionsTable(const TProprietes& proprietes, const QString& nomTable) {
  TViewImportSimulation::LireOptionsTable(proprietes, nomTable);
  TViewSourceImportLDAP* vue = ViewSourceLDAP();
  if (FormatImport() != TypeSourceImport::tsiLDAP || !vue) return;
  const std::shared_ptr<TProprietes> requetes = proprietes.GetProprietes(CleRequetes);
  QStringList classes;
  QString filtre;
  if (requetes) {
    // The classes are numbered from 0 without a gap; the first missing number ends the list.
    for (int numero = 0;; ++numero) {
      const QString cle = CleObjet(nomTable, numero);
      if (!requetes->ProprieteExiste(cle)) break;
      classes << requetes->Get(cle, QString());
    }
    filtre = requetes->Get(CleFiltre(nomTable), QString());
  }
  // Set even when nothing was found, so the classes and filter of the table read before do not
  // remain.
  vue->SetClasseObjet(classes);
  vue->SetFiltre(filtre);

  TSourceImportLDAP* source = vue->SourceLDAP();
  const std::shared_ptr<TProprietes> correspondance = proprietes.GetProprietes(nomTable);
  if (!source || !correspondance) return;
  QStringList champs;
  // Keeps the source's order, not the saved one. The source's fields must already be loaded,
  // otherwise there is nothing to match.
  for (const TypeChampSelection& champ : source->TousLesChampsSource())
    if (correspondance->ProprieteExiste(champ.Champs)) champs << champ.Champs;
  // When no field of the source is in the saved mapping, the first one is selected so that the
  // list is not empty.
  if (champs.isEmpty() && !source->TousLesChampsSource().empty())
    champs << source->TousLesChampsSource().front().Champs;
  source->SetListeChamps(champs);
}

void TViewImportSimulationLDAP::EcrireOptionsTable(TProprietes& proprietes, const QString& nomTable) const {
  const TViewSourceImportLDAP* vue = ViewSourceLDAP();
  if (FormatImport() == TypeSourceImport::tsiLDAP && vue) {
    std::shared_ptr<TProprietes> requetes = proprietes.GetProprietes(CleRequetes);
    if (!requetes) {
      proprietes.Affecter(CleRequetes, std::make_shared<TProprietes>());
      // Fetched again after being added, so that the writes below go to the set obtained from
      // `proprietes`.
      requetes = proprietes.GetProprietes(CleRequetes);
    }
    const QStringList& classes = vue->ClasseObjet();
    for (int numero = 0; numero < classes.size(); ++numero) requetes->Affecter(CleObjet(nomTable, numero), classes[numero]);
    // Removes the numbers left by a longer list: going from three classes to one deletes 1 and 2,
    // which LireOptionsTable would otherwise read back as chosen.
    for (int numero = int(classes.size()); requetes->ProprieteExiste(CleObjet(nomTable, numero)); ++numero)
      requetes->Supprimer(CleObjet(nomTable, numero), false);
    requetes->Affecter(CleFiltre(nomTable), vue->Filtre());
  }
  TViewImportSimulation::EcrireOptionsTable(proprietes, nomTable);
}
