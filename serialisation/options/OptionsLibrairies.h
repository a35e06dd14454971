#pragma once
// The developer switches of the libraries: one process-wide record,
// TypeOptionsLibrairies, with built-in defaults, which the option set
// "Options Librairies" (the file "Options Librairies.xml" in the program
// folder) may override at start-up, in debug builds only (see
// TOptionsWrapper). Main thread only.
//
//   path                                     type              default
//   debug                                    Boolean           false
//   trace.actif                              Boolean           false
//   xi.debugxi, xi.decalagenumeros,
//   xi.verifximodifie, xi.verifindexes       Boolean           false
//   xi.IgnoreCheckCurrent                    Boolean           true
//   assertions.asm_int_3                     TypeOptionAssert  cAssertStd
//   netbase.affichageTrace,
//   netbase.verificationpostlecture          Boolean           false
//   database.coutVerificateurs               Boolean           false
//   resultatbase.tracer,
//   resultatbase.tracerpileappel             Boolean           false
//   resultatbase.profondeurpileappels        Integer           -1
//   serveurhttp.TracesThreadEcoute           Boolean           false
//   reseau.TaillePaquetsFlux                 Cardinal          64 (KiB)
//   reseau.TraceChargementBase               Cardinal          0
//   GestionTransfertFlux.CalculEmpreinteFluxComplet  Boolean   false

#include "serialisation/options/OptionsDeclarees.h"

enum class TypeOptionAssert : uint8_t { cAssertStd, cAssertAsmInt3, cAssertDialogue };
const TTypeInfo* InfoType(TypeOptionAssert*);

struct TypeOptionsLibrairies {
  struct TypeTrace {
    bool actif = false;
  };
  struct TypeXi {
    bool debugxi = false;
    bool decalagenumeros = false;
    bool verifximodifie = false;
    bool verifindexes = false;
    bool IgnoreCheckCurrent = true;
  };
  struct TypeAssertions {
    TypeOptionAssert asm_int_3 = TypeOptionAssert::cAssertStd;
  };
  struct TypeNetBase {
    bool affichageTrace = false;
    bool verificationpostlecture = false;
  };
  struct TypeDatabase {
    bool coutVerificateurs = false;
  };
  struct TypeResultatBase {
    bool tracer = false;
    bool tracerpileappel = false;
    int32_t profondeurpileappels = -1;
  };
  struct TypeServeurHttp {
    bool TracesThreadEcoute = false;
  };
  struct TypeReseau {
    uint32_t TaillePaquetsFlux = 64;
    uint32_t TraceChargementBase = 0;
  };
  struct TypeGestionTransfertFlux {
    bool CalculEmpreinteFluxComplet = false;
  };

  bool debug = false;
  TypeTrace trace;
  TypeXi xi;
  TypeAssertions assertions;
  TypeNetBase netbase;
  TypeDatabase database;
  TypeResultatBase resultatbase;
  TypeServeurHttp serveurhttp;
  TypeReseau reseau;
  TypeGestionTransfertFlux GestionTransfertFlux;
};
// The layout of the original record.
static_assert(sizeof(TypeOptionsLibrairies) == 36);

// The process-wide record, holding the defaults until the file is loaded.
TypeOptionsLibrairies& OptionsLibrairies();
const TDeclarationOptions<TypeOptionsLibrairies>& DeclarationOptionsLibrairies();

class TOptionsWrapperLibrairies : public TOptionsWrapperRTTI<TypeOptionsLibrairies> {
 public:
  static constexpr const char* NomClasse = "TOptionsWrapperLibrairies";
  TOptionsWrapperLibrairies();
  const char* ClassName() const override { return NomClasse; }
};

// Start-up: loads "Options Librairies.xml" into OptionsLibrairies() when it
// exists and may be honoured.
void ChargerOptionsLibrairies();
