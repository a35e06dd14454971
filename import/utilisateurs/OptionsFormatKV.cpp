/*
 * Maps the import's format options to and from integer and boolean entries of a property tree.
 * Reading sets each option it handles, using a default for a missing entry, so a format read later
 * does not inherit values from the one before. Writing stores enumerations and the separator as
 * integers under the same keys, which lets a later read restore them.
 */
#include "import/utilisateurs/OptionsFormatKV.h"

#include "serialisation/options/Proprietes.h"

namespace {

const QString CleFormatCible = QStringLiteral("FORMATCIBLE");
const QString CleDureeEnDecimal = QStringLiteral("DUREEENDECIMAL");
const QString CleModeDeploiementListe = QStringLiteral("MODEDEPLOIEMENTLISTE");
const QString CleSeparateurListe = QStringLiteral("SEPARATEURLISTE");
const QString CleModeCreationImport = QStringLiteral("MODECREATIONIMPORT");
const QString CleFermerApresAction = QStringLiteral("FERMERAPRESACTION");
const QString CleDetruireAffectationEtudiant = QStringLiteral("DETRUIREAFFECTATIONETUDIANT");

// The number read when it is one of the kind's values (0 to `dernier`), else 0.
int32_t DansBornesKV(const TProprietes& props, const QString& cle, int32_t dernier) {
  const int32_t valeur = props.Get(cle, int32_t(0));
  // With `dernier` at 2, a stored 2 is kept while 3 and -1 both give 0. The test has to come
  // before the callers' cast to an enumeration, which would accept the number as it is.
  return valeur >= 0 && valeur <= dernier ? valeur : 0;
}

}  // namespace

TOptionsFormatImportKV::TOptionsFormatImportKV() { SetSeparateurListe(u','); }

void TOptionsFormatImportKV::LireOptions(const TProprietes& props) {
  SetTypeFormat(TypeFormatImportExport(DansBornesKV(props, CleFormatCible, 2)));
  SetDureeEnDecimal(props.Get(CleDureeEnDecimal, false));
  SetOptionListe(TypeFormatExportListe(DansBornesKV(props, CleModeDeploiementListe, 3)));
  // The separator is stored as its UTF-16 code; 44 is the comma, as in the constructor.
  SetSeparateurListe(QChar(char16_t(props.Get(CleSeparateurListe, int32_t(44)))));
  // The bound 2 is mciRemplacementTotal. An enumerator added after it would be read back as
  // mciAjout until the bound is raised.
  FModeCreationImport = TypeModeCreationImport(DansBornesKV(props, CleModeCreationImport, 2));
  SetFermerApresAction(props.Get(CleFermerApresAction, false));
  FDetruireAffectationEtudiant = props.Get(CleDetruireAffectationEtudiant, false);
}

void TOptionsFormatImportKV::EcrireOptions(TProprietes& props) {
  props.Affecter(CleFormatCible, int32_t(TypeFormat()));
  props.Affecter(CleDureeEnDecimal, DureeEnDecimal());
  props.Affecter(CleModeDeploiementListe, int32_t(OptionListe()));
  props.Affecter(CleSeparateurListe, int32_t(SeparateurListe().unicode()));
  props.Affecter(CleModeCreationImport, int32_t(FModeCreationImport));
  props.Affecter(CleFermerApresAction, FermerApresAction());
  props.Affecter(CleDetruireAffectationEtudiant, FDetruireAffectationEtudiant);
}
