#include "core/ui/Printing.h"

#include <QPainter>
#include <QRect>
#include <QString>
#include <QWidget>
#include <algorithm>

#include "core/LateLibrary.h"
#include "core/ui/Dialogs.h"
#include "i18n/TextTable.h"

namespace {
constexpr int kRowPrintingMissing = 2926; // printing is not possible: the module %1 did not load (%2)
} // namespace

void RenderWidgetToFit(QPainter& painter, const QRect& page, QWidget& content) {
    if (content.width() <= 0 || content.height() <= 0 || page.isEmpty()) return;
    const double scale = std::min(double(page.width()) / content.width(), double(page.height()) / content.height());
    painter.save();
    painter.translate(page.topLeft());
    painter.scale(scale, scale);
    content.render(&painter);
    painter.restore();
}

bool PrintOnePage(QWidget* dialogParent, const QString& docName, const TPagePainter& paint) {
    TLateLibrary& library = TLateLibrary::Module("orlo_print");
    QString why;
    using Entry = const TPrintModule*();
    if (Entry* entry = library.Function<Entry>("orlo_print_module", &why))
        if (const TPrintModule* module = entry()) return module->printOnePage(dialogParent, &ShowModal, docName, paint);
    MessageDlg(UiText(kRowPrintingMissing).arg(library.FileName(), why), mtError, mbOK);
    return false;
}

bool PrintWidgetToFit(QWidget& content, QWidget* dialogParent) {
    return PrintOnePage(dialogParent, QString(), [&content](QPainter& painter, int, const QRect& page) {
        RenderWidgetToFit(painter, page, content);
        return true;
    });
}
