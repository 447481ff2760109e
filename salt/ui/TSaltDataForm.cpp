/*
 * Makes one read-only memo per language when constructed, filled from that language's column of a
 * single text row; each showing then leaves only the current language's memo visible.
 */
#include "salt/ui/TSaltDataForm.h"

#include <QPlainTextEdit>
#include <QVBoxLayout>

#include "core/ui/Dialogs.h"
#include "core/ui/PageKit.h"
#include "i18n/TextTable.h"

namespace {
constexpr int kRowCaption = 317;
constexpr int kRowDataSources = 2401; // one column per language
} // namespace

TSaltDataForm::TSaltDataForm(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("TSaltDataForm"));
    setModal(true);
    resize(560, 380);
    auto* v = new QVBoxLayout(this);
    const char* const names[7] = {"MSaltDetailsD", "MSaltDetailsEn", "MSaltDetailsSe", "MSaltDetailsF",
                                  "MSaltDetailsNl", "MSaltDetailsEs", "MSaltDetailsIt"};
    for (int i = 0; i < 7; ++i) {
        Memos[i] = named(new QPlainTextEdit(this), names[i]);
        Memos[i]->setReadOnly(true);
        // Columns count from 1, so Memos[0] takes column 1 and names must follow the column order.
        Memos[i]->setPlainText(UiText(kRowDataSources, i + 1));
        v->addWidget(Memos[i]);
    }
}

int TSaltDataForm::Execute() {
    // Language counts from 1 as well: 2 shows Memos[1].
    for (int i = 0; i < 7; ++i) Memos[i]->setVisible(i + 1 == Language);
    setWindowTitle(UiText(kRowCaption));
    return ShowModal(*this);
}
