/*
 * Builds a fixed-size window once, a bold header label over a text memo, and refills it on every
 * ShowInfo call before running it modally. PaintHistory is a ShowInfo call with the version texts
 * of the current language, and ShowInfo hands back the result of ShowModal. The page registry gets
 * a maker for the form.
 */
#include "core/ui/TInfoForm.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QVBoxLayout>

#include "core/ui/Dialogs.h"
#include "i18n/TextTable.h"
#include "i18n/VersionHistory.h"
#include "core/ui/PageRegistry.h"
#include "core/ui/PageNumbers.h"

TInfoForm::TInfoForm(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowCloseButtonHint | Qt::WindowTitleHint),
      LInfoHeader(new QLabel(this)), MInfo(new QPlainTextEdit(this)) {
    setObjectName(QStringLiteral("InfoForm"));
    LInfoHeader->setObjectName(QStringLiteral("LInfoHeader"));
    MInfo->setObjectName(QStringLiteral("MInfo"));
    setModal(true);
    setFixedSize(520, 420);
    setStyleSheet(QStringLiteral("TInfoForm { background: white; }"));
    LInfoHeader->setAlignment(Qt::AlignCenter);
    QFont bold = LInfoHeader->font();
    bold.setBold(true);
    bold.setPointSize(bold.pointSize() + 2);
    LInfoHeader->setFont(bold);
    LInfoHeader->setWordWrap(true);
    MInfo->setReadOnly(true);
    MInfo->setFocusPolicy(Qt::ClickFocus);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(LInfoHeader);
    layout->addWidget(MInfo, 1);
}

int TInfoForm::ShowInfo(const QString& caption, const QString& header, const QString& text, bool readOnly,
                        bool verticalScrollBar) {
    setWindowTitle(caption);
    LInfoHeader->setText(header);
    MInfo->setPlainText(text);
    MInfo->setReadOnly(readOnly);
    MInfo->setVerticalScrollBarPolicy(verticalScrollBar ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    // The fixed size makes rect() final before the first show: its centre is (259, 209), so over a
    // parent window centred at (800, 500) the form moves to (541, 291).
    if (parentWidget()) move(parentWidget()->window()->geometry().center() - rect().center());
    return ShowModal(*this);
}

void TInfoForm::PaintHistory(bool IsUpdated) {
    ShowInfo(QStringLiteral("Info"), IsUpdated ? VersionUpdatedHeader(Language) : VersionHistoryHeader(),
             VersionHistoryText(Language));
}

// The information form, a window of its own, made when first shown.
template <>
void PageEntry<TInfoForm>(TPageMaking& m) {
    // The lambda keeps a reference to m, so m must still exist when the form is made. The parent
    // given here is what ShowInfo centres the form on.
    m.Pages.add<TInfoForm>({}, [&m] { return new TInfoForm(m.Ctx.Host.window()); });
}
