/*
 * Converts records of a declared type to and from a stream, one field after another in the order
 * of the type information. Declarer settles for each field how its value travels and keeps the
 * choice in a TChamp. EcrireEnregistrement and LireEnregistrement walk the same list with the same
 * choice, which keeps the two directions in step. Declarer must have run before either, and the
 * record given must have the native layout of the declared type.
 */
#include "database/persistance/NetTable.h"

#include "foundation/noyau/ChainesRessource.h"
#include "foundation/noyau/Exceptions.h"
#include "serialisation/invocation/SerialisateursParametres.h"

RESOURCESTRING(NetTable_RS_ChampSansSerialiseur, "%s : aucun sérialiseur pour le champ %s (%s)");

// What Declarer prepares for one field: a serialiser with its container, a direct function, or a
// raw size. The conversions test them in that order.
struct TCustomNetTable::TChamp {
  const TChampEnregistrement* Description = nullptr;
  IPtr<ISerialisateurParametre> Serialiseur;
  TObjetPossede<TInfoParametreServiceInvocable> Info;
  TGestionnaireConteneurs Conteneurs;
  TConteneurParametre* Conteneur = nullptr;
  TSerialiseur_ Direct = nullptr;
  int32_t TailleBrute = 0;

  ~TChamp() {
    // Done in the destructor's body, while the serialiser and the container manager still exist;
    // the members go only afterwards.
    if (Serialiseur && Conteneur) Serialiseur->ViderConteneur(Conteneur, true);
  }
};

namespace {

// Numbers, characters, enumerations and sets: their bytes are the value.
bool EstChampSimpleNetTable(const TChampEnregistrement& c) {
  // A size above the native one is refused, as a raw copy would run past the field: 4 bytes for a
  // native size of 2 gives false, 2 for a native size of 4 passes.
  if (!c.Type || c.Taille <= 0 || std::size_t(c.Taille) > c.TailleNative) return false;
  switch (c.Type->Kind) {
    case TTypeKind::tkInteger:
    case TTypeKind::tkChar:
    case TTypeKind::tkWChar:
    case TTypeKind::tkEnumeration:
    case TTypeKind::tkFloat:
    case TTypeKind::tkSet:
    case TTypeKind::tkInt64: return true;
    default: return false;
  }
}

TSerialiseur_ SerialiseurDeTypeNetTable(const TTypeInfo* type) {
  if (!type) return nullptr;
  for (const TAttributType& a : type->Attributs)
    if (a.Sorte == TAttributType::Genre::DefaultSerializer && a.Serialisateur) return a.Serialisateur;
  return nullptr;
}

}  // namespace

TCustomNetTable::TCustomNetTable(TLiberationAuto liberation) : TSerialisableDerive(liberation) {}

TCustomNetTable::TCustomNetTable(IInfosNetBase* base, QString nom, const QList<uint8_t>& version)
    : TSerialisableDerive(base, std::move(nom), version) {}

TCustomNetTable::~TCustomNetTable() = default;

void TCustomNetTable::Declarer() {
  GetOptionsDeclaration(FOptions);
  FType = DeclarerTypeEnregistrement(FOptions);
  if (!FType) return;
  for (const TChampEnregistrement& c : FType->Champs) {
    auto champ = std::make_unique<TChamp>();
    // Points into the type information, which must therefore outlive the table.
    champ->Description = &c;
    if (FOptions.SerialiseurParChamp || !EstChampSimpleNetTable(c)) {
      champ->Serialiseur = CreerSerialisateurParametre(c.Nom, c.Type, nullptr);
      if (!champ->Serialiseur) champ->Direct = SerialiseurDeTypeNetTable(c.Type);
    }
    // Reached by a plain field for which no serialiser was sought or found.
    if (!champ->Serialiseur && !champ->Direct) {
      if (!EstChampSimpleNetTable(c))
        throw EInvalidOperation(Format(ChargerChaine(NetTable_RS_ChampSansSerialiseur), {Nom(), c.Nom, c.NomType}));
      champ->TailleBrute = c.Taille;
    }
    if (champ->Serialiseur) {
      champ->Info = CreerPossede<TInfoParametreServiceInvocable>();
      champ->Info->Nom = champ->Info->NomComplet = c.Nom;
      champ->Info->SetSerialisateur(champ->Serialiseur.get());
      champ->Conteneur = champ->Conteneurs.GetOrCreate(champ->Info.get());
    }
    // Fields are appended to the list, so Declarer is to run once per table; a second run would
    // write each field twice.
    FChamps.push_back(std::move(champ));
  }
  FEnregistrement = CreerEnregistrement();
}

int32_t TCustomNetTable::GetTailleEnregistrement() const {
  int32_t total = 0;
  for (const auto& c : FChamps) {
    const int32_t taille = c->Serialiseur ? c->Serialiseur->GetTaille() : c->TailleBrute;
    // One field of unknown length makes the whole length unknown. Sizes 4, 2 and 8 give 14, and a
    // table without fields gives 0.
    if (taille <= 0 || c->Direct) return -1;
    total += taille;
  }
  return total;
}

void TCustomNetTable::EcrireEnregistrement(IFormatter* formatter, const void* enregistrement) {
  for (const auto& c : FChamps) {
    const void* adresse = static_cast<const char*>(enregistrement) + c->Description->OffsetNatif;
    if (c->Serialiseur) {
      c->Serialiseur->CopierValeur(adresse, c->Conteneur->FAdresseValeur, false);
      c->Serialiseur->SerialiserValeur(c->Conteneur, formatter, false);
    } else if (c->Direct) {
      // One signature serves both modes, so the const of the record has to be cast away here.
      c->Direct(TypeModeSerialisation::mSerialise, const_cast<void*>(adresse), formatter);
    } else {
      ExigerEcrit(formatter->EcrireOctets(adresse, c->TailleBrute));
    }
  }
}

void TCustomNetTable::LireEnregistrement(IFormatter* formatter, void* enregistrement) {
  for (const auto& c : FChamps) {
    void* adresse = static_cast<char*>(enregistrement) + c->Description->OffsetNatif;
    if (c->Serialiseur) {
      // The reverse of the writing: the stream fills the container, then the value goes to the
      // field. An exception midway leaves the earlier fields already changed in the record.
      c->Serialiseur->DeserialiserValeur(c->Conteneur, formatter, false);
      c->Serialiseur->CopierValeur(c->Conteneur->FAdresseValeur, adresse, false);
    } else if (c->Direct) {
      c->Direct(TypeModeSerialisation::mDeserialise, adresse, formatter);
    } else {
      ExigerLu(formatter->LireOctets(adresse, c->TailleBrute));
    }
  }
}
