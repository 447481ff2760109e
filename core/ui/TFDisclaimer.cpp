/*
 * The constructor stacks seven text boxes in one place and fills them once; afterwards only their
 * visibility changes. FormShow picks the box by Language, and showEvent calls it again, so a
 * language changed between two showings takes effect without rebuilding the form.
 */
#include "core/ui/TFDisclaimer.h"

#include <QPlainTextEdit>

#include "i18n/TermsOfUse.h"
#include "i18n/TextTable.h"

namespace {
// Entry i belongs to Language i + 1, as do the texts and MDisclaimer, so the order must not
// change: Language 3 shows MDisclaimer_Se.
const char* const kMemoNames[7] = {"MDisclaimer_De", "MDisclaimer_En", "MDisclaimer_Se", "MDisclaimer_fr",
                                   "MDisclaimer_Nl", "MDisclaimer_Es", "MDisclaimer_It"};
constexpr int kWidth = 620, kHeight = 460;
} // namespace

TFDisclaimer::TFDisclaimer(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FDisclaimer"));
    setWindowTitle(QStringLiteral("Disclaimer"));
    setModal(true);
    // A fixed single border; the caller adds the border icons it wants.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFixedSize(kWidth, kHeight);
    for (int i = 0; i < 7; ++i) {
        auto* memo = new QPlainTextEdit(this);
        memo->setObjectName(QString::fromLatin1(kMemoNames[i]));
        memo->setReadOnly(true);
        memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        memo->setGeometry(8, 8, kWidth - 16, kHeight - 16);
        memo->setPlainText(TermsOfUseText(i + 1));
        MDisclaimer[static_cast<size_t>(i)] = memo;
    }
    // The form opens on the text of the current language.
    FormShow();
}

void TFDisclaimer::FormShow() {
    // The boxes overlap exactly, so all are hidden before one is shown.
    for (QPlainTextEdit* memo : MDisclaimer) memo->hide();
    if (Language >= 1 && Language <= 7) MDisclaimer[static_cast<size_t>(Language - 1)]->show();
}

void TFDisclaimer::showEvent(QShowEvent* e) {
    FormShow();
    QDialog::showEvent(e);
}
