#pragma once
// The update of a language module over HTTP(S).
//
// The module's URL is the update path followed by the module's file name.
// Its reference digest is the body of that URL with ".md5" (32 hexadecimal
// digits; blanks and line breaks around them are ignored, case too). The
// module is downloaded only when the file is missing or its MD5 differs,
// and replaces the file only once the body matches the digest: it is
// written to a temporary file beside it and renamed over it, so a failed,
// truncated or foreign download (a portal page) always leaves the old
// module in place. Without a readable digest nothing is downloaded.
//
// Credentials of the update path go, as Basic authentication, over https
// only; traces show the URL without them. Synchronous, on the calling thread.

#include <QString>

class TCustomTraceur;

inline constexpr qint64 TailleMaxDigestModule = 4096;

// True when the module file is current after the call. Raises
// EExceptionWinhttp on a bad URL or a failed request, EInOutError when the
// file cannot be written.
bool MettreAJourModule(const QString& nomFichier, const QString& cheminMiseAJour, TCustomTraceur* traceur);
