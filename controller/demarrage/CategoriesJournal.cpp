/*
 * Tells the event journals which categories the controller files its entries under: it looks the
 * journal service up, then walks a fixed table and adds each row, an identifier with its display
 * name.
 */
#include "controller/demarrage/CategoriesJournal.h"

#include "foundation/journal/JournalEvenements.h"
#include "foundation/noyau/ChainesRessource.h"

RESOURCESTRING(ApplicationKV_RS_Application, "Application");
RESOURCESTRING(ApplicationKV_RS_Base, "Base de données");
RESOURCESTRING(ApplicationKV_RS_Archivage, "Archivage");
RESOURCESTRING(ApplicationKV_RS_Sauvegarde, "Sauvegarde");
RESOURCESTRING(ApplicationKV_RS_Import, "Import");
RESOURCESTRING(ApplicationKV_RS_Export, "Export");
RESOURCESTRING(ApplicationKV_RS_Securite, "Sécurité");

void DeclarerCategoriesJournalControleur() {
  IPtr<IJournauxEvenements> journaux;
  // With no journal service registered yet, nothing is declared and no error is reported, so the
  // order of start-up calls matters.
  if (!TryGetJournauxEvenements(journaux) || !journaux) return;
  // Nom points to a resource string whose text is loaded in the loop, not when the table is built.
  const struct {
    const char* Ident;
    const TChaineRessource* Nom;
  } categories[] = {{"Application", &ApplicationKV_RS_Application}, {"Base", &ApplicationKV_RS_Base},
                    {"Archivage", &ApplicationKV_RS_Archivage},     {"Sauvegarde", &ApplicationKV_RS_Sauvegarde},
                    {"Import", &ApplicationKV_RS_Import},           {"Export", &ApplicationKV_RS_Export},
                    {"Sécurité", &ApplicationKV_RS_Securite}};
  for (const auto& c : categories)
    journaux->AjouterCategorie(QString::fromUtf8(c.Ident), ChargerChaine(*c.Nom), QString(), true, 1, 1);
}
