#pragma once
// The product name and release the user base writes into its files
// ("Korvane", release 0 unless the application sets others at start-up).

#include <QString>
#include <cstdint>

QString NomProduitBaseUtilisateurs();
uint8_t ReleaseProduitBaseUtilisateurs();
void DefinirProduitBaseUtilisateurs(const QString& nom, uint8_t release);
