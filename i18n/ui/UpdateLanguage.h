#pragma once
// Applying the current language to the main window, and the language flags.
#include <QStringList>

class TForm1;

// Applies Language to the main window: every entry of the binding table whose control exists
// (i18n/texts/language_bindings.tsv), in the table's order: captions, hints, labels, prompts, list
// items, refilled lists (each keeps its selection; GuiUpdating is set around the refills), grid
// headers, tab and pop-up captions, the language-bound pictures and positions, and the reruns of
// the other pages' handlers, which the pages register in TForm1::Handlers. A language switch is
// no edit: the tanks' changed marks are as they were before.
void UpdateLanguage(TForm1& form);

// Makes UpdateLanguage the window's language application (TForm1::Services.UpdateLanguage),
// gives the language flags of the "more" panel and of the first-start wizard their fixed hints
// and binds their clicks. Call once the pages are built; a flag that does not exist is skipped.
void WireLanguage(TForm1& form);

// A flag of the "more" panel (ImgLan01..ImgLan07): closes the panel and switches to the language.
void ImgLanClick(TForm1& form, int language);
// A flag of the first-start wizard (ImgFlag1..ImgFlag7): switches the language of the wizard.
void ImgFlagClick(TForm1& form, int language);

// The controls of the binding table that the window does not hold (a label target counts as
// missing while its control has no attached label), each once, in the table's order.
QStringList MissingBindingControls(TForm1& form);
// The handlers the table reruns that no page has registered.
QStringList MissingBindingHandlers(TForm1& form);
