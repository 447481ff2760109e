#pragma once
// The binding table of the main window's texts (i18n/texts/language_bindings.tsv): which control
// gets which text, in the order the texts are applied. Each entry names the page its control
// sits on (for reading only), the control's object name, what is set and the source.
//
// Targets: caption, hint, label (the label attached to an edit), prompt (shown while empty),
// item (item k of a list or radio group, replaced in place), list (cleared and refilled), header
// (header cell k of a grid), tab (caption of tab k), popup (caption of item k of a pop-up menu),
// visible, left, top (layout entries), and the two steps that are no texts: run (a handler of
// another page, by name; "run-after-start" only once the first start is over) and guard
// (GuiUpdating on or off).
//
// Sources: a row number; a list of row numbers (list); a template in which "{n}" stands for
// row n in the current language, "{U:n}" for unit row n in the column of the unit system and
// "{T:name}" for a named text of the window (a recipe's container letter, the login's user
// name ...); or a composition "@name:arguments" that the applier knows.
#include <QString>
#include <QStringList>
#include <functional>
#include <set>
#include <vector>

enum class BindingTarget { Caption, Hint, Label, Prompt, Item, List, Header, Tab, Popup, Visible, Left, Top, Run,
                           RunAfterStart, Guard };

struct TLanguageBinding {
    int order = 0;
    int step = 0;
    QString page;    // "frame", a page number, or "tab<k>" for a settings tab
    QString control; // object name (empty for run and guard)
    BindingTarget target = BindingTarget::Caption;
    int index = -1;  // item, header cell, tab or pop-up item; -1 otherwise
    QString source;
};

// The whole table, in its order. Filled on first use from the built-in data; cannot fail.
const std::vector<TLanguageBinding>& LanguageBindings();

// Whether a target writes a text (as opposed to layout, handler and guard entries).
bool IsTextTarget(BindingTarget target);

// The text of a template source: rows in the current language, unit rows in the column of the
// unit system (1 metric, 2 US), named texts from textOf. False (and nothing written) when a named text is not
// available, so that the entry leaves its control as it is.
bool ExpandBindingTemplate(const QString& source, int unitSystem, const std::function<bool(const QString& name, QString& text)>& textOf,
                           QString& out);

// The text rows the table reads.
std::set<int> BindingTextRows();
