#pragma once
// The journal categories the controller writes in, declared once the
// journals are registered (an entry in an undeclared category is dropped):
// "Application", "Base", "Archivage", "Sauvegarde", "Import", "Export" and
// "Sécurité", each obligatory, activation level 1 (its maximum). "Interne"
// is the journals' own.

void DeclarerCategoriesJournalControleur();
