/*
 * Supplies the predefined colour sets and the operations on a set. A constant table pairs each
 * name resource with seven shades; Construire turns it into TJeuxCouleurs values on the first call
 * of JeuxCouleursPredefinis, and later calls share that one list. Other code reaches the sets by
 * position, so the table order is part of the contract.
 */
#include "controls/couleurs/JeuxCouleurs.h"

#include "foundation/reflexion/Comparaisons.h"

TColor TJeuxCouleurs::GetCouleur(TypeEnumFlagCouleurs flag) const {
  switch (flag) {
    case fcLegere: return CouleurLegere;
    case fcClaire: return CouleurClaire;
    case fcMoyen1: return CouleurMoyen1;
    case fcMoyen2: return CouleurMoyen2;
    case fcFoncee: return CouleurFoncee;
    case fcSombre: return CouleurSombre;
    default: return CouleurLight;
  }
}

// The name is not looked at, and 0 is also black: a named set whose seven shades are all black
// counts as empty.
bool TJeuxCouleurs::EstVide() const {
  return CouleurLight == 0 && CouleurLegere == 0 && CouleurClaire == 0 && CouleurMoyen1 == 0 && CouleurMoyen2 == 0 &&
         CouleurFoncee == 0 && CouleurSombre == 0;
}

// Names are left out, so a renamed copy of a set still matches it.
bool TJeuxCouleurs::MemesCouleurs(const TJeuxCouleurs& a) const {
  return CouleurLight == a.CouleurLight && CouleurLegere == a.CouleurLegere && CouleurClaire == a.CouleurClaire &&
         CouleurMoyen1 == a.CouleurMoyen1 && CouleurMoyen2 == a.CouleurMoyen2 && CouleurFoncee == a.CouleurFoncee &&
         CouleurSombre == a.CouleurSombre;
}

// Two sets of the same name compare as 0 even when their shades differ, so a container sorted with
// this treats them as one key; use MemesCouleurs to compare shades.
int TComparerJeuxCouleurs::Compare(const TJeuxCouleurs& a, const TJeuxCouleurs& b) {
  return ComparerTexteUtilisateur(a.Nom, b.Nom, false);
}

namespace {

// Nom points to the resource string and not to its text, which leaves the lookup to Construire.
// Couleurs follows the order of TypeEnumFlagCouleurs, from fcLight to fcSombre.
struct TJeuDefini {
  const TChaineRessource* Nom;
  TColor Couleurs[7];
};

// Values are 0x00BBGGRR: 0xF2F4FF is red FF, green F4, blue F2. IndexJeuSouris and IndexJeuOlive
// count on rows 0 and 3. The array size is fixed by NombreJeuxCouleursPredefinis, so a new row
// needs that constant raised; a constant too large would leave rows with a null Nom, which
// Construire dereferences.
const TJeuDefini JeuxDefinis[NombreJeuxCouleursPredefinis] = {
    {&BRConstantes_RS_BRConstantesCouleurGris, {0xF2F2F2, 0xD9D9D9, 0xCCCCCC, 0xB3B3B3, 0x999999, 0x737373, 0x4D4D4D}},
    {&BRConstantes_RS_BRConstantesCouleurArdoise,
     {0xFFF0F1, 0xE5CFD1, 0xD6C3C5, 0xBBABAD, 0xA49395, 0x826B6D, 0x604F51}},
    {&BRConstantes_RS_BRConstantesCouleurTomette,
     {0xF2F4FF, 0xCED3F2, 0xB8BDE5, 0x8D96D9, 0x606BBF, 0x364199, 0x1D2773}},
    {&BRConstantes_RS_BRConstantesCouleurOlive, {0xE5FFFE, 0xC2F2F1, 0x8DD9D6, 0x66CCC9, 0x3EB3AF, 0x1C8C89, 0x0A6663}},
    {&BRConstantes_RS_BRConstantesCouleurCaramel,
     {0xF2F9FF, 0xCCE7FF, 0x8CC6FF, 0x66B2FF, 0x3D97F2, 0x1369BF, 0x004C99}},
    {&BRConstantes_RS_BRConstantesCouleurIris, {0xFFF4F2, 0xFADDD9, 0xF2BDB6, 0xF29D91, 0xCC7B70, 0xB35447, 0x8C362A}},
    {&BRConstantes_RS_BRConstantesCouleurMenthe,
     {0xF5FFF2, 0xD5F2CE, 0xC1E5B8, 0xA5D998, 0x7ABF69, 0x50993D, 0x327322}},
    {&BRConstantes_RS_BRConstantesCouleurGivre, {0xFFFCF2, 0xF2EACE, 0xE5DAAC, 0xD9C782, 0xBFAA56, 0x99842E, 0x736017}},
    {&BRConstantes_RS_BRConstantesCouleurViolette,
     {0xFFF2FA, 0xF9D8EC, 0xE5B8D4, 0xE5A1CB, 0xCC70A9, 0xB3508D, 0x80265D}},
    {&BRConstantes_RS_BRConstantesCouleurChocolat,
     {0xF2F8FF, 0xCEDFF2, 0xA1BDE5, 0x7FA4D7, 0x5682BF, 0x2E5B99, 0x173D73}},
    {&BRConstantes_RS_BRConstantesCouleurNoisette,
     {0xE5F7FF, 0xC3DBE5, 0x8FBACC, 0x71AEC8, 0x4B8AA6, 0x1C617E, 0x014664}},
    {&BRConstantes_RS_BRConstantesCouleurAmande,
     {0xF2FFFB, 0xCFE5DF, 0xAAD1C6, 0x8CCCB8, 0x63A692, 0x367D68, 0x11644B}},
    {&BRConstantes_RS_BRConstantesCouleurBonbon,
     {0xF9F2FF, 0xE0CEF2, 0xD7B2FB, 0xC893FB, 0xAB63F1, 0x852CDE, 0x6600CC}},
    {&BRConstantes_RS_BRConstantesCouleurMauve, {0xFFF2FF, 0xEFCDEF, 0xDFA1DE, 0xD683D5, 0xBF60BE, 0xA41FA1, 0x870285}},
    {&BRConstantes_RS_BRConstantesCouleurBleuet,
     {0xFFF6F2, 0xFCD5C6, 0xFCB89E, 0xFEA380, 0xFB7743, 0xFC4B05, 0x993B00}},
    {&BRConstantes_RS_BRConstantesCouleurMandarine,
     {0xEDF5FF, 0xC8DEFC, 0xA1C7FB, 0x80B6FE, 0x4392FD, 0x0266EE, 0x0044CC}},
    {&BRConstantes_RS_BRConstantesCouleurPrairie,
     {0xE5FFE5, 0xC8EFC8, 0x8CD88C, 0x6DD06D, 0x36A836, 0x177317, 0x015901}},
    {&BRConstantes_RS_BRConstantesCouleurFraise,
     {0xF2F2FF, 0xDADAF2, 0xAAAAF2, 0x9999FA, 0x5555E7, 0x2525CC, 0x080899}},
    {&BRConstantes_RS_BRConstantesCouleurChamois,
     {0xEEFBFA, 0xD7EEED, 0xB2D7D6, 0x99CAC8, 0x7CB5B3, 0x619896, 0x517E7C}},
    {&BRConstantes_RS_BRConstantesCouleurBanquise,
     {0xFFF7E5, 0xE2D4B6, 0xE3CFA3, 0xE2C17A, 0xE3B44F, 0xB18525, 0xB07902}},
    {&BRConstantes_RS_BRConstantesCouleurAzur, {0xFFF2E6, 0xF3D8C2, 0xE6C1A1, 0xE6A873, 0xD4853F, 0xD37320, 0xD46300}},
};

QList<TJeuxCouleurs> Construire() {
  QList<TJeuxCouleurs> jeux;
  for (const TJeuDefini& d : JeuxDefinis) {
    TJeuxCouleurs j;
    // The positions here must match the column order of the table, as nothing else ties a shade to
    // its field.
    j.CouleurLight = d.Couleurs[0];
    j.CouleurLegere = d.Couleurs[1];
    j.CouleurClaire = d.Couleurs[2];
    j.CouleurMoyen1 = d.Couleurs[3];
    j.CouleurMoyen2 = d.Couleurs[4];
    j.CouleurFoncee = d.Couleurs[5];
    j.CouleurSombre = d.Couleurs[6];
    j.Nom = ChargerChaine(*d.Nom);
    jeux.append(j);
  }
  return jeux;
}

}  // namespace

const QList<TJeuxCouleurs>& JeuxCouleursPredefinis() {
  // Built once and constant from then on, so references to the list or to one of its sets, such as
  // those JeuCouleursSouris returns, stay valid while the program runs.
  static const QList<TJeuxCouleurs> jeux = Construire();
  return jeux;
}
