#pragma once
// Applying the current language to the main window, and the language flags.
#include <QList>
#include <QStringList>
#include <functional>

class QObject;
class QWidget;
struct TPageContext;

// Applies Language to the main window, and to Qt's own texts (InstallQtTranslation): every entry of the binding table whose control exists
// (i18n/texts/language_bindings.tsv), in the table's order: captions, hints, labels, prompts, list
// items, refilled lists (each keeps its selection; GuiUpdating is set around the refills), grid
// headers, tab and pop-up captions, the language-bound pictures and positions, and the reruns of
// the other pages' handlers, which the pages register in the context's handlers. A language
// switch is no edit: the tanks' changed marks are as they were before. The window then tells what
// paints texts of its own (TLanguageApplication::applied, core/ui/LanguageApplication.h).
void UpdateLanguage(TPageContext& ctx);
// The same for the entries of the given pages only (the binding table's page column: "26",
// "tab2"), and for every entry whose control lives in one of roots (with its children), whatever
// page the table files it under (a page's pop-up menu is filed under the main window): for a page
// made after the window, which then shows what the window's last language application gave it.
// Emits nothing: the rest of the window is as it was.
void UpdateLanguageOfPages(TPageContext& ctx, const QStringList& pages, const QList<QWidget*>& roots);

// The one way the language changes: sets it and applies it to the window.
void SetLanguage(TPageContext& ctx, int language);

// Gives a language flag its fixed hint and binds its click (once).
void BindLanguageFlag(QObject* flag, int language, const std::function<void()>& click);

// The controls of the binding table that the window does not hold (a label target counts as
// missing while its control has no attached label), each once, in the table's order.
QStringList MissingBindingControls(TPageContext& ctx);
// The handlers the table reruns that no page has registered.
QStringList MissingBindingHandlers(TPageContext& ctx);
