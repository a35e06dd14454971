#pragma once
// The common product options: developer and test settings shared by the
// products (the option set "Options CommunProduits", a developer set: the
// file "Options CommunProduits.xml" in the program folder is read by debug
// builds only, and each value it sets is journalled). Process-wide, set at
// start-up before any screen opens. Main thread only.
//
//   path                                   type     default
//   debug, autoriser_mdpSPR_vide, tracetachecompactage,
//   autoriser_motdepasseadminvide          Boolean  false
//   demandeexportsts.urltestactive         Boolean  false
//   demandeexportsts.urltest               String   a test address
//   demandeexportent.urltestactive / .urltest       likewise
//   majautoserviceweb.actif                Boolean  true
//   majautoserviceweb.testserveurmaj, .urltestactive Boolean false
//   majautoserviceweb.urltest              String   a test address
//   majautoserviceweb.timersleep           Integer  0
//   infosdynserviceweb.urltestactive / .urltest     false, a test address
//   SMS.Envoyer                            Boolean  true
//   SMS.TracerEnvoi, .TracerReponse, .ModeTest Boolean false
//   SMS.NomServeurTest                     String   a test host
//   SMS.PortServeurTest                    Integer  80
//   SMS.VersionGestionnaireSMS             Integer  30
//   VerifRegistreMenuBrenmoor              Boolean  true
//   NotifiantReseau.Seuil                  Integer  20
//   NotifiantReseau.NbNotifications        Integer  10
//   serveurhttp.TracesThreadEcoute         Boolean  false
// The test addresses are under the reserved ".invalid" domain: nothing is
// reached until a developer file sets real ones.

#include <QString>

#include "serialisation/options/OptionsDeclarees.h"

struct TypeOptionsCommunProduits {
  struct TypeUrlTest {
    bool urltestactive = false;
    QString urltest;
  };
  struct TypeMajAutoServiceWeb {
    bool actif = true;
    bool testserveurmaj = false;
    bool urltestactive = false;
    QString urltest;
    int32_t timersleep = 0;
  };
  struct TypeSMS {
    bool Envoyer = true;
    bool TracerEnvoi = false;
    bool TracerReponse = false;
    bool ModeTest = false;
    QString NomServeurTest;
    int32_t PortServeurTest = 80;
    int32_t VersionGestionnaireSMS = 30;
  };
  struct TypeNotifiantReseau {
    int32_t Seuil = 20;
    int32_t NbNotifications = 10;
  };
  struct TypeServeurHttp {
    bool TracesThreadEcoute = false;
  };

  TypeOptionsCommunProduits();

  bool debug = false;
  bool autoriser_mdpSPR_vide = false;
  bool tracetachecompactage = false;
  bool autoriser_motdepasseadminvide = false;
  TypeUrlTest demandeexportsts;
  TypeUrlTest demandeexportent;
  TypeMajAutoServiceWeb majautoserviceweb;
  TypeUrlTest infosdynserviceweb;
  TypeSMS SMS;
  bool VerifRegistreMenuBrenmoor = true;
  TypeNotifiantReseau NotifiantReseau;
  TypeServeurHttp serveurhttp;
};

TypeOptionsCommunProduits& OptionsCommunProduits();
const TDeclarationOptions<TypeOptionsCommunProduits>& DeclarationOptionsCommunProduits();

class TOptionsWrapperCommunProduits : public TOptionsWrapperRTTI<TypeOptionsCommunProduits> {
 public:
  static constexpr const char* NomClasse = "TOptionsWrapperCommunProduits";
  TOptionsWrapperCommunProduits();
  const char* ClassName() const override { return NomClasse; }
};

// Start-up: the defaults, then "Options CommunProduits.xml" when it exists and may be honoured.
void InitialiserOptionsCommunProduits();
