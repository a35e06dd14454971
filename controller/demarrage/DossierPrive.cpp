/*
 * Narrows the process umask for one scope, then restores it.
 */
#include "controller/demarrage/DossierPrive.h"

#include <sys/stat.h>

TUmaskPrive::TUmaskPrive() : FAncien(::umask(S_IRWXG | S_IRWXO)) {}

TUmaskPrive::~TUmaskPrive() { ::umask(FAncien); }
