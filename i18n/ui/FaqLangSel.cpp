/*
 * Asks the user for another language when a text is missing in the current one. Prepare has to run
 * before each showing: it enables the flags, sets the texts and resets FaqShownLanguage to -1. A
 * flag click writes its language there and accepts the dialog, and the caller reads the variable
 * once the dialog has closed.
 */
#include "i18n/ui/FaqLangSel.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/ui/Artwork.h"
#include "core/ui/widgets/Controls.h"
#include "i18n/MiniFaq.h"
#include "i18n/TextTable.h"

namespace {
const char* const kFlagNames[7] = {"FAQSelDe", "FAQSelGB", "FAQSelSw", "FAQSelFr", "FAQSelNl", "FAQSelEs", "FAQSelIt"};
constexpr int kRowNotAvailable = 604;
constexpr int kRowOtherLanguage = 605;
} // namespace

TFAQ_LangSel::TFAQ_LangSel(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowCloseButtonHint | Qt::WindowTitleHint),
      LFAQNotavail01(new QLabel(this)), LFAQNotavail02(new QLabel(this)) {
    setObjectName(QStringLiteral("FAQ_LangSel"));
    setModal(true);
    LFAQNotavail01->setObjectName(QStringLiteral("LFAQNotavail01"));
    LFAQNotavail02->setObjectName(QStringLiteral("LFAQNotavail02"));
    QFont bold = LFAQNotavail01->font();
    bold.setBold(true);
    LFAQNotavail01->setFont(bold);
    for (QLabel* l : {LFAQNotavail01, LFAQNotavail02}) {
        l->setAlignment(Qt::AlignCenter);
        l->setWordWrap(true);
    }
    auto* flags = new QHBoxLayout;
    flags->setSpacing(8);
    flags->addStretch(1);
    for (int l = 1; l <= 7; ++l) {
        auto* b = new QPushButton(this);
        b->setObjectName(QString::fromLatin1(kFlagNames[l - 1]));
        b->setIcon(QIcon(Artwork::Flag(l, 39, 23)));
        b->setIconSize(QSize(39, 23));
        b->setFixedSize(49, 33);
        b->setFlat(true);
        b->setCursor(Qt::PointingHandCursor);
        // l is captured by value, so each button keeps its own language after the loop has moved
        // on.
        connect(b, &QPushButton::clicked, this, [this, l] { FAQSelClick(l); });
        FlagButtons[l - 1] = b;
        flags->addWidget(b);
    }
    flags->addStretch(1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(18, 16, 18, 18);
    layout->setSpacing(10);
    layout->addWidget(LFAQNotavail01);
    layout->addWidget(LFAQNotavail02);
    layout->addLayout(flags);
    // The size is fixed, so both wrapped lines and the flags have to fit into 440 x 150 in every
    // language.
    setFixedSize(440, 150);
}

void TFAQ_LangSel::Prepare(const std::array<bool, 7>& available, const QString& caption, int tag) {
    for (int l = 0; l < 7; ++l) FlagButtons[l]->setEnabled(available[l]);
    // Reset here because closing the dialog without a flag writes nothing: a value left from an
    // earlier choice would pass for a new one.
    FaqShownLanguage = -1;
    setWindowTitle(caption);
    LFAQNotavail01->setText(UiText(kRowNotAvailable));
    LFAQNotavail02->setText(UiText(kRowOtherLanguage));
    SetTag(this, tag);
}

void TFAQ_LangSel::FAQSelClick(int language) {
    SetTag(this, 0);
    FaqShownLanguage = language;
    accept();
}
