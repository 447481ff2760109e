/*
 * Builds a modal window of three bold headings, each above a read-only memo, and fills it from the
 * result of a one-off correction. The constructor makes the widgets and leaves the headings and
 * memos empty; Fill puts in the texts and colours. ShowFor runs Fill before it opens the window,
 * so a form reused for another correction shows no text of the last one.
 */
#include "dosing/ui/TCaMgInfoForm.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QVBoxLayout>

#include "core/ui/Dialogs.h"
#include "core/ui/PageKit.h"
#include "i18n/TextTable.h"
#include "core/ui/widgets/TextStyle.h"
#include "core/ui/PageRegistry.h"
#include "core/ui/PageNumbers.h"

namespace {
QPlainTextEdit* Memo(QWidget* parent, const char* name, int height) {
    auto* m = named(new QPlainTextEdit(parent), name);
    m->setReadOnly(true);
    m->setMinimumHeight(height);
    m->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    return m;
}
// Sets black as explicitly as red: the memos live on between showings, so a red left by an earlier
// result would otherwise stay on a harmless one.
void Colour(QPlainTextEdit* memo, TOneOffTextColour c) {
    QPalette p = memo->palette();
    p.setColor(QPalette::Text, c == TOneOffTextColour::Red ? QColor(Qt::red) : QColor(Qt::black));
    memo->setPalette(p);
}
} // namespace

TCaMgInfoForm::TCaMgInfoForm(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("CaMgInfoForm"));
    setModal(true);
    // The same caption in every language.
    setWindowTitle(QStringLiteral("Information"));
    auto* layout = new QVBoxLayout(this);
    // Adds its label to the layout itself, while Memo only creates the box and leaves adding to
    // the caller; the order of these calls is therefore the order on screen.
    auto heading = [&](const char* name) {
        auto* l = named(new QLabel(this), name);
        SetTextStyle(l, u"font-weight: bold;");
        l->setWordWrap(true);
        layout->addWidget(l);
        return l;
    };
    LProgInfos = heading("LProgInfos");
    MemoCaMgInfo = Memo(this, "MemoCaMgInfo", 90);
    layout->addWidget(MemoCaMgInfo);
    LProgWarnings = heading("LProgWarnings");
    MemoCaMgWarnings = Memo(this, "MemoCaMgWarnings", 80);
    layout->addWidget(MemoCaMgWarnings);
    LAttainWarnings = heading("LAttainWarnings");
    MemoAttainWarnings = Memo(this, "MemoAttainWarnings", 80);
    layout->addWidget(MemoAttainWarnings);
    resize(520, 440);
}

// Reads the headings from the text table on each call, so a language changed since the last
// showing is picked up here.
void TCaMgInfoForm::Fill(const TOneOffResult& r) {
    LProgInfos->setText(UiText(211));
    LProgWarnings->setText(UiText(212));
    LAttainWarnings->setText(UiText(286));
    MemoCaMgInfo->setPlainText(r.Summary);
    MemoCaMgWarnings->setPlainText(r.Warnings);
    Colour(MemoCaMgWarnings, r.WarningsColour);
    MemoAttainWarnings->setPlainText(r.Attainment);
    Colour(MemoAttainWarnings, r.AttainmentColour);
}

int TCaMgInfoForm::ShowFor(const TOneOffResult& r) {
    Fill(r);
    return ShowModal(*this);
}

// Page 16's information form, a window of its own.
template <>
void PageEntry<TCaMgInfoForm>(TPageMaking& m) {
    m.Pages.add<TCaMgInfoForm>({.withAll = false}, [&m] { return new TCaMgInfoForm(m.Ctx.Host.window()); });
}
