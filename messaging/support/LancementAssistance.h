#pragma once
// The main menu's question to the support service: the SMTP server checked
// first (the settings asked for again after each failure, until the test
// passes or the administrator cancels), then the form, then the mail.
// Refused settings end it silently. Main thread only.

#include <functional>

class TFicheEnvoiCourrierAssistance;

// True when a mail was sent without error.
bool LancerQuestionAssistance();
// Called with the form before it is shown modally (tests answer there).
std::function<void(TFicheEnvoiCourrierAssistance*)>& CrochetFormulaireAssistance();
