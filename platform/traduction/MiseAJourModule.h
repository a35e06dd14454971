#pragma once
// The update of a language module over HTTP(S).
//
// The module's URL is the update path followed by the module's file name.
// Its reference digest is the body of that URL with ".md5" (32 hexadecimal
// digits; blanks and line breaks around them are ignored, case too). The
// module is downloaded only when the file is missing or its MD5 differs,
// and replaces the file only once the body matches the digest and reads as
// a language module the start-up accepts (DefautModuleLangue): it is
// written to a temporary file beside it and renamed over it, so a failed,
// truncated, foreign (a portal page) or unusable download always leaves the
// old module in place. Without a readable digest nothing is downloaded.
//
// The whole update, both requests together, has one deadline
// (DelaiMiseAJourModuleMs): a silent or trickling server cannot hold the
// start past it.
//
// Credentials of the update path go, as Basic authentication, over https
// only; traces show the URL without them. Synchronous, on the calling thread.

#include <QString>

class TCustomTraceur;

inline constexpr qint64 TailleMaxDigestModule = 4096;

// The environment setting of the deadline, in seconds (10 by default).
inline constexpr const char* VariableDelaiMiseAJourModule = "KVCONTROLEUR_DELAI_MISE_A_JOUR";
inline constexpr qint64 DelaiMiseAJourModuleParDefautMs = 10000;
qint64 DelaiMiseAJourModuleMs();

// True when the module file is current after the call; when false, `raison`
// (if given) says why. Raises EExceptionWinhttp on a bad URL, a failed
// request or the deadline, EInOutError when the file cannot be written.
bool MettreAJourModule(const QString& nomFichier, const QString& cheminMiseAJour, TCustomTraceur* traceur,
                       QString* raison = nullptr);
